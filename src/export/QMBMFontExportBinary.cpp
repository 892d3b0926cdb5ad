#include "export/QMBMFontExportBinary.h"

#include "export/ControlFileOutput.h"
#include "export/NumberFormat.h"
#include "platform/Files.h"
#include "platform/Rounding.h"


namespace lk {

namespace {

void appendU8(QByteArray& out, quint8 value) { out.append(static_cast<char>(value)); }

void appendU16(QByteArray& out, quint16 value)
{
    appendU8(out, static_cast<quint8>(value & 0xFF));
    appendU8(out, static_cast<quint8>(value >> 8));
}

void appendU32(QByteArray& out, quint32 value)
{
    appendU16(out, static_cast<quint16>(value & 0xFFFF));
    appendU16(out, static_cast<quint16>(value >> 16));
}

// Two-byte fields: the value as a single-precision float, truncated to a 32-bit integer
// (saturating), of which the low 16 bits are kept. Out-of-range values wrap to the field,
// as readers of this format expect; signed fields are the same bits read as signed.
quint16 field16(double value)
{
    return static_cast<quint16>(static_cast<quint32>(truncateToInt32(asSinglePrecision(value))));
}

quint8 field8(int value) { return static_cast<quint8>(static_cast<unsigned>(value) & 0xFF); }

// Names are UTF-8 with a closing zero byte, as in the text layouts, so that a reader finds
// the page file "h\u00fcd.png" by the name it has on disk. A zero character, which would end
// the string early, becomes '?', so the string always spans exactly the bytes its block size
// announces.
QByteArray zeroTerminatedUtf8(QString text)
{
    text.replace(QChar(0), QLatin1Char('?'));
    QByteArray bytes = text.toUtf8();
    bytes.append('\0');
    return bytes;
}

// The info block's flags, numbered from the byte's high end as the published layout and its
// readers number them: smooth, unicode, italic, bold, fixed height.
quint8 infoFlags(const ExportRecord& record)
{
    constexpr quint8 smooth = 0x80, unicode = 0x40, italic = 0x20, bold = 0x10;
    return quint8(smooth | unicode | (record.isItalic ? italic : 0) | (record.isBold ? bold : 0));
}

void appendBlock(QByteArray& out, quint8 type, const QByteArray& data)
{
    appendU8(out, type);
    appendU32(out, static_cast<quint32>(data.size()));
    out += data;
}

QByteArray infoBlock(const ExportRecord& record)
{
    const quint8 padding = field8(record.glyphPadding);
    const quint8 spacing = field8(record.textureAtlasSpacing);
    QByteArray data;
    appendU16(data, field16(record.fontPointSize));
    appendU8(data, infoFlags(record)); // never a fixed height
    appendU8(data, 0);    // charSet
    appendU16(data, 100); // stretchH
    appendU8(data, 1);    // aa
    for (int side = 0; side < 4; ++side) // up, right, down, left
        appendU8(data, padding);
    appendU8(data, spacing); // horizontal
    appendU8(data, spacing); // vertical
    appendU8(data, 0);       // outline
    data += zeroTerminatedUtf8(record.fontFamilyName);
    return data;
}

QByteArray commonBlock(const ExportRecord& record)
{
    QByteArray data;
    appendU16(data, field16(record.lineHeight));
    appendU16(data, field16(record.base));
    appendU16(data, field16(record.scaleW));
    appendU16(data, field16(record.scaleH));
    appendU16(data, 1);   // pages
    // Bit 0 from the high end, which no reader takes for the packed flag (the lowest bit): the
    // glyphs are not packed into separate channels.
    appendU8(data, 0x80);
    for (int channel = 0; channel < 4; ++channel) // alpha, red, green, blue
        appendU8(data, 0);
    return data;
}

QByteArray charsBlock(const ExportRecord& record)
{
    QByteArray data;
    for (const ExportGlyphEntry& glyph : record.exportGlyphs) {
        appendU32(data, glyph.charId);
        appendU16(data, field16(glyph.x));
        appendU16(data, field16(glyph.y));
        appendU16(data, field16(glyph.width));
        appendU16(data, field16(glyph.height));
        appendU16(data, field16(glyph.xoffset));
        appendU16(data, field16(glyph.yoffset));
        appendU16(data, field16(glyph.xadvance));
        appendU8(data, field8(glyph.page));
        appendU8(data, 0); // chnl: every glyph holds all four channels
    }
    return data;
}

QByteArray kerningBlock(const std::vector<ExportKerningEntry>& kerning)
{
    QByteArray data;
    for (const ExportKerningEntry& pair : kerning) {
        appendU32(data, pair.first);
        appendU32(data, pair.second);
        appendU16(data, field16(pair.value));
    }
    return data;
}

} // namespace

std::optional<ExportError> QMBMFontExportBinary::exportWithAttributes(const ExportRecord& record,
                                                                       const char header[3], quint8 version,
                                                                       const QString& /*fileExtension*/)
{
    QByteArray file(header, 3);
    appendU8(file, version);
    appendBlock(file, 1, infoBlock(record));
    appendBlock(file, 2, commonBlock(record));
    // The atlas is the only page, named after the export's base path.
    appendBlock(file, 3, zeroTerminatedUtf8(lastPathComponent(record.originalFileName) + QStringLiteral(".png")));
    appendBlock(file, 4, charsBlock(record));
    if (record.kerning)
        appendBlock(file, 5, kerningBlock(*record.kerning));
    return writeControlFile(record, file);
}

} // namespace lk
