#include "platform/Image.h"

#include "platform/Files.h"
#include "platform/PngEncoder.h"
#include "platform/WorkerPool.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace lk {

Image::Image(const QImage& pixels)
    : Image(pixels, Size{double(pixels.width()), double(pixels.height())})
{
}

Image::Image(const QImage& pixels, Size pointSize)
    : m_pixels(pixels.format() == QImage::Format_RGBA8888_Premultiplied
                   ? pixels
                   : pixels.convertToFormat(QImage::Format_RGBA8888_Premultiplied))
    , m_size(pointSize)
{
}

QByteArray Image::pngData(int compressionLevel) const
{
    return encodePng(m_pixels, compressionLevel, workerThreadCount());
}

static Image decode(QIODevice* device, const QByteArray& format)
{
    // Qt refuses on its own any picture whose decoded bytes pass its allocation limit (128 MB by
    // default: a 5800 x 5800 picture), where projects hold pictures of up to kMaxDecodedPixels. Its
    // limit is raised once to what that many pixels take in the widest format its readers decode
    // into (16-bit RGBA), so that the pixel limit is the one that decides.
    static const bool allocationLimitRaised = [] {
        QImageReader::setAllocationLimit(int(Image::kMaxDecodedPixels * 8 / (1024 * 1024)));
        return true;
    }();
    Q_UNUSED(allocationLimitRaised);
    QImageReader reader(device, format);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > Image::kMaxDecodedPixels)
        return Image();
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull())
        return Image();
    return Image(decoded);
}

Image Image::fromData(const QByteArray& data)
{
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    if (!data.startsWith(pngSignature))
        return Image();
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return Image();
    return decode(&buffer, QByteArrayLiteral("png"));
}

Image Image::fromFile(const QString& path)
{
    // Decoded from the file itself: Qt's BMP reader sees the end of a file, not of a buffer.
    QFile file;
    if (openRegularFile(file, path, kMaxPictureFileBytes))
        return Image();
    return decode(&file, QByteArray());
}

} // namespace lk
