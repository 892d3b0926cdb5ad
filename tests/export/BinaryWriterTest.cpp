// Byte layout of the binary control file: header, the fixed blocks of a known font, the
// numeric conversion of every 2-byte field, kerning records and the 8-bit names.

#include "ExportTestSupport.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace lk::test {
namespace {

QByteArray writeBinary(ExportRecord record, const char magic[3], quint8 version)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("font.fnt"));
    record.controlFileName = path;
    EXPECT_FALSE(QMBMFontExportBinary::exportWithAttributes(record, magic, version, QStringLiteral("fnt")));
    return fileBytes(path);
}

std::string hex(const QByteArray& bytes) { return bytes.toHex(' ').toUpper().toStdString(); }

const QByteArray arialInfoBlock =
    QByteArray::fromHex("01 14 00 00 00 20 00 03 00 64 00 01 01 01 01 01 02 02 00 41 72 69 61 6C 00");
const QByteArray arialCommonBlock = QByteArray::fromHex("02 0F 00 00 00 25 00 1D 00 00 01 80 00 01 00 80 00 00 00 00");
const QByteArray hudPageBlock = QByteArray::fromHex("03 08 00 00 00") + QByteArray("hud.png", 8);

TEST(BinaryWriter, KnownFontGivesTheDocumentedHeaderInfoCommonAndPageBlocks)
{
    const QByteArray bmf = writeBinary(letterARecord(QString()), "BMF", 3);
    EXPECT_EQ(hex(bmf.left(4)), "42 4D 46 03");
    EXPECT_EQ(hex(bmf.mid(4, arialInfoBlock.size())), hex(arialInfoBlock));
    EXPECT_EQ(hex(bmf.mid(29, arialCommonBlock.size())), hex(arialCommonBlock));
    EXPECT_EQ(hex(bmf.mid(49, hudPageBlock.size())), hex(hudPageBlock));
    EXPECT_EQ(bmf.size(), 49 + hudPageBlock.size() + 5 + 20);

    // The SpriteKit-style control file differs in its first four bytes only.
    const QByteArray qmb = writeBinary(letterARecord(QString()), "QMB", 1);
    EXPECT_EQ(hex(qmb.left(4)), "51 4D 42 01");
    EXPECT_EQ(qmb.mid(4), bmf.mid(4));
}

struct FieldCase {
    const char* what;
    std::function<void(ExportGlyphEntry&)> set;
    int offset; // in the 20-byte char record
    QByteArray expected;
};

TEST(BinaryWriter, CharFieldsAreTruncatedSinglePrecisionValuesWrappedToTheirWidth)
{
    const std::vector<FieldCase> cases = {
        {"x 10.9 truncates", [](ExportGlyphEntry& g) { g.x = 10.9; }, 4, QByteArray::fromHex("0A 00")},
        {"y 70000 wraps", [](ExportGlyphEntry& g) { g.y = 70000; }, 6, QByteArray::fromHex("70 11")},
        {"xoffset -2.7 truncates toward zero", [](ExportGlyphEntry& g) { g.xoffset = -2.7; }, 12,
         QByteArray::fromHex("FE FF")},
        {"xoffset -0.4 is zero", [](ExportGlyphEntry& g) { g.xoffset = -0.4; }, 12, QByteArray::fromHex("00 00")},
        // 16777217 has no single-precision form and reads as 16777216 = 0x1000000.
        {"width is read in single precision", [](ExportGlyphEntry& g) { g.width = 16777217; }, 8,
         QByteArray::fromHex("00 00")},
        {"height 65535.9 keeps all bits", [](ExportGlyphEntry& g) { g.height = 65535.9; }, 10,
         QByteArray::fromHex("FF FF")},
        {"yoffset beyond 32 bits saturates", [](ExportGlyphEntry& g) { g.yoffset = 1e10f; }, 14,
         QByteArray::fromHex("FF FF")},
        {"xadvance below 32 bits saturates", [](ExportGlyphEntry& g) { g.xadvance = -1e10f; }, 16,
         QByteArray::fromHex("00 00")},
        {"id keeps its full value", [](ExportGlyphEntry& g) { g.charId = 0xFFFF; }, 0,
         QByteArray::fromHex("FF FF 00 00")},
        {"chnl is always 0", [](ExportGlyphEntry& g) { g.chnl = 15; }, 19, QByteArray::fromHex("00")},
    };
    for (const FieldCase& field : cases) {
        SCOPED_TRACE(field.what);
        ExportRecord record = letterARecord(QString());
        field.set(record.exportGlyphs.front());
        const QByteArray bytes = writeBinary(record, "BMF", 3);
        const QByteArray charRecord = bytes.right(20);
        EXPECT_EQ(hex(charRecord.mid(field.offset, field.expected.size())), hex(field.expected));
    }
}

TEST(BinaryWriter, KerningRecordsFollowTheMapOrderWithTruncatedAmounts)
{
    ExportRecord record = letterARecord(QString());
    record.kerning.emplace();
    (*record.kerning)[kerningKey(36, 57)] = ExportKerningEntry{65, 86, -1};
    (*record.kerning)[kerningKey(3, 36)] = ExportKerningEntry{32, 65, 300};
    record.kerningPairs = 7; // not part of this layout
    const QByteArray bytes = writeBinary(record, "BMF", 3);
    EXPECT_EQ(hex(bytes.right(25)), "05 14 00 00 00 "
                                    "20 00 00 00 41 00 00 00 2C 01 "
                                    "41 00 00 00 56 00 00 00 FF FF");
}

TEST(BinaryWriter, NamesAreZeroTerminatedLatin1WithOtherCharactersReplaced)
{
    ExportRecord record = letterARecord(QString());
    record.fontFamilyName = QString::fromUtf8("Caf\u00e9 \u2603\U0001F600") + QChar(0) + QStringLiteral("x");
    record.originalFileName = QString::fromUtf8("/out/h\u00fcd\u4e2d");
    const QByteArray bytes = writeBinary(record, "BMF", 3);

    // Info: 14 fixed bytes, then one '?' per character Latin-1 lacks (the snowman, the emoji
    // and the zero character that would end the name early), and the closing zero.
    EXPECT_EQ(hex(bytes.mid(4, 5)), "01 18 00 00 00");
    EXPECT_EQ(hex(bytes.mid(4 + 5 + 14, 11)), "43 61 66 E9 20 3F 3F 3F 78 00 02");
    // Page: "h\xFCd?.png" and its zero.
    const int page = 4 + 5 + 24 + 20;
    EXPECT_EQ(hex(bytes.mid(page, 5 + 9 + 1)), "03 09 00 00 00 68 FC 64 3F 2E 70 6E 67 00 04");
}

} // namespace
} // namespace lk::test
