#include "export/QMBMFontExportText.h"

#include "export/ControlFileOutput.h"
#include "export/NumberFormat.h"

#include <QList>

namespace lk {

namespace {

// The letter field has no escapes, and readers parse it their own ways: PixiJS takes a value up to
// its first '=' and drops every quote, so a letter '"' or '=' would be stored under the empty
// letter, and line-based readers end the line at a line break. Such a letter is left out, and the
// readers name the glyph by its id, as they do in files that never carry letters.
bool readersTakeLetterAsWritten(const QString& letter)
{
    for (const char32_t c : letter.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (c == U'"' || c == U'=' || category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

} // namespace

std::optional<ExportError> QMBMFontExportText::exportWithAttributes(const ExportRecord& record,
                                                                     const QString& /*fileExtension*/)
{
    const int padding = record.glyphPadding;
    const int spacing = record.textureAtlasSpacing;

    // Texts are inserted as they are: the layout has no escapes. Character ids are Unicode code points,
    // which unicode=1 says (LÖVE refuses an id above 127 in a file that says otherwise).
    QByteArray text = "info face=\"" + record.fontFamilyName.toUtf8() + "\"";
    text += formatC(" size=%1.0f bold=%i italic=%i charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1"
                    " padding=%i,%i,%i,%i spacing=%i,%i\n",
                    asSinglePrecision(record.fontPointSize), int(record.isBold), int(record.isItalic), padding,
                    padding, padding, padding, spacing, spacing);
    text += formatC("common lineHeight=%1.0f base=%1.0F scaleW=%1.0f scaleH=%1.0f pages=1 packed=0",
                    asSinglePrecision(record.lineHeight), asSinglePrecision(record.base),
                    asSinglePrecision(record.scaleW), asSinglePrecision(record.scaleH));
    if (record.colourChannels)
        text += " alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0";
    text += '\n';
    if (record.distanceField)
        text += "distanceField fieldType=" + record.distanceField->fieldType.toUtf8()
            + formatC(" distanceRange=%i\n", record.distanceField->distanceRange);
    text += "page id=0 file=\"" + record.imageFileName.toUtf8() + "\"\n";
    text += formatC("chars count=%i\n", record.count);

    for (const ExportGlyphEntry& glyph : record.exportGlyphs) {
        text += formatC("char id=%-6i x=%-5.0f y=%-5.0f width=%-5.0f height=%-5.0f xoffset=%-5.0f yoffset=%-5.0f"
                        " xadvance=%-5.0f page=%-2i chnl=%-2i",
                        int(glyph.charId), asSinglePrecision(glyph.x), asSinglePrecision(glyph.y),
                        asSinglePrecision(glyph.width), asSinglePrecision(glyph.height),
                        asSinglePrecision(glyph.xoffset), double(glyph.yoffset), double(glyph.xadvance), glyph.page,
                        glyph.chnl);
        if (readersTakeLetterAsWritten(glyph.letter))
            text += " letter=\"" + glyph.letter.toUtf8() + "\"";
        else
            while (text.endsWith(' ')) // the channel's padding, which nothing follows now
                text.chop(1);
        text += '\n';
    }

    if (record.kerning) {
        text += formatC("kernings count=%i\n", kerningCount(record));
        for (const ExportKerningEntry& pair : *record.kerning) {
            text += formatC("kerning first=%i second=%i amount=%1.0f\n", int(pair.first), int(pair.second),
                            asSinglePrecision(pair.value));
        }
    }

    return writeControlFile(record, text);
}

} // namespace lk
