// The Lua file is executed by the game that loads it, so texts from outside (a font's
// family name, the image name) must stay inside their string literals.

#include "WriterTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lk::test {
namespace {

TEST(LuaWriter, QuotesBackslashesAndLineBreaksInTextsAreEscaped)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("font.lua"));
    ExportRecord record = letterARecord(path);
    record.fontFamilyName = QStringLiteral("Evil\", os.exit(1), \"\\\n1");
    record.imageFileName = QStringLiteral("a\"b.png");
    record.exportGlyphs.push_back(glyph(10, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("\n")));
    ASSERT_FALSE(QMBMFontExportLUA::exportWithAttributes(record, "lua"));
    const QByteArray bytes = fileBytes(path);
    EXPECT_NE(bytes.indexOf("    face              = \"Evil\\\", os.exit(1), \\\"\\\\\\0101\",\n"), -1);
    EXPECT_NE(bytes.indexOf("    file              = \"a\\\"b.png\",\n"), -1);
    EXPECT_NE(bytes.indexOf("page=0,chnl=0,letter=\"\\010\"},\n"), -1);
}

} // namespace
} // namespace lk::test
