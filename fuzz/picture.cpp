// Pictures come from project files (fill images, per-glyph manual images, the preview
// background) and from files the user picks. Any bytes must decode to a picture within
// the pixel limit or to a null image, and a decoded picture must be the premultiplied
// RGBA the renderer draws from. A glyph record given the same bytes as its manual picture
// must take the picture's size as its own, or keep rendering from the font.

#include "platform/Image.h"
#include "render/GlyphImageView.h"

#include "FuzzInputFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

// Qt's decoders and their plugins are not instrumented, so the fuzzer sees no difference
// between a PNG, a GIF and a broken header. One counter per format and outcome, in the section
// libFuzzer reads as extra coverage, makes inputs of each kind count as new, so the corpus
// keeps one of every kind to mutate.
__attribute__((used, section("__libfuzzer_extra_counters"))) uint8_t kindCounters[64];

size_t kindOfInput(const QByteArray& bytes, const lk::Image& image)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    static const char* const formats[] = {"png", "jpeg", "gif", "bmp", "ico", "cur", "pbm", "pgm", "ppm", "xbm", "xpm"};
    size_t kind = 0;
    while (kind < std::size(formats) && format != formats[kind])
        ++kind;
    size_t outcome = 0;
    if (!image.isNull())
        outcome = image.pixelWidth() == 1 || image.pixelHeight() == 1 ? 1
                  : qint64(image.pixelWidth()) * image.pixelHeight() > 4096 ? 2 : 3;
    return kind * 4 + outcome;
}

void checkDecoded(const lk::Image& image)
{
    if (image.isNull())
        return;
    if (image.pixels().format() != QImage::Format_RGBA8888_Premultiplied)
        std::abort();
    if (qint64(image.pixelWidth()) * image.pixelHeight() > lk::Image::kMaxDecodedPixels)
        std::abort();
    if (image.size().width != image.pixelWidth() || image.size().height != image.pixelHeight())
        std::abort();
}

void checkManualImage(const QString& path, const lk::Image& decoded)
{
    lk::GlyphImageView record(36, u'A', QStringLiteral("A"), lk::Font());
    const bool loaded = record.loadImageNamed(path);
    if (loaded != !decoded.isNull() || record.manualImage != loaded)
        std::abort();
    if (loaded && (record.width != decoded.size().width || record.height != decoded.size().height
                   || record.xAdvance != record.width))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const lk::Image image = lk::Image::fromData(bytes);
    checkDecoded(image);
    ++kindCounters[kindOfInput(bytes, image)];

    static lk::fuzz::InputFile input(QStringLiteral(".picture"));
    checkManualImage(input.write(data, size), image);
    return 0;
}
