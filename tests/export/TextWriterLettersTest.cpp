// The text layout has no escapes, so the letter field is written only where every reader takes it
// as written: a quote or an equals sign would be misread (PixiJS stores both under the empty
// letter) and a line break would end the line. Such glyphs are named by their id alone.

#include "WriterTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lk::test {
namespace {

struct LetterCase {
    const char* name;
    QString letter;
    QByteArray lineEnd; // how the glyph's line ends
};

TEST(TextWriterLetters, AreWrittenOnlyWhereReadersTakeThemAsWritten)
{
    const std::vector<LetterCase> cases = {
        {"doubleQuote", QStringLiteral("\""), "chnl=0\n"},
        {"equalsSign", QStringLiteral("="), "chnl=0\n"},
        {"lineFeed", QStringLiteral("\n"), "chnl=0\n"},
        {"lineSeparator", QStringLiteral("\u2028"), "chnl=0\n"},
        {"singleQuote", QStringLiteral("'"), "chnl=0  letter=\"'\"\n"},
        {"backslash", QStringLiteral("\\"), "chnl=0  letter=\"\\\"\n"},
        {"letterWithMark", QStringLiteral("e\u0301"), "chnl=0  letter=\"e\xCC\x81\"\n"},
        {"space", QStringLiteral("space"), "chnl=0  letter=\"space\"\n"},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const LetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromUtf8(c.name) + QStringLiteral(".fnt"));
        ExportRecord record = letterARecord(path);
        record.exportGlyphs.front().letter = c.letter;
        ASSERT_FALSE(QMBMFontExportText::exportWithAttributes(record, QStringLiteral("fnt")));
        const QByteArray text = fileBytes(path);
        const qsizetype line = text.indexOf("char id=65");
        ASSERT_GE(line, 0);
        EXPECT_EQ(text.mid(line, text.indexOf('\n', line) + 1 - line).right(c.lineEnd.size()), c.lineEnd);
        EXPECT_EQ(text.count('\n'), 5) << "a letter broke its line";
    }
}

} // namespace
} // namespace lk::test
