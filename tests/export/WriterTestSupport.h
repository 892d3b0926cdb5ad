/*
 * Builds fixed export records, gives the control-file writers one call shape and reads their
 * output back as raw bytes. A test takes letterARecord or carefulLettersRecord with the path to
 * write, changes fields where it needs to, passes the record to a writer and compares fileBytes of
 * that path. An empty optional from a writer means success. The records are built anew on each
 * call, so one test's edits do not reach another.
 */
#pragma once
// Records and file helpers shared by the control-file writer tests.

#include "export/ExportRecord.h"
#include "export/QMBMFontExportAGK.h"
#include "export/QMBMFontExportBinary.h"
#include "export/QMBMFontExportLUA.h"
#include "export/QMBMFontExportText.h"
#include "export/QMBMFontExportXML.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lk::test {

// A file that cannot be opened gives the same empty array as an empty file, so a test that
// compares two reads should first check that one of them has content.
inline QByteArray fileBytes(const QString& path)
{
    // Opened without the Text flag, so line ends arrive exactly as the writer stored them.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

inline QByteArray fixtureBytes(const char* name)
{
    // The folder is a string literal set by the build and is joined to "/export/" at compile time.
    // A mistyped name gives an empty array, not an error.
    return fileBytes(QStringLiteral(LETTERKILN_FIXTURE_DIR "/export/") + QString::fromUtf8(name));
}

// The letter is independent of the id: the space is passed as 32 with the word "space".
inline ExportGlyphEntry glyph(char32_t charId, double x, double y, double width, double height, double xoffset,
                              float yoffset, float xadvance, const QString& letter)
{
    ExportGlyphEntry entry;
    entry.charId = charId;
    entry.x = x;
    entry.y = y;
    entry.width = width;
    entry.height = height;
    entry.xoffset = xoffset;
    entry.yoffset = yoffset;
    entry.xadvance = xadvance;
    entry.letter = letter;
    return entry;
}

// Arial 32 with padding 1 and spacing 2 on a 256 x 128 atlas, line height 37, base 29,
// and the single glyph A at (2, 3), 10 x 12, offsets 0 and 5, advance 11.
inline ExportRecord letterARecord(const QString& controlFileName)
{
    ExportRecord record;
    record.fontFamilyName = QStringLiteral("Arial");
    record.fontPointSize = 32;
    record.glyphPadding = 1;
    record.textureAtlasSpacing = 2;
    record.lineHeight = 37;
    record.base = 29;
    record.scaleW = 256;
    record.scaleH = 128;
    record.imageFileName = QStringLiteral("hud.png");
    record.originalFileName = QStringLiteral("/out/hud");
    record.controlFileName = controlFileName;
    record.exportGlyphs = {glyph(65, 2, 3, 10, 12, 0, 5, 11, QStringLiteral("A"))};
    // Stored beside the list, not derived from it: a glyph appended afterwards leaves this at 1.
    record.count = 1;
    return record;
}

// The letters that need care in some format (space, double quote, ampersand, less-than,
// backslash), fractional numbers that show each format's rounding, and two kerning pairs.
inline ExportRecord carefulLettersRecord(const QString& controlFileName)
{
    ExportRecord record;
    record.isBold = true;
    record.fontFamilyName = QStringLiteral("Liberation Sans");
    record.fontPointSize = 31.5;
    record.glyphPadding = 2;
    record.textureAtlasSpacing = 1;
    record.lineHeight = 36.6;
    record.base = 28.5;
    record.scaleW = 128;
    record.scaleH = 64;
    record.imageFileName = QStringLiteral("title.png");
    record.originalFileName = QStringLiteral("/tmp/fonts/title");
    record.controlFileName = controlFileName;
    record.exportGlyphs = {
        glyph(32, 0, 0, 0, 0, 0, 29, 9, QStringLiteral("space")),
        glyph(34, 2, 3, 7, 8, 1.5, 4, 9.5f, QStringLiteral("\"")),
        glyph(38, 10.5, 3, 18, 22, -0.4, 6, 20.5f, QStringLiteral("&")),
        glyph(60, 30.9, 3.5, 15, 14, 2, 12, 17, QStringLiteral("<")),
        glyph(65, 47, 3, 21, 22, -0.5, 6, 21, QStringLiteral("A")),
        glyph(92, 70, 3, 9, 24, -2.7, 5, 9, QStringLiteral("\\")),
    };
    record.count = int(record.exportGlyphs.size());
    // Both ids of each pair are among the glyphs above, and the two amounts, 1 and -2, cover both
    // signs.
    record.kerning = {ExportKerningEntry{38, 60, 1}, ExportKerningEntry{65, 34, -2}};
    return record;
}

// One call shape for all five writers, so a behaviour shared by every format is one table.
struct WriterCase {
    const char* name;
    std::function<std::optional<ExportError>(const ExportRecord&)> write;
};

// The lambdas hide the differing arguments: the binary writer takes two more than the others.
inline std::vector<WriterCase> allWriters()
{
    return {
        {"text", [](const ExportRecord& r) { return QMBMFontExportText::exportWithAttributes(r, "fnt"); }},
        {"xml", [](const ExportRecord& r) { return QMBMFontExportXML::exportWithAttributes(r, "xml"); }},
        {"binary", [](const ExportRecord& r) { return QMBMFontExportBinary::exportWithAttributes(r, "BMF", 3, "fnt"); }},
        {"lua", [](const ExportRecord& r) { return QMBMFontExportLUA::exportWithAttributes(r, "lua"); }},
        {"agk", [](const ExportRecord& r) { return QMBMFontExportAGK::exportWithAttributes(r, "txt"); }},
    };
}

// Returns a copy because the table is a temporary that is gone once the loop ends; a reference
// would dangle.
inline WriterCase writerNamed(const std::string& name)
{
    for (const WriterCase& writer : allWriters()) {
        // One side is a std::string, so this compares the text and not two pointers.
        if (name == writer.name)
            return writer;
    }
    // A misspelt name stops the test here instead of letting it run without a writer.
    throw std::invalid_argument("no writer named " + name);
}

} // namespace lk::test
