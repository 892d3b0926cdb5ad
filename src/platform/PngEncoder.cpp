#include "platform/PngEncoder.h"

#include "platform/WorkerPool.h"

#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace lk {

namespace {

constexpr int kChannels = 4;
// A deflate stream looks back at most this far; a band primed with the previous band's last
// window compresses as well as it would have in one stream.
constexpr size_t kWindow = 32 * 1024;
// Large enough that priming and flushing cost little, small enough for many bands per worker.
constexpr size_t kBandBytes = 256 * 1024;

enum Filter : uchar { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };
constexpr int kFilterCount = 5;

// Rows are filtered a byte at a time with the pixel to the left (a), above (b) and above-left (c);
// the loops keep to plain arithmetic so that the compiler can run them on vectors.
// Sixteen bits hold every difference, which doubles the bytes per vector.
uchar paethPredictor(short a, short b, short c)
{
    const short up = short(b - c), left = short(a - c), both = short(up + left);
    const short pa = up < 0 ? short(-up) : up;
    const short pb = left < 0 ? short(-left) : left;
    const short pc = both < 0 ? short(-both) : both;
    return uchar(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// The usual choice of filter: the one whose bytes, read as signed numbers, are smallest in sum. The
// magnitude of a byte read as signed is the smaller of it and its negation; blocks keep the sums
// narrow, which makes the loop fast.
uint64_t filterCost(const uchar* filtered, size_t length)
{
    constexpr size_t kBlock = 1 << 16;
    uint64_t sum = 0;
    for (size_t start = 0; start < length; start += kBlock) {
        const size_t end = std::min(length, start + kBlock);
        uint32_t blockSum = 0;
        for (size_t i = start; i < end; ++i)
            blockSum += std::min(filtered[i], uchar(-filtered[i]));
        sum += blockSum;
    }
    return sum;
}

// One row through one filter; `above` is the unfiltered row before it (zeros for the first row).
void filterRow(Filter filter, const uchar* row, const uchar* above, size_t length, uchar* out)
{
    const size_t first = std::min<size_t>(kChannels, length);
    switch (filter) {
    case None:
        std::memcpy(out, row, length);
        break;
    case Sub:
        std::memcpy(out, row, first);
        for (size_t i = first; i < length; ++i)
            out[i] = uchar(row[i] - row[i - kChannels]);
        break;
    case Up:
        for (size_t i = 0; i < length; ++i)
            out[i] = uchar(row[i] - above[i]);
        break;
    case Average:
        for (size_t i = 0; i < first; ++i)
            out[i] = uchar(row[i] - above[i] / 2);
        for (size_t i = first; i < length; ++i)
            out[i] = uchar(row[i] - (row[i - kChannels] + above[i]) / 2);
        break;
    case Paeth:
        // With nothing to the left the predictor is the byte above.
        for (size_t i = 0; i < first; ++i)
            out[i] = uchar(row[i] - above[i]);
        for (size_t i = first; i < length; ++i)
            out[i] = uchar(row[i] - paethPredictor(row[i - kChannels], above[i], above[i - kChannels]));
        break;
    }
}

// Rows from `first` to `last` filtered, each behind its filter byte, into `out`.
void filterRows(const QImage& straight, int first, int last, std::vector<uchar>& out)
{
    const size_t length = size_t(straight.width()) * kChannels;
    const std::vector<uchar> zeros(length, 0);
    std::vector<uchar> candidate(length), best(length);
    out.resize(size_t(last - first) * (length + 1));
    uchar* at = out.data();
    for (int y = first; y < last; ++y) {
        const uchar* row = straight.constScanLine(y);
        const uchar* above = y > 0 ? straight.constScanLine(y - 1) : zeros.data();
        // No filter beats a row that costs nothing as it is, as an empty one does; ties go to the
        // lower filter number.
        uint64_t bestCost = filterCost(row, length);
        uchar bestFilter = None;
        const uchar* bestBytes = row;
        for (int f = Sub; f < kFilterCount && bestCost > 0; ++f) {
            filterRow(Filter(f), row, above, length, candidate.data());
            const uint64_t cost = filterCost(candidate.data(), length);
            if (cost < bestCost) {
                bestCost = cost;
                bestFilter = uchar(f);
                best.swap(candidate);
                bestBytes = best.data();
            }
        }
        *at++ = bestFilter;
        std::memcpy(at, bestBytes, length);
        at += length;
    }
}

struct Band {
    int firstRow = 0;
    int endRow = 0;
    QByteArray deflated; // raw deflate, ending on a byte boundary (a sync flush) or the final block
    uLong adler = 1;
    size_t filteredLength = 0;
};

// One band: its rows made straight, filtered and compressed. The rows of the previous band that
// fill a window are filtered again to prime the compressor, so bands need nothing from each other.
bool compressBand(const QImage& rgba, Band& band, bool last, int level)
{
    const size_t filteredRowLength = size_t(rgba.width()) * kChannels + 1;
    const int primingRows = int(std::min<size_t>((kWindow + filteredRowLength - 1) / filteredRowLength,
                                                 size_t(band.firstRow)));
    const int filterFrom = band.firstRow - primingRows;
    const int convertFrom = std::max(filterFrom - 1, 0);
    // A view of the rows, converted to straight alpha the way every Qt image writer does it.
    const QImage rows(rgba.constScanLine(convertFrom), rgba.width(), band.endRow - convertFrom,
                      rgba.bytesPerLine(), rgba.format());
    const QImage straight = rows.convertToFormat(QImage::Format_RGBA8888);
    if (straight.isNull())
        return false;
    std::vector<uchar> filtered;
    filterRows(straight, filterFrom - convertFrom, band.endRow - convertFrom, filtered);

    const size_t primingLength = size_t(primingRows) * filteredRowLength;
    const uchar* data = filtered.data() + primingLength;
    band.filteredLength = filtered.size() - primingLength;
    band.adler = adler32_z(adler32_z(0, nullptr, 0), data, band.filteredLength);

    z_stream stream{};
    // Filtered rows are small numbers around zero; zlib's filtered strategy favours them.
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK)
        return false;
    bool ok = true;
    if (primingLength > 0) {
        const size_t dictionaryLength = std::min(primingLength, kWindow);
        ok = deflateSetDictionary(&stream, data - dictionaryLength, uInt(dictionaryLength)) == Z_OK;
    }
    band.deflated.resize(qsizetype(deflateBound(&stream, uLong(band.filteredLength)) + 16));
    stream.next_in = const_cast<uchar*>(data);
    stream.avail_in = uInt(band.filteredLength);
    stream.next_out = reinterpret_cast<Bytef*>(band.deflated.data());
    stream.avail_out = uInt(band.deflated.size());
    ok = ok && deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH) == (last ? Z_STREAM_END : Z_OK) && stream.avail_in == 0;
    band.deflated.resize(qsizetype(stream.total_out));
    // Every band's bytes wait for the file to be assembled; they should not wait at full size.
    band.deflated.squeeze();
    deflateEnd(&stream);
    return ok;
}

void appendBigEndian32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray& out, const char type[4], const QByteArray& data)
{
    appendBigEndian32(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto* typed = reinterpret_cast<const Bytef*>(out.constData() + start);
    appendBigEndian32(out, quint32(crc32_z(crc32_z(0, nullptr, 0), typed, size_t(out.size() - start))));
}

// The zlib header, telling a reader roughly how hard the compressor tried.
QByteArray zlibHeader(int level)
{
    const uchar effort = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const int head = 0x7800 | (effort << 6);
    const int check = 31 - head % 31;
    const char header[2] = {char(0x78), char((effort << 6) | check)};
    return QByteArray(header, 2);
}

QByteArray headerChunk(int width, int height)
{
    QByteArray header;
    appendBigEndian32(header, quint32(width));
    appendBigEndian32(header, quint32(height));
    header.append(char(8)); // bits per channel
    header.append(char(6)); // RGBA
    header.append(3, char(0)); // deflate, adaptive filtering, no interlacing
    return header;
}

// Text entries as the PNG text chunks: Latin-1 where the text allows it, else UTF-8.
void appendTextChunks(QByteArray& out, const QImage& image)
{
    for (const QString& key : image.textKeys()) {
        const QString value = image.text(key);
        const QByteArray keyword = key.toLatin1().left(79);
        if (keyword.isEmpty() || QString::fromLatin1(keyword) != key)
            continue;
        QByteArray data = keyword + '\0';
        const QByteArray latin1 = value.toLatin1();
        if (QString::fromLatin1(latin1) == value) {
            appendChunk(out, "tEXt", data + latin1);
        } else {
            data.append(3, '\0'); // uncompressed, no language tag, no translated keyword
            data.append('\0');
            appendChunk(out, "iTXt", data + value.toUtf8());
        }
    }
}

} // namespace

QByteArray encodePng(const QImage& pixels, int compressionLevel, int workers)
{
    if (pixels.isNull())
        return QByteArray();
    // Straight RGBA goes in as it is (a distance field's colour must survive where its alpha is
    // low); anything else is made premultiplied RGBA and straightened band by band.
    const QImage rgba = pixels.format() == QImage::Format_RGBA8888_Premultiplied
                                         || pixels.format() == QImage::Format_RGBA8888
                                     ? pixels
                                     : pixels.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int level = std::clamp(compressionLevel, 0, 9);
    const int width = rgba.width(), height = rgba.height();

    const size_t filteredRowLength = size_t(width) * kChannels + 1;
    const int rowsPerBand = int(std::clamp<size_t>(kBandBytes / filteredRowLength, 1, size_t(height)));
    std::vector<Band> bands(size_t((height + rowsPerBand - 1) / rowsPerBand));
    for (size_t b = 0; b < bands.size(); ++b) {
        bands[b].firstRow = int(b) * rowsPerBand;
        bands[b].endRow = std::min(height, bands[b].firstRow + rowsPerBand);
    }
    std::vector<char> compressed(bands.size(), 0);
    forEachIndexInParallel(qsizetype(bands.size()), workers, [&](qsizetype b) {
        compressed[size_t(b)] = compressBand(rgba, bands[size_t(b)], size_t(b) + 1 == bands.size(), level);
    });
    if (std::find(compressed.begin(), compressed.end(), 0) != compressed.end())
        return QByteArray();

    qsizetype total = 1024;
    for (const Band& band : bands)
        total += band.deflated.size() + 12;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.reserve(total);
    appendChunk(png, "IHDR", headerChunk(width, height));
    if (rgba.dotsPerMeterX() > 0 || rgba.dotsPerMeterY() > 0) {
        QByteArray resolution;
        appendBigEndian32(resolution, quint32(std::max(rgba.dotsPerMeterX(), 0)));
        appendBigEndian32(resolution, quint32(std::max(rgba.dotsPerMeterY(), 0)));
        resolution.append(char(1)); // per metre
        appendChunk(png, "pHYs", resolution);
    }
    appendTextChunks(png, rgba);

    uLong adler = adler32_z(0, nullptr, 0);
    for (size_t b = 0; b < bands.size(); ++b) {
        QByteArray data = b == 0 ? zlibHeader(level) : QByteArray();
        data.append(bands[b].deflated);
        adler = adler32_combine(adler, bands[b].adler, z_off_t(bands[b].filteredLength));
        if (b + 1 == bands.size())
            appendBigEndian32(data, quint32(adler));
        appendChunk(png, "IDAT", data);
        bands[b].deflated = QByteArray();
    }
    appendChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace lk
