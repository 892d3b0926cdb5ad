#include "generator/KerningTable.h"

#include "generator/GlyphGenerator.h"
#include "generator/GposKerning.h"
#include "generator/StandardOutput.h"

#include <algorithm>
#include <optional>

namespace lk {

namespace {

// Big-endian reads that answer nothing rather than read past the end of the table.
std::optional<quint8> byteAt(const QByteArray& table, qsizetype offset)
{
    if (offset < 0 || offset >= table.size())
        return std::nullopt;
    return quint8(table.at(offset));
}

std::optional<quint16> uint16At(const QByteArray& table, qsizetype offset)
{
    const auto high = byteAt(table, offset);
    const auto low = byteAt(table, offset + 1);
    if (!high || !low)
        return std::nullopt;
    return quint16((*high << 8) | *low);
}

bool isKind(std::optional<quint8> c) { return c && *c >= 1 && *c <= 4; }

struct Header {
    int kind = 0;
    quint16 pairCount = 0;
    qsizetype recordsOffset = 0;
};

// One header probe. The kind sits at kindOffset and the flags just before it; with the
// 0x20 flag set the pair count and the records sit two bytes further on.
std::optional<Header> probe(const QByteArray& table, qsizetype kindOffset)
{
    const auto kind = byteAt(table, kindOffset);
    const auto flags = byteAt(table, kindOffset - 1);
    if (!isKind(kind) || !flags)
        return std::nullopt;
    const qsizetype shift = (*flags & 0x20) ? 2 : 0;
    const auto count = uint16At(table, kindOffset + 1 + shift);
    if (!count)
        return std::nullopt;
    return Header{*kind, *count, kindOffset + 9 + shift};
}

} // namespace

QString kerningKeyString(KerningKey key)
{
    return QString::asprintf("%05u%05u", unsigned(kerningKeyLeft(key)), unsigned(kerningKeyRight(key)));
}

ParsedKernTable parseKernTable(const QByteArray& table)
{
    // An Apple-style table has the first subtable's format at byte 13; in the OpenType layout
    // byte 13 is the low byte of a search range, never 1 to 4, and byte 9 holds the coverage.
    std::optional<Header> header = probe(table, 13);
    if (!header)
        header = probe(table, 9);

    ParsedKernTable parsed;
    if (!header)
        return parsed;
    parsed.recognised = true;
    parsed.kind = header->kind;
    if (parsed.kind != 1)
        return parsed;

    // A count that reaches past the end is read as far as whole records go.
    constexpr qsizetype kRecordSize = 6;
    const qsizetype available = std::max<qsizetype>(0, table.size() - header->recordsOffset) / kRecordSize;
    const qsizetype count = std::min<qsizetype>(header->pairCount, available);
    parsed.pairs.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype at = header->recordsOffset + i * kRecordSize;
        parsed.pairs.push_back({*uint16At(table, at), *uint16At(table, at + 2), qint16(*uint16At(table, at + 4))});
    }
    return parsed;
}

bool kernTableProbeHasKerning(const QByteArray& table)
{
    std::optional<quint8> chosen = byteAt(table, 13);
    if (!isKind(chosen))
        chosen = byteAt(table, 9);
    return chosen && *chosen == 1;
}

float kerningScaleFactor(double pointSize, int unitsPerEm)
{
    const double numerator = pointSize * 72.0;
    const double denominator = double(float(unitsPerEm) * 72.0f);
    return float(numerator / denominator);
}

// A font that keeps kerning in both tables is kerned from GPOS alone: that is the table shaping
// engines read when the font has a kern feature there, and the kern table is commonly a cut-down
// copy of it for older software. Adding both would count a pair twice.
bool GlyphGenerator::loadGposKerningTable()
{
    const std::optional<QByteArray> gpos = currentFont.tableData("GPOS");
    if (!gpos)
        return false;
    // The pairs a control file can hold are those between the set's glyphs of the current font.
    std::vector<quint16> glyphs;
    glyphs.reserve(includedGlyphsArray.size());
    for (const QMIncludedGlyph& record : includedGlyphsArray)
        glyphs.push_back(currentFont.glyphIndexForCharacter(record.charId));
    const GposKerning read =
        readGposPairKerning(*gpos, currentFont.tableData("GDEF").value_or(QByteArray()), glyphs);
    if (read.outcome == GposKerning::Outcome::TooLarge) {
        printToStandardOutput(QStringLiteral("WARNING: The font's GPOS kerning is too large to read for these glyphs; "
                                             "its kern table is used instead\n"));
        return false;
    }
    if (read.outcome != GposKerning::Outcome::Read)
        return false;

    kerningAvailable = true;
    kerningFromGpos = true;
    const float scale = kerningScaleFactor(currentFont.pointSize(), currentFont.unitsPerEm());
    KerningTable& table = kerningTable.emplace();
    for (const GposKerningPair& pair : read.pairs)
        table.emplace_hint(table.end(), pair.key, scale * float(pair.value));
    return true;
}

void GlyphGenerator::loadKerningTable()
{
    kerningAvailable = false;
    kerningFromGpos = false;
    kerningTable.reset();
    if (gposKerning && loadGposKerningTable())
        return;

    const std::optional<QByteArray> kern = currentFont.tableData("kern");
    if (!kern)
        return;
    const ParsedKernTable parsed = parseKernTable(*kern);
    if (!parsed.recognised)
        return;

    kerningTable.emplace();
    if (parsed.kind != 1)
        return;
    kerningAvailable = true;

    const float scale = kerningScaleFactor(currentFont.pointSize(), currentFont.unitsPerEm());
    for (const KerningPair& pair : parsed.pairs)
        (*kerningTable)[kerningKey(pair.left, pair.right)] = scale * float(pair.value);
}

} // namespace lk
