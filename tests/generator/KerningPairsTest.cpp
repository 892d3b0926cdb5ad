// The export's kerning pairs against their definition: every ordered pair of exported characters
// looked up in the kerning table by their glyphs, one entry each. Characters that share a glyph (the
// blanks, the hyphens) and characters stored twice are where a shortcut could go wrong.

#include "generator/AtlasTestSupport.h"
#include "generator/GeneratorSettingsSupport.h"

#include "export/ExportRecord.h"
#include "generator/GlyphOrder.h"
#include "platform/Rounding.h"
#include "project/QMIncludedGlyph.h"

#include <gtest/gtest.h>

#include <QVariantList>
#include <algorithm>
#include <tuple>
#include <ostream>

namespace lk {
namespace {

// The definition, one look-up per ordered pair of exported records, in the order of the glyph
// pairs and then of the characters.
std::vector<ExportKerningEntry> everyOrderedPair(const GlyphGenerator& generator)
{
    std::vector<std::pair<KerningKey, ExportKerningEntry>> pairs;
    std::vector<GlyphImageView*> exported = glyphsByCharacterCode(generator.glyphArray);
    std::erase_if(exported, [](const GlyphImageView* g) { return !isExported(*g); });
    for (const GlyphImageView* a : exported) {
        for (const GlyphImageView* b : exported) {
            const KerningKey key = kerningKey(a->source.glyph, b->source.glyph);
            const auto found = generator.kerningTable->find(key);
            const int amount = found == generator.kerningTable->end() ? 0 : truncateToInt32(found->second);
            if (amount != 0)
                pairs.push_back({key, ExportKerningEntry{a->source.charID, b->source.charID, amount}});
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) {
        return std::tuple(x.first, x.second.first, x.second.second) < std::tuple(y.first, y.second.first, y.second.second);
    });
    std::vector<ExportKerningEntry> entries;
    for (const auto& pair : pairs)
        entries.push_back(pair.second);
    return entries;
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

    const std::vector<ExportKerningEntry> expected = everyOrderedPair(generator);
    // Otherwise there would be nothing to compare.
    ASSERT_GT(expected.size(), 100u);
    const ExportRecord record = generator.buildExportRecord(QStringLiteral("/tmp/k"), QStringLiteral("/tmp/k.fnt"));
    ASSERT_TRUE(record.kerning.has_value());
    ASSERT_EQ(record.kerning->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const ExportKerningEntry& e = expected[i];
        const ExportKerningEntry& written = (*record.kerning)[i];
        EXPECT_TRUE(written == e) << i << ": " << uint(written.first) << " " << uint(written.second) << " "
                                  << written.value << ", expected " << uint(e.first) << " " << uint(e.second) << " "
                                  << e.value;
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

TEST(KerningPairs, CharactersSharingAGlyphEachKeepTheirPairs)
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
    const int aBlank = truncateToInt32(generator.kerningTable->at(kerningKey(a, blank)));
    const int blankA = truncateToInt32(generator.kerningTable->at(kerningKey(blank, a)));
    ASSERT_NE(aBlank, 0);
    ASSERT_NE(blankA, 0);

    const ExportRecord record = generator.buildExportRecord(QStringLiteral("/tmp/k"), QStringLiteral("/tmp/k.fnt"));
    ASSERT_TRUE(record.kerning.has_value());
    std::vector<ExportKerningEntry> expected{{0x20, 'A', blankA}, {0xA0, 'A', blankA}};
    const std::vector<ExportKerningEntry> aFirst{{'A', 0x20, aBlank}, {'A', 0xA0, aBlank}};
    // In the order of the glyph pairs: the blank's pairs first when its glyph comes before A's.
    expected.insert(blank < a ? expected.end() : expected.begin(), aFirst.begin(), aFirst.end());
    EXPECT_EQ(*record.kerning, expected);
}

TEST(KerningPairs, MoreEntriesThanAControlFileMayHoldRefuseTheRun)
{
    // 2049 characters of one glyph kerned with itself make 2049 x 2049 pairs, past 4 Mi: a font
    // that maps thousands of characters to one kerned glyph must not fill the memory.
    auto generator = test::makeGenerator();
    generator->exportKerningInfo = true;
    generator->kerningTable = KerningTable{{kerningKey(7, 7), -2.0f}};
    const Image picture(QImage(1, 1, QImage::Format_RGBA8888_Premultiplied));
    for (char16_t c = 0x4E00; c < 0x4E00 + 2049; ++c) {
        generator->glyphArray.push_back(
            std::make_unique<GlyphImageView>(quint16(7), quint16(c), QString(QChar(c)), generator->currentFont));
        generator->glyphArray.back()->render.image = picture;
    }
    EXPECT_THROW(generator->buildExportRecord(QStringLiteral("/tmp/k"), QStringLiteral("/tmp/k.fnt")),
                 GenerationRefusedError);
}

} // namespace
} // namespace lk
