// The kern table reader: both header probes on synthetic tables, bounded reading of
// damaged ones, the real tables of the fixture fonts, and the generator's scaled amounts.

#include "generator/AtlasTestSupport.h"

#include "generator/KerningTable.h"
#include "platform/FontService.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

namespace lk {
namespace {

void appendUInt16(QByteArray& bytes, quint16 value)
{
    bytes.append(char(value >> 8));
    bytes.append(char(value & 0xFF));
}

void appendPairs(QByteArray& bytes, std::initializer_list<KerningPair> pairs)
{
    for (const KerningPair& p : pairs) {
        appendUInt16(bytes, p.left);
        appendUInt16(bytes, p.right);
        appendUInt16(bytes, quint16(p.value));
    }
}

// An OpenType-layout table: version 0, one subtable whose format sits at byte 8 and coverage
// flags at byte 9, pair count at 10, search fields, pair records from byte 18.
QByteArray openTypeTable(quint8 coverage, quint16 count, std::initializer_list<KerningPair> pairs)
{
    QByteArray t;
    appendUInt16(t, 0); // version
    appendUInt16(t, 1); // subtables
    appendUInt16(t, 0); // subtable version
    appendUInt16(t, quint16(14 + 6 * pairs.size()));
    t.append(char(0)); // format 0
    t.append(char(coverage));
    appendUInt16(t, count);
    appendUInt16(t, count ? 6 : 0); // search range: its low byte is never 1 to 4
    appendUInt16(t, 0);
    appendUInt16(t, 0);
    appendPairs(t, pairs);
    return t;
}

// An Apple-style table: the kind at byte 13 and flags at byte 12; the count and the records
// follow at 14 and 22, or at 16 and 24 with the 0x20 flag.
QByteArray appleTable(quint8 flags, quint8 kind, quint16 count, std::initializer_list<KerningPair> pairs)
{
    QByteArray t(12, '\0');
    t[3] = 1; // version 1.0
    t.append(char(flags));
    t.append(char(kind));
    if (flags & 0x20)
        appendUInt16(t, 0xEEEE); // two bytes before the count, not read
    appendUInt16(t, count);
    t.append(QByteArray(6, char(0x11))); // search fields
    appendPairs(t, pairs);
    return t;
}

struct ParseCase {
    const char* name;
    QByteArray table;
    bool recognised;
    int kind;
    std::vector<KerningPair> pairs;
    bool probeHasKerning;
};

bool samePairs(const std::vector<KerningPair>& a, const std::vector<KerningPair>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const KerningPair& x, const KerningPair& y) {
        return x.left == y.left && x.right == y.right && x.value == y.value;
    });
}

// A table of `size` zero bytes with some bytes set.
QByteArray bytesAt(qsizetype size, std::initializer_list<std::pair<qsizetype, quint8>> set)
{
    QByteArray t(size, '\0');
    for (const auto& [at, value] : set)
        t[at] = char(value);
    return t;
}

TEST(KerningTable, ParsesBothHeaderLayoutsAndStopsAtTheEnd)
{
    const KerningPair av{36, 57, -100}, ta{55, 36, 40}, high{40000, 65535, -7};
    QByteArray overlong = openTypeTable(1, 10, {av, ta});
    overlong.append("\x01\x02\x03", 3); // a part record after the two whole ones

    // Second probe with the 0x20 flag at byte 8: a decoy count at 10, the real one (512, more
    // than there are) at 12, records from 20. Byte 13 is 0, so the first probe passes.
    QByteArray shiftedSecond = bytesAt(20, {{8, 0x20}, {9, 1}, {10, 0x77}, {11, 0x77}, {12, 0x02}});
    appendPairs(shiftedSecond, {av, ta});
    // Byte 13 names kind 2 but the table ends before the first probe's count: that probe does
    // not recognise it, and the second one finds kind 1 at byte 9.
    const QByteArray firstProbeCut = bytesAt(14, {{9, 1}, {13, 2}});

    const ParseCase cases[] = {
        {"horizontal pairs", openTypeTable(1, 3, {av, ta, high}), true, 1, {av, ta, high}, true},
        {"no pairs", openTypeTable(1, 0, {}), true, 1, {}, true},
        {"coverage 2", openTypeTable(2, 1, {av}), true, 2, {}, false},
        {"coverage 3", openTypeTable(3, 1, {av}), true, 3, {}, false},
        {"coverage 4", openTypeTable(4, 1, {av}), true, 4, {}, false},
        {"coverage 5", openTypeTable(5, 1, {av}), false, 0, {}, false},
        {"coverage 0", openTypeTable(0, 1, {av}), false, 0, {}, false},
        {"count past the end", overlong, true, 1, {av, ta}, true},
        {"duplicate pairs kept in order", openTypeTable(1, 2, {av, {36, 57, 5}}), true, 1, {av, {36, 57, 5}}, true},
        {"apple layout", appleTable(0, 1, 2, {ta, av}), true, 1, {ta, av}, true},
        {"apple layout, flag 0x20", appleTable(0x20, 1, 1, {ta}), true, 1, {ta}, true},
        {"apple layout, kind 2", appleTable(0, 2, 1, {av}), true, 2, {}, false},
        {"second probe, flag 0x20", shiftedSecond, true, 1, {av, ta}, true},
        {"first probe cut short", firstProbeCut, true, 1, {}, false},
        {"empty", QByteArray(), false, 0, {}, false},
        {"cut before byte 9", openTypeTable(1, 1, {av}).left(9), false, 0, {}, false},
        {"cut inside the count", openTypeTable(1, 1, {av}).left(11), false, 0, {}, true},
        {"cut before the records", openTypeTable(1, 1, {av}).left(18), true, 1, {}, true},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedKernTable parsed = parseKernTable(c.table);
        EXPECT_EQ(parsed.recognised, c.recognised);
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_TRUE(samePairs(parsed.pairs, c.pairs)) << parsed.pairs.size() << " pairs";
        EXPECT_EQ(kernTableProbeHasKerning(c.table), c.probeHasKerning);
    }
}

TEST(KerningTable, KeysAreTwoFiveDigitGlyphNumbers)
{
    EXPECT_EQ(kerningKeyString(kerningKey(36, 57)), "0003600057");
    EXPECT_EQ(kerningKeyString(kerningKey(0, 0)), "0000000000");
    EXPECT_EQ(kerningKeyString(kerningKey(40000, 65535)), "4000065535");
}

TEST(KerningTable, ScaleIsRoundedToSinglePrecisionBeforeTheProduct)
{
    struct Case {
        double pointSize;
        int unitsPerEm;
        qint16 value;
        float expected;
    };
    const Case cases[] = {
        {24, 2048, -100, -1.171875f},
        {24, 2048, 40, 0.46875f},
        {24, 2048, 43, 0.50390625f},
        // 7/1000 rounds to 0.007000000216 in single precision first, so the amount is not the
        // single-precision value of -2.1 (-2.0999999046).
        {7, 1000, -300, -2.1000001430511475f},
    };
    for (const Case& c : cases) {
        const float amount = kerningScaleFactor(c.pointSize, c.unitsPerEm) * float(c.value);
        EXPECT_EQ(amount, c.expected) << c.pointSize << " points, " << c.unitsPerEm << " units, value " << c.value;
    }
}

struct RealFontCase {
    QString path;
    size_t pairCount;
    char16_t left, right;
    qint16 value;
};

TEST(KerningTable, FixtureFontsCarryHorizontalPairLists)
{
    const RealFontCase cases[] = {
        {QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 2727, u'A', u'V', -131},
        {QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"), 907, u'A', u'V', -152},
    };
    for (const RealFontCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Font font = FontService::fontsFromFile(c.path, 24).value(0);
        const auto kern = font.tableData("kern");
        ASSERT_TRUE(kern.has_value());
        EXPECT_TRUE(kernTableProbeHasKerning(*kern));
        const ParsedKernTable parsed = parseKernTable(*kern);
        EXPECT_EQ(parsed.kind, 1);
        EXPECT_EQ(parsed.pairs.size(), c.pairCount);
        const quint16 left = font.glyphIndexForCharacter(c.left), right = font.glyphIndexForCharacter(c.right);
        const auto found = std::find_if(parsed.pairs.begin(), parsed.pairs.end(),
                                        [&](const KerningPair& p) { return p.left == left && p.right == right; });
        ASSERT_NE(found, parsed.pairs.end());
        EXPECT_EQ(found->value, c.value);
    }
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Offset of the table directory entry for a tag in an sfnt file, or -1.
qsizetype directoryEntry(const QByteArray& font, const char tag[4])
{
    const int count = (quint8(font.at(4)) << 8) | quint8(font.at(5));
    for (int i = 0; i < count; ++i) {
        if (font.mid(12 + 16 * i, 4) == QByteArray(tag, 4))
            return 12 + 16 * i;
    }
    return -1;
}

// Where DejaVu Sans keeps its kern table, read from the table directory.
struct KernLocation {
    QByteArray font;
    qsizetype entry = -1; // the directory entry
    qsizetype table = -1; // the table itself
};

KernLocation dejaVuKern()
{
    KernLocation k;
    k.font = readFile(test::dejaVuSansPath());
    k.entry = directoryEntry(k.font, "kern");
    if (k.entry >= 0)
        k.table = (quint8(k.font[k.entry + 8]) << 24) | (quint8(k.font[k.entry + 9]) << 16)
            | (quint8(k.font[k.entry + 10]) << 8) | quint8(k.font[k.entry + 11]);
    return k;
}

TEST(KerningTable, GeneratorStoresScaledAmountsForItsFont)
{
    auto generator = test::makeGenerator(test::minimalProject(24));
    generator->currentFont = test::dejaVuSans(24);
    generator->loadKerningTable();
    EXPECT_TRUE(generator->kerningAvailable);
    ASSERT_TRUE(generator->kerningTable.has_value());
    EXPECT_EQ(generator->kerningTable->size(), size_t(2727));
    const quint16 a = generator->currentFont.glyphIndexForCharacter(u'A');
    const quint16 v = generator->currentFont.glyphIndexForCharacter(u'V');
    const float scale = kerningScaleFactor(24, 2048);
    EXPECT_EQ(generator->kerningTable->at(kerningKey(a, v)), scale * -131.0f);

    // The second record rewritten to the first record's pair (16, 36) with 77: the later one wins.
    KernLocation k = dejaVuKern();
    ASSERT_GE(k.table, 0);
    const qsizetype second = k.table + 18 + 6;
    k.font.replace(second, 6, QByteArray("\x00\x10\x00\x24\x00\x4D", 6));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("duplicate.ttf"));
    ASSERT_TRUE(writeFile(path, k.font));
    generator->currentFont = FontService::fontsFromFile(path, 24).value(0);
    generator->loadKerningTable();
    ASSERT_TRUE(generator->kerningTable.has_value());
    EXPECT_EQ(generator->kerningTable->size(), size_t(2726));
    EXPECT_EQ(generator->kerningTable->at(kerningKey(16, 36)), scale * 77.0f);
}

TEST(KerningTable, GeneratorWithoutUsablePairs)
{
    // Copies of DejaVu Sans with the kern table hidden, or its first subtable's coverage changed.
    const KernLocation k = dejaVuKern();
    ASSERT_GE(k.table, 0);

    struct Case {
        const char* name;
        qsizetype at;
        char value;
        bool tablePresent;
    };
    const Case cases[] = {
        {"no kern table", k.entry, 'z', false},
        {"coverage 3: recognised, not a pair list", k.table + 9, 3, true},
        {"coverage 5: not recognised", k.table + 9, 5, false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto generator = test::makeGenerator(test::minimalProject(24));
    int fileNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = k.font;
        bytes[c.at] = c.value;
        const QString path = dir.filePath(QStringLiteral("altered%1.ttf").arg(++fileNumber));
        ASSERT_TRUE(writeFile(path, bytes));
        const Font altered = FontService::fontsFromFile(path, 24).value(0);
        ASSERT_FALSE(altered.isNull());

        // A table loaded for an earlier font does not survive the reload.
        generator->currentFont = test::dejaVuSans(24);
        generator->loadKerningTable();
        ASSERT_TRUE(generator->kerningAvailable);
        generator->currentFont = altered;
        generator->loadKerningTable();
        EXPECT_FALSE(generator->kerningAvailable);
        EXPECT_EQ(generator->kerningTable.has_value(), c.tablePresent);
        if (generator->kerningTable) {
            EXPECT_TRUE(generator->kerningTable->empty());
        }
    }
}

} // namespace
} // namespace lk
