/*
 * Turns an export record into one nested map of variants and hands its JSON text to
 * writeControlFile. Each helper builds one section from the record alone, so the order in which
 * they run does not matter, and the export method joins the sections under their top-level keys.
 * Measurements pass through one rounding helper and then a widening one, which makes them whole
 * JSON numbers rather than strings.
 */
#include "export/QMBMFontExportJSON.h"

#include "export/ControlFileOutput.h"
#include "export/NumberFormat.h"
#include "platform/JsonText.h"

#include <QVariantList>
#include <QVariantMap>
#include <string>

namespace lk {

namespace {

// The whole number the text file prints for a value: single precision, the C library's rounding.
qint64 rounded(double value)
{
    // Going through printed text keeps the digits equal to those of the text file: 12.6 prints as
    // "13" and becomes 13. A value such as -0.3 prints as "-0", which parses to a plain 0.
    return formatC("%1.0f", asSinglePrecision(value)).toLongLong();
}

// Widens ints and bools to one 64-bit type. A bool passed here becomes 1 or 0, so "bold" and
// "italic" are stored as numbers and not as true or false.
QVariant integer(qint64 value)
{
    return QVariant::fromValue(value);
}

QVariantMap info(const ExportRecord& record)
{
    // The record holds one padding and one spacing; they are repeated for the four sides and the
    // two directions.
    const qint64 padding = record.glyphPadding, spacing = record.textureAtlasSpacing;
    return {
        {QStringLiteral("face"), record.fontFamilyName},
        {QStringLiteral("size"), integer(rounded(record.fontPointSize))},
        {QStringLiteral("bold"), integer(record.isBold)},
        {QStringLiteral("italic"), integer(record.isItalic)},
        {QStringLiteral("charset"), QString()},
        {QStringLiteral("unicode"), integer(1)}, // ids are code points
        {QStringLiteral("stretchH"), integer(100)},
        {QStringLiteral("smooth"), integer(1)},
        {QStringLiteral("aa"), integer(1)},
        {QStringLiteral("padding"), QVariantList{integer(padding), integer(padding), integer(padding), integer(padding)}},
        {QStringLiteral("spacing"), QVariantList{integer(spacing), integer(spacing)}},
    };
}

QVariantMap common(const ExportRecord& record)
{
    return {
        {QStringLiteral("lineHeight"), integer(rounded(record.lineHeight))},
        {QStringLiteral("base"), integer(rounded(record.base))},
        {QStringLiteral("scaleW"), integer(rounded(record.scaleW))},
        {QStringLiteral("scaleH"), integer(rounded(record.scaleH))},
        {QStringLiteral("pages"), integer(1)},
        {QStringLiteral("packed"), integer(0)},
    };
}

// Keeps the glyphs in the record's order, which "index" numbers from zero.
QVariantList chars(const ExportRecord& record)
{
    QVariantList list;
    for (const ExportGlyphEntry& glyph : record.exportGlyphs) {
        // The map is complete before append runs, so list.size() still counts only the earlier
        // glyphs: the third glyph gets index 2.
        list.append(QVariantMap{
            {QStringLiteral("id"), integer(glyph.charId)},
            {QStringLiteral("index"), integer(list.size())},
            // The character itself, the three spaces included (the text file names them "space").
            {QStringLiteral("char"), QString::fromUcs4(std::u32string(1, char32_t(glyph.charId)).data(), 1)},
            {QStringLiteral("x"), integer(rounded(glyph.x))},
            {QStringLiteral("y"), integer(rounded(glyph.y))},
            {QStringLiteral("width"), integer(rounded(glyph.width))},
            {QStringLiteral("height"), integer(rounded(glyph.height))},
            {QStringLiteral("xoffset"), integer(rounded(glyph.xoffset))},
            {QStringLiteral("yoffset"), integer(rounded(glyph.yoffset))},
            {QStringLiteral("xadvance"), integer(rounded(glyph.xadvance))},
            {QStringLiteral("page"), integer(glyph.page)},
            {QStringLiteral("chnl"), integer(glyph.chnl)},
        });
    }
    return list;
}

// A record without kerning gives an empty list, so the "kernings" key is present either way.
QVariantList kernings(const ExportRecord& record)
{
    QVariantList list;
    if (!record.kerning)
        return list;
    for (const ExportKerningEntry& pair : *record.kerning) {
        list.append(QVariantMap{
            {QStringLiteral("first"), integer(pair.first)},
            {QStringLiteral("second"), integer(pair.second)},
            {QStringLiteral("amount"), integer(rounded(pair.value))},
        });
    }
    return list;
}

} // namespace

std::optional<ExportError> QMBMFontExportJSON::exportWithAttributes(const ExportRecord& record,
                                                                     const QString& /*fileExtension*/)
{
    QVariantMap font{
        {QStringLiteral("pages"), QVariantList{record.imageFileName}},
        {QStringLiteral("info"), info(record)},
        {QStringLiteral("common"), common(record)},
        {QStringLiteral("chars"), chars(record)},
        {QStringLiteral("kernings"), kernings(record)},
    };
    // The key is added only for a record with a distance field; its absence tells a reader that
    // there is none.
    if (record.distanceField)
        font.insert(QStringLiteral("distanceField"),
                    QVariantMap{{QStringLiteral("fieldType"), record.distanceField->fieldType},
                                {QStringLiteral("distanceRange"), integer(record.distanceField->distanceRange)}});
    return writeControlFile(record, writeJson(font));
}

} // namespace lk
