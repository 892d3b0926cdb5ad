// Characters beyond U+FFFF through every export type: each control file states the code point
// (the binary layouts in their 32-bit fields, the SpriteKit-style one naming the glyph pictures
// by it), and the AGK list, read into 16-bit codes, leaves them out with one warning line.

#include "cli/ExportEndToEndSupport.h"
#include "cli/FixtureFontSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lk {
namespace {

const QString kProject = test::endToEndFixture(QStringLiteral("kerned-astral.LetterkilnProject"));

quint32 u32At(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// The ids of the binary chars block (type 4), whatever the magic.
QList<quint32> binaryCharIds(const QByteArray& bytes)
{
    QList<quint32> ids;
    for (qsizetype at = 4; at + 5 <= bytes.size();) {
        const int type = quint8(bytes.at(at));
        const qsizetype size = u32At(bytes, at + 1);
        if (type == 4) {
            for (qsizetype record = at + 5; record + 20 <= at + 5 + size; record += 20)
                ids.append(u32At(bytes, record));
        }
        at += 5 + size;
    }
    return ids;
}

struct CodePointCase {
    const char* token;
    const char* extension;
    QList<QByteArray> controlHas;
    QByteArray warning; // the whole standard output after the heading
};

TEST(CodePointFormats, everyLayoutStatesTheCodePointOrLeavesItOutWithOneLine)
{
    test::FixtureFonts fonts;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const CodePointCase cases[] = {
        {"PlainText-fnt", "fnt", {"char id=128512 ", "letter=\"\xF0\x9F\x98\x80\"", "char id=134071 ",
                                  "kerning first=65 second=128512 amount=-3"}, ""},
        {"XML-xml", "xml", {"id=\"128512\"", "letter=\"\xF0\x9F\x98\x80\"", "first=\"128512\" second=\"134071\""}, ""},
        {"LUA-lua", "lua", {"{id=128512,", "letter=\"\xF0\x9F\x98\x80\"", "{first=65, second=128512,"}, ""},
        {"AGK-txt", "txt", {"32:", "65:"},
         "WARNING: 2 characters above U+FFFF left out of the AGK file: its layout holds 16-bit character codes\n"},
    };
    for (const CodePointCase& c : cases) {
        SCOPED_TRACE(c.token);
        const QString base = folder.filePath(QString::fromUtf8(c.token));
        const test::FullResult result = test::runLetterkilnFully(
            {kProject, base, QStringLiteral("-fo"), QString::fromUtf8(c.token)}, folder.path(), std::nullopt,
            fonts.environment());
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.standardOutput, test::heading() + c.warning);
        const QByteArray control = test::readBytes(base + QLatin1Char('.') + QLatin1String(c.extension));
        for (const QByteArray& fragment : c.controlHas)
            EXPECT_TRUE(control.contains(fragment)) << fragment.toStdString() << " in\n" << control.toStdString();
        if (QByteArray(c.token) == "AGK-txt") {
            EXPECT_EQ(control.count('\n'), 2) << control.toStdString();
        }
    }

    // Both binary layouts hold the code points whole; the SpriteKit-style pictures are named by them.
    for (const char* token : {"Binary-fnt", "SKRetina-skf"}) {
        SCOPED_TRACE(token);
        const QString base = folder.filePath(QString::fromUtf8(token));
        const test::FullResult result = test::runLetterkilnFully(
            {kProject, base, QStringLiteral("-fo"), QString::fromUtf8(token)}, folder.path(), std::nullopt,
            fonts.environment());
        EXPECT_EQ(result.standardOutput, test::heading());
        const bool spriteKit = QByteArray(token) == "SKRetina-skf";
        const QByteArray control = test::readBytes(base + (spriteKit ? QStringLiteral("@2x.skf") : QStringLiteral(".fnt")));
        EXPECT_EQ(binaryCharIds(control), (QList<quint32>{0x20, 0x41, 0x1F600, 0x20BB7}));
        if (spriteKit) {
            EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral(".atlas/128512@2x.png")));
            EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral(".atlas/134071@2x.png")));
        }
    }
}

} // namespace
} // namespace lk
