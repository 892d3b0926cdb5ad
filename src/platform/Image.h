#pragma once
// A bitmap with its size in points. Pixels are RGBA, 8 bits per channel,
// colour premultiplied by alpha; one point is one pixel unless a picture was
// scaled into a frame of another size.

#include "platform/Geometry.h"

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QString>

namespace lk {

class Image {
public:
    Image() = default;
    // Takes the pixels (converted to premultiplied RGBA) with a size in points equal to the pixel size.
    explicit Image(const QImage& pixels);
    Image(const QImage& pixels, Size pointSize);

    bool isNull() const { return m_pixels.isNull(); }
    const QImage& pixels() const { return m_pixels; }
    Size size() const { return m_size; }
    void setSize(Size s) { m_size = s; }
    int pixelWidth() const { return m_pixels.width(); }
    int pixelHeight() const { return m_pixels.height(); }

    // PNG bytes of the pixels, compressed on all workers. Lower compression levels are faster; 0 to
    // 9 as zlib counts them.
    QByteArray pngData(int compressionLevel = kDefaultPngCompression) const;

    // Decoders never trust their input: undecodable or oversized data gives a null image.
    // Bytes in memory are the pictures of project files, always PNG: no other decoder is tried,
    // since Qt's BMP reader hands back stale memory for a BMP cut off before its pixels.
    static Image fromData(const QByteArray& data);
    // A picture file of any format Qt reads, as users drop them on glyphs: a regular file of at
    // most kMaxPictureFileBytes (Files.h says why).
    static Image fromFile(const QString& path);

    bool operator==(const Image& other) const { return m_size == other.m_size && m_pixels == other.m_pixels; }

    // Level 4 writes files about 6 % larger than zlib's default level 6, in half the time.
    static constexpr int kDefaultPngCompression = 4;
    // Pictures larger than this many pixels are refused when decoded.
    static constexpr qint64 kMaxDecodedPixels = 64ll * 1024 * 1024;
    // Even uncompressed, a picture within the pixel limit takes no more than 256 MiB; a quarter of
    // that holds any real one compressed.
    static constexpr qint64 kMaxPictureFileBytes = 64ll * 1024 * 1024;

private:
    QImage m_pixels;
    Size m_size;
};

} // namespace lk

Q_DECLARE_METATYPE(lk::Image)
