#pragma once
// PNG files made byte by byte, so that a test can declare any size and colour type cheaply.

#include <QByteArray>
#include <zlib.h>

namespace lk::test {

inline void appendBigEndian32(QByteArray& bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += char(value >> shift);
}

inline void appendPngChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendBigEndian32(png, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    png += typed;
    appendBigEndian32(png, quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
}

// A picture of side x side pixels of the bit depth and colour type, from its filtered rows.
inline QByteArray squarePng(int side, char bitDepth, char colourType, const QByteArray& rows)
{
    QByteArray header;
    appendBigEndian32(header, quint32(side));
    appendBigEndian32(header, quint32(side));
    header += bitDepth;
    header += colourType;
    header += QByteArray(3, '\0'); // deflate, adaptive filters, not interlaced
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendPngChunk(png, "IHDR", header);
    appendPngChunk(png, "IDAT", qCompress(rows, 9).mid(4)); // without Qt's length prefix: a zlib stream
    appendPngChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace lk::test
