/*
 * Streams an export record through a QXmlStreamWriter into a byte array, then hands the finished
 * document to writeControlFile. The section helpers share that one writer and append at its
 * current position, so the order of the calls in the export method is the order of the elements in
 * the file. Each helper has to close what it opens, or the next section would end up nested inside
 * it. Escaping of names and letters is left to the writer.
 */
#include "export/QMBMFontExportXML.h"

#include "platform/ApplicationInfo.h"

#include "export/ControlFileOutput.h"
#include "export/NumberFormat.h"

#include <QXmlStreamWriter>

namespace lk {

namespace {

// Returns text because attributes are strings. The number is printed without decimals after the
// cut to single precision, so 12.6 becomes "13".
QString rounded(double value) { return QString::fromLatin1(formatC("%1.0f", asSinglePrecision(value))); }
// Also takes the bold and italic flags, which convert to 1 or 0 and so print as digits.
QString integer(int value) { return QString::number(value); }

void writeInfo(QXmlStreamWriter& xml, const ExportRecord& record)
{
    const int padding = record.glyphPadding;
    const int spacing = record.textureAtlasSpacing;
    // An empty element needs no end call, but its attributes must follow at once: they attach to
    // the element written last.
    xml.writeEmptyElement(QStringLiteral("info"));
    xml.writeAttribute(QStringLiteral("face"), record.fontFamilyName);
    xml.writeAttribute(QStringLiteral("size"), rounded(record.fontPointSize));
    xml.writeAttribute(QStringLiteral("bold"), integer(record.isBold));
    xml.writeAttribute(QStringLiteral("italic"), integer(record.isItalic));
    xml.writeAttribute(QStringLiteral("charset"), QString());
    xml.writeAttribute(QStringLiteral("unicode"), QStringLiteral("1")); // ids are code points
    xml.writeAttribute(QStringLiteral("stretchH"), QStringLiteral("100"));
    xml.writeAttribute(QStringLiteral("smooth"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("aa"), QStringLiteral("1"));
    // One attribute holds all four sides, separated by commas: a padding of 2 gives "2,2,2,2".
    xml.writeAttribute(QStringLiteral("padding"),
                       QString::fromLatin1(formatC("%i,%i,%i,%i", padding, padding, padding, padding)));
    xml.writeAttribute(QStringLiteral("spacing"), QString::fromLatin1(formatC("%i,%i", spacing, spacing)));
}

void writeCommon(QXmlStreamWriter& xml, const ExportRecord& record)
{
    xml.writeEmptyElement(QStringLiteral("common"));
    xml.writeAttribute(QStringLiteral("lineHeight"), rounded(record.lineHeight));
    xml.writeAttribute(QStringLiteral("base"), rounded(record.base));
    xml.writeAttribute(QStringLiteral("scaleW"), rounded(record.scaleW));
    xml.writeAttribute(QStringLiteral("scaleH"), rounded(record.scaleH));
    // Must agree with writePages, which writes exactly one page.
    xml.writeAttribute(QStringLiteral("pages"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("packed"), QStringLiteral("0"));
}

// Writes nothing for a record without a distance field, so the element's presence is what marks
// such an atlas.
void writeDistanceField(QXmlStreamWriter& xml, const ExportRecord& record)
{
    if (!record.distanceField)
        return;
    xml.writeEmptyElement(QStringLiteral("distanceField"));
    xml.writeAttribute(QStringLiteral("fieldType"), record.distanceField->fieldType);
    xml.writeAttribute(QStringLiteral("distanceRange"), integer(record.distanceField->distanceRange));
}

void writePages(QXmlStreamWriter& xml, const ExportRecord& record)
{
    xml.writeStartElement(QStringLiteral("pages"));
    xml.writeEmptyElement(QStringLiteral("page"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("file"), record.imageFileName);
    // Closes "pages"; the "page" inside was written as an empty element and has no end of its own.
    xml.writeEndElement();
}

void writeChars(QXmlStreamWriter& xml, const ExportRecord& record)
{
    // A start element closed with no children comes out in the compact "/>" form.
    xml.writeStartElement(QStringLiteral("chars"));
    // Taken from the record's own count and not from the length of the list below.
    xml.writeAttribute(QStringLiteral("count"), integer(record.count));
    for (const ExportGlyphEntry& glyph : record.exportGlyphs) {
        xml.writeEmptyElement(QStringLiteral("char"));
        xml.writeAttribute(QStringLiteral("id"), integer(glyph.charId));
        xml.writeAttribute(QStringLiteral("x"), rounded(glyph.x));
        xml.writeAttribute(QStringLiteral("y"), rounded(glyph.y));
        xml.writeAttribute(QStringLiteral("width"), rounded(glyph.width));
        xml.writeAttribute(QStringLiteral("height"), rounded(glyph.height));
        xml.writeAttribute(QStringLiteral("xoffset"), rounded(glyph.xoffset));
        xml.writeAttribute(QStringLiteral("yoffset"), rounded(glyph.yoffset));
        xml.writeAttribute(QStringLiteral("xadvance"), rounded(glyph.xadvance));
        xml.writeAttribute(QStringLiteral("page"), integer(glyph.page));
        xml.writeAttribute(QStringLiteral("chnl"), integer(glyph.chnl));
        // The letter is written for each glyph, quotes included, since the writer escapes
        // characters that would end the attribute.
        xml.writeAttribute(QStringLiteral("letter"), glyph.letter);
    }
    xml.writeEndElement();
}

// No kerning means no element at all, while a kerning list that is present but empty still gives
// an element with its count.
void writeKernings(QXmlStreamWriter& xml, const ExportRecord& record)
{
    if (!record.kerning)
        return;
    // count is the number of pairs counted, which can exceed the entries kept per key.
    xml.writeStartElement(QStringLiteral("kernings"));
    xml.writeAttribute(QStringLiteral("count"), integer(kerningCount(record)));
    for (const ExportKerningEntry& pair : *record.kerning) {
        xml.writeEmptyElement(QStringLiteral("kerning"));
        xml.writeAttribute(QStringLiteral("first"), integer(pair.first));
        xml.writeAttribute(QStringLiteral("second"), integer(pair.second));
        xml.writeAttribute(QStringLiteral("amount"), rounded(pair.value));
    }
    xml.writeEndElement();
}

} // namespace

std::optional<ExportError> QMBMFontExportXML::exportWithAttributes(const ExportRecord& record,
                                                                    const QString& /*fileExtension*/)
{
    // The document is built in memory first, so the control file is not touched until the XML is
    // complete.
    QByteArray document;
    QXmlStreamWriter xml(&document);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    // The one address the program gives everywhere: About, the command line's notice, this comment.
    xml.writeComment(QStringLiteral("Created using Letterkiln - ") + makerWebAddress());
    xml.writeStartElement(QStringLiteral("font"));
    writeInfo(xml, record);
    writeCommon(xml, record);
    writeDistanceField(xml, record);
    writePages(xml, record);
    writeChars(xml, record);
    writeKernings(xml, record);
    // Closes "font", the root element, after the last section has been written inside it.
    xml.writeEndElement();
    xml.writeEndDocument();

    // The writer's state is tested first, so a document that failed to build is not written to
    // disk. An error from writeControlFile is replaced by this one message, and its own reason is
    // not passed on.
    if (xml.hasError() || writeControlFile(record, document))
        return ExportError{QStringLiteral("Error occurred while trying to write the XML control file")};
    return std::nullopt;
}

} // namespace lk
