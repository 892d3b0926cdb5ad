/*
 * Builds Lua source text in memory, piece by piece from top to bottom, and passes the finished
 * bytes to writeControlFile. The table has to be declared before its fields are assigned and
 * returned last, so the order of the appends is the order of the program. Text from the record
 * goes through an escaping helper, while numbers are formatted directly.
 */
#include "export/QMBMFontExportLUA.h"

#include "export/ControlFileOutput.h"
#include "export/NumberFormat.h"

namespace lk {

namespace {

// The body of a double-quoted Lua string. A font's family name is outside input and the
// game executes this file, so a quote or backslash in it must not end the string early; a
// raw line break would make the file fail to load. Ordinary names come out unchanged.
QByteArray luaStringBody(const QString& text)
{
    QByteArray body;
    // Works on UTF-8 bytes. Those of a multi-byte character are 0x80 or higher, so none can be
    // mistaken for a quote, a backslash or a control code.
    for (const char byte : text.toUtf8()) {
        // Where char is signed, a byte such as 0xC3 is negative and would pass the test for codes
        // below 0x20; the cast prevents that.
        const auto code = static_cast<unsigned char>(byte);
        if (byte == '"' || byte == '\\') {
            body += '\\';
            body += byte;
        } else if (code < 0x20 || code == 0x7F) {
            // Three digits always, so a following digit cannot join the escape.
            body += formatC("\\%03u", unsigned(code));
        } else {
            body += byte;
        }
    }
    return body;
}

// Gives a whole Lua expression, not only a string body. The id decides whether a quote (34) or a
// backslash (92) is written as a string.char call, which needs Lua's string library when the file
// is loaded; other glyphs become a quoted literal of their letter.
QByteArray letterExpression(const ExportGlyphEntry& glyph)
{
    if (glyph.charId == 34)
        return "string.char(34)";
    if (glyph.charId == 92)
        return "string.char(92)";
    return "\"" + luaStringBody(glyph.letter) + "\"";
}

} // namespace

std::optional<ExportError> QMBMFontExportLUA::exportWithAttributes(const ExportRecord& record,
                                                                    const QString& /*fileExtension*/)
{
    const int padding = record.glyphPadding;

    QByteArray text = "local Font = {}\n\n";

    text += "Font.info = \n"
            "    {\n";
    text += "    face              = \"" + luaStringBody(record.fontFamilyName) + "\",\n";
    text += "    file              = \"" + luaStringBody(record.imageFileName) + "\",\n";
    text += formatC("    size              = %1.0f,\n", asSinglePrecision(record.fontPointSize));
    text += formatC("    bold              = %i,\n", int(record.isBold));
    text += formatC("    italic            = %i,\n", int(record.isItalic));
    text += "    charset           = \"\",\n"
            "    unicode           = 1,\n"
            "    stretchH          = 100,\n"
            "    smooth            = 1,\n"
            "    aa                = 1,\n";
    text += formatC("    padding           = {%i, %i, %i, %i},\n", padding, padding, padding, padding);
    // A single number here, unlike the four-part padding table above it.
    text += formatC("    spacing           = %i,\n", record.textureAtlasSpacing);
    text += formatC("    charsCount        = %i,\n", record.count);
    // Written even when the record has no kerning and the Font.kerning table below is left out.
    text += formatC("    kerningsCounts    = %i,\n", kerningCount(record));
    text += "    }\n\n";

    text += "Font.common =\n"
            "    {\n";
    text += formatC("    lineHeight        = %1.0f,\n", asSinglePrecision(record.lineHeight));
    text += formatC("    base              = %1.0f,\n", asSinglePrecision(record.base));
    text += formatC("    scaleW            = %1.0f,\n", asSinglePrecision(record.scaleW));
    text += formatC("    scaleH            = %1.0f,\n", asSinglePrecision(record.scaleH));
    text += "    pages             = 1,\n"
            "    packed            = 0,\n"
            "    }\n\n";

    text += "Font.chars =\n"
            "    {\n";
    for (const ExportGlyphEntry& glyph : record.exportGlyphs) {
        // The row stops at "letter=" and the letter is appended afterwards, outside the format
        // string, where a percent sign would be read as a conversion.
        text += formatC("    {id=%i,x=%1.0f,y=%1.0f,width=%1.0f,height=%1.0f,xoffset=%1.0f,yoffset=%1.0f,"
                        "xadvance=%1.0f,page=%i,chnl=%i,letter=",
                        int(glyph.charId), asSinglePrecision(glyph.x), asSinglePrecision(glyph.y),
                        asSinglePrecision(glyph.width), asSinglePrecision(glyph.height),
                        asSinglePrecision(glyph.xoffset), double(glyph.yoffset), double(glyph.xadvance), glyph.page,
                        glyph.chnl);
        text += letterExpression(glyph) + "},\n";
    }
    text += "    }\n\n";

    // Without kerning the field is not assigned, so Font.kerning is nil in the loaded table.
    if (record.kerning) {
        text += "Font.kerning =\n"
                "    {\n";
        for (const ExportKerningEntry& pair : *record.kerning) {
            text += formatC("    {first=%i, second=%i, amount=%1.0f},\n", int(pair.first), int(pair.second),
                            asSinglePrecision(pair.value));
        }
        text += "    }\n\n";
    }

    // Font is local to the chunk, so this return is how the loading code gets the table.
    text += "return Font";
    return writeControlFile(record, text);
}

} // namespace lk
