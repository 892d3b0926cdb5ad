#pragma once
// Broken copies of a TrueType font for the malformed-font tests: a glyph without outline, a glyph
// whose one contour crosses itself, a kern table claiming more pairs than it holds. Each patch
// works on the bytes of a glyf-based font and returns an empty array when the font lacks what
// the patch needs.

#include "FontFileFixtures.h"

#include <QByteArray>

namespace lk::test {

inline quint16 bigEndian16(const QByteArray& bytes, qsizetype at)
{
    return quint16((quint8(bytes.at(at)) << 8) | quint8(bytes.at(at + 1)));
}

inline void putBigEndian16(QByteArray& bytes, qsizetype at, quint16 value)
{
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value & 0xFF);
}

// Where a glyph's data lies in the glyf table, from the loca table (short or long offsets).
inline std::optional<TableSpan> glyphSpan(const QByteArray& font, int glyph)
{
    const auto head = findTable(font, "head");
    const auto loca = findTable(font, "loca");
    const auto glyf = findTable(font, "glyf");
    if (!head || !loca || !glyf)
        return std::nullopt;
    const bool longOffsets = bigEndian16(font, head->offset + 50) == 1;
    const auto offsetAt = [&](int index) -> qsizetype {
        return longOffsets ? qsizetype(bigEndian32(font, loca->offset + 4 * index))
                           : 2 * qsizetype(bigEndian16(font, loca->offset + 2 * index));
    };
    const qsizetype start = offsetAt(glyph);
    return TableSpan{glyf->offset + start, offsetAt(glyph + 1) - start};
}

// The glyph keeps its place but loses its data: its loca entry moves up to the next glyph's
// start, so it has no outline at all, and the glyph before it keeps its own data (the bytes after
// that data are never read).
inline QByteArray withEmptyGlyph(QByteArray font, int glyph)
{
    const auto head = findTable(font, "head");
    const auto loca = findTable(font, "loca");
    if (!head || !loca)
        return QByteArray();
    const qsizetype entrySize = bigEndian16(font, head->offset + 50) == 1 ? 4 : 2;
    const qsizetype entry = loca->offset + entrySize * glyph;
    font.replace(entry, entrySize, font.mid(entry + entrySize, entrySize));
    return font;
}

// The glyph becomes one contour of four on-curve points that cross in the middle (a bow tie
// spanning `size` font units), written over the glyph's old data, which must be long enough.
inline QByteArray withBowTieGlyph(QByteArray font, int glyph, qint16 size)
{
    const auto span = glyphSpan(font, glyph);
    if (!span)
        return QByteArray();
    QByteArray data;
    const auto append16 = [&](qint16 value) {
        data.append(char(quint16(value) >> 8));
        data.append(char(quint16(value) & 0xFF));
    };
    append16(1);                                  // one contour
    for (qint16 v : {qint16(0), qint16(0), size, size})
        append16(v);                              // xMin, yMin, xMax, yMax
    append16(3);                                  // the contour ends at point 3
    append16(0);                                  // no instructions
    data.append(QByteArray(4, char(0x01)));       // on-curve, coordinates as 16-bit deltas
    for (qint16 dx : {qint16(0), size, qint16(-size), size})
        append16(dx);                             // x: 0, size, 0, size
    for (qint16 dy : {qint16(0), size, qint16(0), qint16(-size)})
        append16(dy);                             // y: 0, size, size, 0
    if (data.size() > span->length)
        return QByteArray();
    font.replace(span->offset, data.size(), data);
    return font;
}

// The first kern subtable claims `pairs` pairs, whatever the table holds (version 0 header).
inline QByteArray withKernPairCount(QByteArray font, quint16 pairs)
{
    const auto kern = findTable(font, "kern");
    if (!kern || kern->length < 18 || bigEndian16(font, kern->offset) != 0)
        return QByteArray();
    putBigEndian16(font, kern->offset + 10, pairs);
    return font;
}

// The pair count the first kern subtable states.
inline int kernPairCount(const QByteArray& font)
{
    const auto kern = findTable(font, "kern");
    return kern && kern->length >= 18 ? bigEndian16(font, kern->offset + 10) : -1;
}

} // namespace lk::test
