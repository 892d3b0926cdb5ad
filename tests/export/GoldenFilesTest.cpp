// Whole control files compared byte for byte with small readable golden files.

#include "WriterTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lk::test {
namespace {

// Writes known records and compares the result with stored fixtures or literal text, so a changed
// space or line break fails. In the table-driven test, writer selects the format through
// writerNamed, and fixture names both the golden file and the output in the temporary folder. The
// later tests call the writers directly on the letter A record.
struct GoldenCase {
    const char* writer;
    const char* fixture;
};

TEST(GoldenFiles, CarefulLettersMatchTheirGoldenFileInEveryTextFormat)
{
    // The record holds space, double quote, ampersand, less-than and backslash, halves that
    // print to the even neighbour, -0.4 and -0.5 that print as "-0", and a kerning map with
    // more counted pairs than entries.
    const std::vector<GoldenCase> cases = {
        {"text", "careful-letters.fnt"},
        {"xml", "careful-letters.xml"},
        {"lua", "careful-letters.lua"},
        {"agk", "careful-letters-agk.txt"},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const GoldenCase& golden : cases) {
        SCOPED_TRACE(golden.fixture);
        const QString path = folder.filePath(QString::fromUtf8(golden.fixture));
        ASSERT_FALSE(writerNamed(golden.writer).write(carefulLettersRecord(path)));
        const QByteArray expected = fixtureBytes(golden.fixture);
        // Without this check an empty golden file would match a writer that produced nothing.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(fileBytes(path).toStdString(), expected.toStdString());
    }
}

TEST(GoldenFiles, SingleLetterLuaFileIsTheWholeDocumentedExample)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("hud.lua"));
    ASSERT_FALSE(QMBMFontExportLUA::exportWithAttributes(letterARecord(path), QStringLiteral("lua")));
    EXPECT_EQ(fileBytes(path).toStdString(), fixtureBytes("letter-a.lua").toStdString());
}

TEST(GoldenFiles, SingleLetterTextAndAgkLinesHaveTheirExactSpacing)
{
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("hud.fnt"));
    const QString agk = folder.filePath(QStringLiteral("hud.txt"));
    ASSERT_FALSE(QMBMFontExportText::exportWithAttributes(letterARecord(text), QStringLiteral("fnt")));
    ASSERT_FALSE(QMBMFontExportAGK::exportWithAttributes(letterARecord(agk), QStringLiteral("txt")));

    // Most numbers are left-aligned in five columns and followed by a space: "2" takes four spaces
    // of padding plus the separator, "10" takes three plus the separator.
    EXPECT_EQ(fileBytes(text).toStdString(),
              "info face=\"Arial\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
              "padding=1,1,1,1 spacing=2,2\n"
              "common lineHeight=37 base=29 scaleW=256 scaleH=128 pages=1 packed=0\n"
              "page id=0 file=\"hud.png\"\n"
              "chars count=1\n"
              "char id=65     x=2     y=3     width=10    height=12    xoffset=0     yoffset=5     xadvance=11    "
              "page=0  chnl=0  letter=\"A\"\n");
    // An AGK line holds only id, x, y, width and height; offsets, advance and letter are left out.
    EXPECT_EQ(fileBytes(agk).toStdString(), "65:2:3:10:12\n");
}

TEST(GoldenFiles, WideValuesTakeMoreRoomThanTheirField)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wide.fnt"));
    ExportRecord record = letterARecord(path);
    // 2.5 prints as 2 and 3.5 as 4, since halves go to the even neighbour, and -12345.6 prints as
    // -12346. Both 123456 and -12346 overrun five columns, yet keep the one space that separates
    // them from the next key.
    record.exportGlyphs = {glyph(65535, 123456, 2.5, 3.5, 0, -12345.6f, 1, 100, QStringLiteral("x"))};
    ASSERT_FALSE(QMBMFontExportText::exportWithAttributes(record, QStringLiteral("fnt")));
    EXPECT_NE(fileBytes(path).indexOf("char id=65535  x=123456 y=2     width=4     height=0     xoffset=-12346 "
                                      "yoffset=1     xadvance=100   page=0  chnl=0  letter=\"x\"\n"),
              -1);
}

} // namespace
} // namespace lk::test
