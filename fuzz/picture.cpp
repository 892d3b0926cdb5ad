// Pictures come from project files (fill images, per-glyph manual images, the preview
// background) and from files the user picks. Any bytes must decode to a picture within
// the pixel limit or to a null image, and a decoded picture must be the premultiplied
// RGBA the renderer draws from. A glyph record given the same bytes as its manual picture
// must take the picture's size as its own, or keep rendering from the font.

#include "platform/Image.h"
#include "render/GlyphImageView.h"

#include "FuzzInputFile.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace {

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

    static lk::fuzz::InputFile input(QStringLiteral(".picture"));
    checkManualImage(input.write(data, size), image);
    return 0;
}
