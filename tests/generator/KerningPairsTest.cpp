// The export's kerning pairs against their definition: every ordered pair of exported glyph records
// in character order looked up in the kerning table. Records that share a glyph (two characters of
// one glyph, or a character stored twice) are where a shortcut could go wrong: the counter
// counts each pair of records, and a key keeps the entry of the last records.

#include "generator/AtlasTestSupport.h"
#include "generator/GeneratorSettingsSupport.h"

#include "export/ExportRecord.h"
#include "generator/GlyphOrder.h"
#include "platform/Rounding.h"
#include "project/QMIncludedGlyph.h"

#include <gtest/gtest.h>

#include <QVariantList>
#include <limits>
#include <map>
#include <ostream>

namespace lk {
namespace {

struct Pairs {
    qint64 counted = 0;
    std::map<quint32, ExportKerningEntry> entries;
};

// The definition, one look-up per ordered pair of exported records.
Pairs everyOrderedPair(const GlyphGenerator& generator)
{
    Pairs pairs;
    std::vector<GlyphImageView*> exported = glyphsByCharacterCode(generator.glyphArray);
    std::erase_if(exported, [](const GlyphImageView* g) { return !isExported(*g); });
    for (const GlyphImageView* a : exported) {
        for (const GlyphImageView* b : exported) {
            const KerningKey key = kerningKey(a->source.glyph, b->source.glyph);
            const auto found = generator.kerningTable->find(key);
            const int amount = found == generator.kerningTable->end() ? 0 : truncateToInt32(found->second);
            if (amount == 0)
                continue;
            pairs.entries[key] = ExportKerningEntry{a->source.charID, b->source.charID, amount};
            ++pairs.counted;
        }
    }
    return pairs;
}

QString charactersBetween(char16_t first, char16_t last)
{
    QString text;
    for (char16_t unit = first; unit <= last; ++unit)
        text += QChar(unit);
    return text;
}

// Latin, Greek and Cyrillic with the blanks: the characters the font kerns, a thousand of them.
QString kernedScripts()
{
    return charactersBetween(0x20, 0x24F) + charactersBetween(0x370, 0x4FF);
}

// The same characters as stored records, with a few repeated: a character stored twice is two
// records of one glyph.
QVariantList storedRecordsWithRepeats(const Font& font, const QString& text, const QString& repeated)
{
    QVariantList records;
    for (const QString& part : {text, repeated}) {
        for (const QChar c : part) {
            QMIncludedGlyph record;
            record.character = QString(c);
            record.charId = c.unicode();
            record.glyphId = font.glyphIndexForCharacter(c.unicode());
            records.append(QVariant::fromValue(record));
        }
    }
    return records;
}

struct KerningCase {
    const char* name;
    QString fontFile;
    int pointSize;
    bool storedWithRepeats;
};

void PrintTo(const KerningCase& c, std::ostream* os)
{
    *os << c.name;
}

class KerningPairsTest : public ::testing::TestWithParam<KerningCase> {};

TEST_P(KerningPairsTest, AreThoseOfEveryOrderedPairOfRecords)
{
    const KerningCase& c = GetParam();
    const Font font = test::fontFromFile(c.fontFile, c.pointSize);
    ASSERT_FALSE(font.isNull());
    SettingsDictionary settings = test::projectSettings(font);
    settings.setBoolValue(true, QStringLiteral("exportKerningInfo"));
    if (c.storedWithRepeats)
        settings.setValue(QStringLiteral("includedGlyphsArray"),
                          storedRecordsWithRepeats(font, kernedScripts(), QStringLiteral("AVTo. ")));
    else
        settings.setValue(QStringLiteral("includedGlyphs"), kernedScripts());
    GlyphGenerator generator(settings);
    generator.updateGlyphCache();
    generator.generateGlyphs();
    ASSERT_TRUE(generator.kerningTable.has_value());

    const Pairs expected = everyOrderedPair(generator);
    // Otherwise there would be nothing to compare.
    ASSERT_GT(expected.entries.size(), 100u);
    const ExportRecord record = generator.buildExportRecord(QStringLiteral("/tmp/k"), QStringLiteral("/tmp/k.fnt"));
    ASSERT_TRUE(record.kerning.has_value());
    EXPECT_EQ(record.kerningPairs, expected.counted);
    ASSERT_EQ(record.kerning->size(), expected.entries.size());
    for (const auto& [key, entry] : expected.entries) {
        const auto found = record.kerning->find(key);
        ASSERT_NE(found, record.kerning->end()) << kerningKeyString(key).toStdString();
        EXPECT_EQ(found->second.first, entry.first) << kerningKeyString(key).toStdString();
        EXPECT_EQ(found->second.second, entry.second) << kerningKeyString(key).toStdString();
        EXPECT_EQ(found->second.value, entry.value) << kerningKeyString(key).toStdString();
    }
}

// DejaVu Sans gives every character a glyph of its own, space and no-break space included;
// Liberation Sans draws both blanks, and the hyphen and the soft hyphen, with one kerned glyph.
INSTANTIATE_TEST_SUITE_P(Fonts, KerningPairsTest,
                         ::testing::Values(KerningCase{"DejaVuSans64", test::kDejaVuSansFile, 64, false},
                                           KerningCase{"DejaVuSans12", test::kDejaVuSansFile, 12, false},
                                           KerningCase{"DejaVuSansRepeats", test::kDejaVuSansFile, 64, true},
                                           KerningCase{"LiberationSans64", test::kLiberationSansFile, 64, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KerningPairs, SharedGlyphsCountEveryPairAndKeepTheLastCharacters)
{
    const Font font = test::fontFromFile(test::kLiberationSansFile, 64);
    ASSERT_EQ(font.glyphIndexForCharacter(0x20), font.glyphIndexForCharacter(0xA0));
    SettingsDictionary settings = test::projectSettings(font);
    settings.setBoolValue(true, QStringLiteral("exportKerningInfo"));
    settings.setValue(QStringLiteral("includedGlyphs"), QStringLiteral("A \u00A0"));
    GlyphGenerator generator(settings);
    generator.updateGlyphCache();
    generator.generateGlyphs();
    const quint16 a = font.glyphIndexForCharacter('A'), blank = font.glyphIndexForCharacter(0x20);
    // Liberation Sans kerns "A " and " A".
    ASSERT_NE(truncateToInt32(generator.kerningTable->at(kerningKey(a, blank))), 0);
    ASSERT_NE(truncateToInt32(generator.kerningTable->at(kerningKey(blank, a))), 0);

    const ExportRecord record = generator.buildExportRecord(QStringLiteral("/tmp/k"), QStringLiteral("/tmp/k.fnt"));
    const ExportKerningEntry& aBlank = record.kerning->at(kerningKey(a, blank));
    const ExportKerningEntry& blankA = record.kerning->at(kerningKey(blank, a));
    // Each key is counted for both blanks; the entry names the later one, the no-break space.
    EXPECT_EQ(record.kerningPairs, 4);
    EXPECT_EQ(aBlank.first, 'A');
    EXPECT_EQ(aBlank.second, 0xA0);
    EXPECT_EQ(blankA.first, 0xA0);
    EXPECT_EQ(blankA.second, 'A');
}

TEST(KerningPairs, CounterStopsAtTheLargestNumberTheControlFilesHold)
{
    // 46341 records of one glyph kerned with itself make more pairs than an int counts.
    auto generator = test::makeGenerator();
    generator->exportKerningInfo = true;
    generator->kerningTable = KerningTable{{kerningKey(7, 7), -2.0f}};
    constexpr int kRecords = 46341;
    const Image picture(QImage(1, 1, QImage::Format_RGBA8888_Premultiplied));
    for (int i = 0; i < kRecords; ++i) {
        generator->glyphArray.push_back(std::make_unique<GlyphImageView>(quint16(7), quint16('x'), QStringLiteral("x"),
                                                                         generator->currentFont));
        generator->glyphArray.back()->render.image = picture;
    }
    const ExportRecord record = generator->buildExportRecord(QStringLiteral("/tmp/k"), QStringLiteral("/tmp/k.fnt"));
    EXPECT_EQ(record.kerningPairs, std::numeric_limits<int>::max());
    ASSERT_EQ(record.kerning->size(), 1u);
    EXPECT_EQ(record.kerning->at(kerningKey(7, 7)).value, -2);
}

} // namespace
} // namespace lk
