// Byte layout of the binary control file: header, the fixed blocks of a known font, the
// numeric conversion of every 2-byte field, kerning records, the info flags and the UTF-8 names.

#include "WriterTestSupport.h"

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
    QByteArray::fromHex("01 14 00 00 00 20 00 C0 00 64 00 01 01 01 01 01 02 02 00 41 72 69 61 6C 00");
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

TEST(BinaryWriter, KerningRecordsFollowTheRecordsOrderWithTruncatedAmounts)
{
    ExportRecord record = letterARecord(QString());
    record.kerning = {ExportKerningEntry{32, 65, 300}, ExportKerningEntry{65, 86, -1}};
    const QByteArray bytes = writeBinary(record, "BMF", 3);
    EXPECT_EQ(hex(bytes.right(25)), "05 14 00 00 00 "
                                    "20 00 00 00 41 00 00 00 2C 01 "
                                    "41 00 00 00 56 00 00 00 FF FF");
}

TEST(BinaryWriter, InfoFlagsAreNumberedFromTheHighBitAsReadersReadThem)
{
    // Smooth 0x80 and unicode 0x40 always; italic 0x20 and bold 0x10 as the font is.
    const struct {
        bool italic, bold;
        const char* flags;
    } cases[] = {{false, false, "C0"}, {true, false, "E0"}, {false, true, "D0"}, {true, true, "F0"}};
    for (const auto& c : cases) {
        ExportRecord record = letterARecord(QString());
        record.isItalic = c.italic;
        record.isBold = c.bold;
        EXPECT_EQ(hex(writeBinary(record, "BMF", 3).mid(4 + 5 + 2, 1)), c.flags) << c.italic << c.bold;
    }
}

TEST(BinaryWriter, NamesAreZeroTerminatedUtf8)
{
    ExportRecord record = letterARecord(QString());
    record.fontFamilyName = QString::fromUtf8("Caf\u00e9 \U0001F600") + QChar(0) + QStringLiteral("x");
    record.originalFileName = QString::fromUtf8("/out/h\u00fcd\u20ac");
    const QByteArray bytes = writeBinary(record, "BMF", 3);

    // Info: 14 fixed bytes, then the name's UTF-8 bytes (a zero character, which would end
    // the name early, as '?') and the closing zero; the block size counts them all.
    const QByteArray face = QByteArray("Caf\xC3\xA9 \xF0\x9F\x98\x80?x") + QByteArray(1, '\0');
    EXPECT_EQ(hex(bytes.mid(4, 5)), hex(QByteArray::fromHex("01") + QByteArray(1, char(14 + face.size()))
                                        + QByteArray::fromHex("00 00 00")));
    EXPECT_EQ(hex(bytes.mid(4 + 5 + 14, face.size())), hex(face));
    // Page: the base name's UTF-8 bytes, ".png" and the zero.
    const QByteArray page = QByteArray("h\xC3\xBC" "d\xE2\x82\xAC.png") + QByteArray(1, '\0');
    const qsizetype pageBlock = 4 + 5 + 14 + face.size() + 20;
    EXPECT_EQ(hex(bytes.mid(pageBlock, 5 + page.size())),
              hex(QByteArray::fromHex("03") + QByteArray(1, char(page.size())) + QByteArray::fromHex("00 00 00") + page));
}

} // namespace
} // namespace lk::test
