// The control files as real game tool chains read them: the npm BMFont readers for the text,
// XML and binary files (run by node), and lua5.4 loading the Lua file with dofile. What they
// read is compared with the record field by field.

#include "WriterTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace lk::test {
namespace {

// Writes a record in four formats, has an outside program read each file and print JSON, and
// compares that JSON with the record. readerCases ties each writer to its program and rounding
// rule, readWith runs the program, and expectFontMatchesRecord does the comparison, passing
// fractional fields through converted first. The scripts are found from the source directory fixed
// at build time, so the tests do not depend on the working directory.
const QString readersDir = QStringLiteral(LETTERKILN_SOURCE_DIR "/tests/readers/");

// Text formats print numbers to the nearest integer (halves to even); the binary format
// truncates. Both read the value in single precision first.
enum class Conversion { Nearest, Truncate };

// Gives the number a reader should see for a record value. 3.5 becomes 4 with Nearest and 3 with
// Truncate, while 2.5 becomes 2 with both. The cast comes first because it can change the value:
// 16777217 turns into 16777216. A result of -0, as from -0.4, still compares equal to 0.
double converted(double value, Conversion conversion)
{
    const float single = static_cast<float>(value);
    return conversion == Conversion::Nearest ? std::nearbyint(single) : std::trunc(single);
}

struct ReaderCase {
    const char* name;
    const char* fileName;
    // An empty optional means the file was written; a value is the error.
    std::function<std::optional<ExportError>(const ExportRecord&)> write;
    QString program;
    QStringList arguments; // the written file's path is appended
    Conversion conversion;
    bool isLua; // Lua names a few things its own way and keeps the letters
};

// Keep Lua as the last entry, because the Lua-only test below picks it with back(). The three node
// entries share one script, whose first argument tells it the format.
std::vector<ReaderCase> readerCases()
{
    return {
        {"text", "font.fnt", [](const ExportRecord& r) { return QMBMFontExportText::exportWithAttributes(r, "fnt"); },
         "node", {readersDir + "read-bmfont.js", "text"}, Conversion::Nearest, false},
        {"xml", "font.xml", [](const ExportRecord& r) { return QMBMFontExportXML::exportWithAttributes(r, "xml"); },
         "node", {readersDir + "read-bmfont.js", "xml"}, Conversion::Nearest, false},
        {"binary", "font.bin",
         [](const ExportRecord& r) { return QMBMFontExportBinary::exportWithAttributes(r, "BMF", 3, "fnt"); }, "node",
         {readersDir + "read-bmfont.js", "binary"}, Conversion::Truncate, false},
        {"lua", "font.lua", [](const ExportRecord& r) { return QMBMFontExportLUA::exportWithAttributes(r, "lua"); },
         "lua5.4", {readersDir + "read-lua.lua"}, Conversion::Nearest, true},
    };
}

// Runs one reader and parses its JSON; a missing program or a refusal fails the test.
QJsonObject readWith(const ReaderCase& reader, const QString& path)
{
    const QString program = QStandardPaths::findExecutable(reader.program);
    if (program.isEmpty()) {
        // ADD_FAILURE records the failure and lets the function return a value; the fatal
        // assertions work only in functions returning void. The empty object then fails the
        // caller's comparisons too.
        ADD_FAILURE() << reader.program.toStdString()
                      << " was not found on PATH; tools/install-deps installs it and the npm readers";
        return {};
    }
    QProcess process;
    // The arguments are copied because << appends to the list and reader is const.
    process.start(program, QStringList(reader.arguments) << path);
    // waitForFinished also returns false when the program could not start or is still running
    // after 30 seconds. The exit status is checked before the exit code, which means nothing after
    // a crash.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << reader.name << " reader failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(process.readAllStandardOutput(), &parseError);
    EXPECT_TRUE(document.isObject()) << parseError.errorString().toStdString();
    return document.object();
}

// The length is asserted before the items, so a list that is missing or too short fails here
// instead of passing with nothing compared. An item that is not an integer reads as -1.
void expectIntegers(const QJsonValue& value, int expected, int times)
{
    const QJsonArray list = value.toArray();
    ASSERT_EQ(list.size(), times);
    for (const QJsonValue& item : list)
        EXPECT_EQ(item.toInt(-1), expected);
}

// record.kerning must hold a list, even an empty one, since it is dereferenced without a check. A
// failed size assertion leaves only this function, and the calling test goes on to its next
// format.
void expectFontMatchesRecord(const QJsonObject& font, const ExportRecord& record, const ReaderCase& reader)
{
    const auto number = [&](double value) { return converted(value, reader.conversion); };

    const QJsonObject info = font.value("info").toObject();
    EXPECT_EQ(info.value("face").toString(), record.fontFamilyName);
    EXPECT_EQ(info.value("size").toDouble(), number(record.fontPointSize));
    expectIntegers(info.value("padding"), record.glyphPadding, 4);
    if (reader.isLua) {
        // Lua gives spacing as a single number and keeps the image name and both counts under
        // info; the other readers give spacing as a pair and the image name in a pages list.
        EXPECT_EQ(info.value("spacing").toInt(-1), record.textureAtlasSpacing);
        EXPECT_EQ(info.value("file").toString(), record.imageFileName);
        EXPECT_EQ(info.value("charsCount").toInt(-1), record.count);
        EXPECT_EQ(info.value("kerningsCounts").toInt(-1), int(record.kerning->size()));
    } else {
        expectIntegers(info.value("spacing"), record.textureAtlasSpacing, 2);
        EXPECT_EQ(font.value("pages").toArray().at(0).toString(), record.imageFileName);
    }

    const QJsonObject common = font.value("common").toObject();
    EXPECT_EQ(common.value("lineHeight").toDouble(), number(record.lineHeight));
    EXPECT_EQ(common.value("base").toDouble(), number(record.base));
    EXPECT_EQ(common.value("scaleW").toDouble(), number(record.scaleW));
    EXPECT_EQ(common.value("scaleH").toDouble(), number(record.scaleH));
    EXPECT_EQ(common.value("pages").toInt(-1), 1);

    const QJsonArray chars = font.value("chars").toArray();
    // Equal sizes are required before the loop, which pairs glyphs by position, so their order in
    // the file matters as well.
    ASSERT_EQ(size_t(chars.size()), record.exportGlyphs.size());
    for (size_t i = 0; i < record.exportGlyphs.size(); ++i) {
        const ExportGlyphEntry& expected = record.exportGlyphs[i];
        const QJsonObject read = chars.at(qsizetype(i)).toObject();
        SCOPED_TRACE("char " + std::to_string(expected.charId));
        EXPECT_EQ(read.value("id").toInt(-1), qint64(expected.charId));
        EXPECT_EQ(read.value("x").toDouble(), number(expected.x));
        EXPECT_EQ(read.value("y").toDouble(), number(expected.y));
        EXPECT_EQ(read.value("width").toDouble(), number(expected.width));
        EXPECT_EQ(read.value("height").toDouble(), number(expected.height));
        EXPECT_EQ(read.value("xoffset").toDouble(), number(expected.xoffset));
        EXPECT_EQ(read.value("yoffset").toDouble(), number(expected.yoffset));
        EXPECT_EQ(read.value("xadvance").toDouble(), number(expected.xadvance));
        EXPECT_EQ(read.value("page").toInt(-1), expected.page);
        EXPECT_EQ(read.value("chnl").toInt(-1), expected.chnl);
        if (reader.isLua) {
            EXPECT_EQ(read.value("letter").toString(), expected.letter);
        }
    }

    const QJsonArray kernings = font.value(reader.isLua ? "kerning" : "kernings").toArray();
    ASSERT_EQ(size_t(kernings.size()), record.kerning->size());
    qsizetype k = 0;
    for (const ExportKerningEntry& entry : *record.kerning) {
        const QJsonObject read = kernings.at(k++).toObject();
        EXPECT_EQ(read.value("first").toInt(-1), qint64(entry.first));
        EXPECT_EQ(read.value("second").toInt(-1), qint64(entry.second));
        // A missing amount falls back to 0 here, not -1 as elsewhere, because -1 is a real kerning
        // amount in these records and would hide the gap.
        EXPECT_EQ(read.value("amount").toInt(), entry.value);
    }
}

TEST(RealReaders, EveryFormatReadsBackAsTheRecord)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const ReaderCase& reader : readerCases()) {
        SCOPED_TRACE(reader.name);
        const QString path = folder.filePath(QString::fromUtf8(reader.fileName));
        // The record is built anew for each format, as it carries the output path and the glyphs
        // and pairs added below would otherwise pile up.
        ExportRecord record = carefulLettersRecord(path);
        // The ampersand and angle brackets have to be escaped in XML and must come back as plain
        // characters from every reader.
        record.fontFamilyName = QStringLiteral("Kiln & <Sans>");
        // Characters beyond U+FFFF are read by their code points, kerned pairs included.
        record.exportGlyphs.push_back(glyph(0x1D11E, 80, 3, 9, 30, 1, 2, 10, QStringLiteral("\U0001D11E")));
        // In a QString this letter is two units, D83D and DE00, but the id to be read back is the
        // single number 0x1F600 = 128512.
        record.exportGlyphs.push_back(glyph(0x1F600, 90, 3, 20, 20, 1, 5, 22, QStringLiteral("\U0001F600")));
        record.exportGlyphs.push_back(glyph(0x20BB7, 100, 30, 24, 24, 0, 4, 25, QStringLiteral("\U00020BB7")));
        // The Lua file's charsCount is compared with count, so it has to include the three glyphs
        // just added.
        record.count = int(record.exportGlyphs.size());
        record.kerning->push_back(ExportKerningEntry{65, 0x1F600, -3});
        record.kerning->push_back(ExportKerningEntry{0x1F600, 0x20BB7, -1});
        ASSERT_FALSE(reader.write(record));
        expectFontMatchesRecord(readWith(reader, path), record, reader);
    }
}

TEST(RealReaders, LuaKeepsOutsideTextsInsideTheirStrings)
{
    // A family name written to end its string early would otherwise run as code when the
    // game loads the file.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("font.lua"));
    ExportRecord record = carefulLettersRecord(path);
    // If the quote ended the string, os.exit(3) would run and readWith would report the non-zero
    // exit code. The final 1 guards against short decimal escapes: a tab written as \9 before it
    // would be read as \91, a square bracket.
    record.fontFamilyName = QStringLiteral("Evil\", os.exit(3), \"\\\r\n\t1");
    record.imageFileName = QStringLiteral("a\"b\\c.png");
    record.exportGlyphs.push_back(glyph(0x2603, 80, 3, 10, 10, 0, 4, 11, QString(QChar(0x2603))));
    // A raw line break inside a quoted Lua string is a syntax error, so this letter loads only if
    // it is escaped.
    record.exportGlyphs.push_back(glyph(0x000A, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("\n")));
    record.count = int(record.exportGlyphs.size());
    ASSERT_FALSE(QMBMFontExportLUA::exportWithAttributes(record, "lua"));
    expectFontMatchesRecord(readWith(readerCases().back(), path), record, readerCases().back());
}

} // namespace
} // namespace lk::test
