#include "platform/Image.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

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
    QByteArray bytes;
    if (m_pixels.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Qt maps quality 0..100 onto zlib levels 9..0.
    writer.setQuality(100 - compressionLevel * 100 / 9);
    // Straight alpha is what PNG stores; Qt converts from premultiplied on the way out.
    writer.write(m_pixels);
    return bytes;
}

static Image decode(QIODevice* device)
{
    QImageReader reader(device);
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
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return Image();
    return decode(&buffer);
}

Image Image::fromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Image();
    return decode(&file);
}

} // namespace lk
