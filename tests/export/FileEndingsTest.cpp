// How each format ends with no glyphs, with kerning absent and with an empty kerning map:
// the cases where a writer most easily drops or adds a block.

#include "WriterTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lk::test {
namespace {

// Shapes one known letter A record into three edge cases, writes each with the format writers and
// checks how the bytes end and which text stays out. variantRecord turns a Variant into a record;
// the tests hand that record to a writer and read the file back from a temporary folder. The
// record's values (id 65, x 2, y 3, width 10, height 12) therefore recur in the expected endings.
enum class Variant { KerningAbsent, KerningEmpty, NoGlyphs };

ExportRecord variantRecord(Variant variant, const QString& path)
{
    ExportRecord record = letterARecord(path);
    switch (variant) {
    case Variant::KerningAbsent:
        break;
    case Variant::KerningEmpty:
        // emplace() makes the optional hold an empty list, which differs from holding none: the
        // text writer then ends with "kernings count=0", where an absent list gives no kerning
        // line at all.
        record.kerning.emplace();
        break;
    case Variant::NoGlyphs:
        record.exportGlyphs.clear();
        // count is a field of its own that does not follow exportGlyphs, so the two are reset
        // together.
        record.count = 0;
        break;
    }
    return record;
}

struct EndingCase {
    const char* writer;
    Variant variant;
    QByteArray expectedEnd;
    QByteArray absentText; // must not occur anywhere in the file
};

// Block type 4, the size 0x14 = 20 with its low byte first, then one 20-byte record: id 0x41 = 65,
// x 2, y 3, width 10, height 12, xoffset 0, yoffset 5, xadvance 11, and one byte each for page and
// chnl.
const QByteArray letterAChars = QByteArray::fromHex("04 14 00 00 00"
                                                    "41 00 00 00 02 00 03 00 0A 00 0C 00 00 00 05 00 0B 00 00 00");

TEST(FileEndings, EachFormatEndsAsItsVariantRequires)
{
    // There is no agk row for NoGlyphs: that file is empty, and any file would pass an empty
    // ending, so the next test checks its size instead.
    const std::vector<EndingCase> cases = {
        {"text", Variant::KerningAbsent, "chnl=0  letter=\"A\"\n", "kerning"},
        {"text", Variant::KerningEmpty, "chnl=0  letter=\"A\"\nkernings count=0\n", "kerning first"},
        {"text", Variant::NoGlyphs, "page id=0 file=\"hud.png\"\nchars count=0\n", "char id"},
        {"xml", Variant::KerningAbsent, "    </chars>\n</font>\n", "kerning"},
        {"xml", Variant::KerningEmpty, "    </chars>\n    <kernings count=\"0\"/>\n</font>\n", "<kerning "},
        {"xml", Variant::NoGlyphs, "    </pages>\n    <chars count=\"0\"/>\n</font>\n", "<char "},
        {"binary", Variant::KerningAbsent, letterAChars, QByteArray::fromHex("05 00 00 00 00")},
        {"binary", Variant::KerningEmpty, letterAChars + QByteArray::fromHex("05 00 00 00 00"), ""},
        {"binary", Variant::NoGlyphs, QByteArray::fromHex("04 00 00 00 00"), ""},
        {"lua", Variant::KerningAbsent, "letter=\"A\"},\n    }\n\nreturn Font", "Font.kerning"},
        {"lua", Variant::KerningEmpty, "letter=\"A\"},\n    }\n\nFont.kerning =\n    {\n    }\n\nreturn Font", ""},
        {"lua", Variant::NoGlyphs, "Font.chars =\n    {\n    }\n\nreturn Font", "{id="},
        {"agk", Variant::KerningAbsent, "65:2:3:10:12\n", ""},
        {"agk", Variant::KerningEmpty, "65:2:3:10:12\n", ""},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int fileNumber = 0;
    for (const EndingCase& ending : cases) {
        SCOPED_TRACE(std::string(ending.writer) + " variant " + std::to_string(int(ending.variant)));
        const QString path = folder.filePath(QString::number(++fileNumber));
        ASSERT_FALSE(writerNamed(ending.writer).write(variantRecord(ending.variant, path)));
        const QByteArray bytes = fileBytes(path);
        EXPECT_TRUE(bytes.endsWith(ending.expectedEnd)) << bytes.toHex(' ').toStdString();
        if (!ending.absentText.isEmpty()) {
            EXPECT_EQ(bytes.indexOf(ending.absentText), -1) << bytes.toStdString();
        }
    }
}

TEST(FileEndings, TextHeaderIsTheWholeFileWithoutGlyphsAndAgkFileIsEmpty)
{
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("empty.fnt"));
    const QString agk = folder.filePath(QStringLiteral("empty.txt"));
    ASSERT_FALSE(QMBMFontExportText::exportWithAttributes(variantRecord(Variant::NoGlyphs, text), "fnt"));
    ASSERT_FALSE(QMBMFontExportAGK::exportWithAttributes(variantRecord(Variant::NoGlyphs, agk), "txt"));
    // The four lines are info, common, page and "chars count=0".
    EXPECT_EQ(fileBytes(text).count('\n'), 4);
    // Existence is asserted first so that a file never written is not taken for an empty one.
    ASSERT_TRUE(QFile::exists(agk));
    EXPECT_EQ(fileBytes(agk).size(), 0);
}

TEST(FileEndings, LuaCountsKerningPairsOnlyWithAKerningMap)
{
    QTemporaryDir folder;
    const QString absent = folder.filePath(QStringLiteral("absent.lua"));
    const QString present = folder.filePath(QStringLiteral("present.lua"));
    ASSERT_FALSE(QMBMFontExportLUA::exportWithAttributes(variantRecord(Variant::KerningAbsent, absent), "lua"));
    ExportRecord withPairs = variantRecord(Variant::KerningEmpty, present);
    // The same pair four times still counts as 4: entries are counted, not distinct pairs.
    withPairs.kerning->assign(4, ExportKerningEntry{65, 65, -1});
    ASSERT_FALSE(QMBMFontExportLUA::exportWithAttributes(withPairs, "lua"));
    EXPECT_NE(fileBytes(absent).indexOf("    kerningsCounts    = 0,\n"), -1);
    EXPECT_NE(fileBytes(present).indexOf("    kerningsCounts    = 4,\n"), -1);
}

} // namespace
} // namespace lk::test
