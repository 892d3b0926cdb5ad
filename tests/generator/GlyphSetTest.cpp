// The generator's glyph set: records made from text, stored records, duplicates, and the
// resolution of a record to a glyph with and without substitution.

#include "GeneratorSettingsSupport.h"

#include "generator/GlyphGenerator.h"
#include "generator/GlyphSet.h"

#include <QVariantList>
#include <gtest/gtest.h>

namespace lk {
namespace {

using test::fontFromFile;
using test::projectSettings;

// No glyph index is listed: the test asks the font for it by charId, so the cases hold no numbers
// that belong to one font.
struct ExpectedRecord {
    QString character;
    char32_t charId;
};

struct TextCase {
    const char* name;
    QString text;
    // In the order the generator must give them, since the test compares index by index.
    std::vector<ExpectedRecord> records;
};

// The table is built on the first call, so the instantiation below does not depend on the order in
// which globals are initialised.
const std::vector<TextCase>& textCases()
{
    // Repeats go by charId, not by text. In repeatAfterAMarkDropped the last e has other text than
    // the first record but the same charId 'e', so two records are left of three.
    static const std::vector<TextCase> cases = {
        // A character given twice is one glyph, also when it first came with a mark.
        {"repeatsDropped", QStringLiteral("aab"), {{"a", 'a'}, {"b", 'b'}}},
        {"repeatAfterAMarkDropped", QStringLiteral("e\u0301e"), {{QStringLiteral("e\u0301"), 'e'}, {QStringLiteral("\u0301"), 0x0301}}},
        // A letter with a combining mark: first both units, then the mark alone.
        {"combiningMark", QStringLiteral("e\u0301x"),
         {{QStringLiteral("e\u0301"), 'e'}, {QStringLiteral("\u0301"), 0x0301}, {"x", 'x'}}},
        // Outside the basic plane: one record per character, with its code point.
        {"beyondTheBasicPlane", QStringLiteral("A\U0001F600\U00020BB7"),
         {{"A", 'A'}, {QStringLiteral("\U0001F600"), 0x1F600}, {QStringLiteral("\U00020BB7"), 0x20BB7}}},
        // An emoji with a skin tone: the whole sequence, then the modifier alone.
        {"emojiWithModifier", QStringLiteral("\U0001F44D\U0001F3FD"),
         {{QStringLiteral("\U0001F44D\U0001F3FD"), 0x1F44D}, {QStringLiteral("\U0001F3FD"), 0x1F3FD}}},
        {"lineBreakPair", QStringLiteral("\r\n"), {{"\r\n", '\r'}, {"\n", '\n'}}},
        {"empty", QString(), {}},
    };
    return cases;
}

class GlyphSetFromText : public ::testing::TestWithParam<TextCase> {};

// The constructor alone turns the text into records; no other call on the generator is needed
// before they are read.
TEST_P(GlyphSetFromText, makesOneRecordPerCharacter)
{
    const Font font = fontFromFile(test::kDejaVuSansFile, 32);
    SettingsDictionary settings = projectSettings(font);
    settings.setValue(QStringLiteral("includedGlyphs"), GetParam().text);
    const GlyphGenerator generator(settings);

    const std::vector<ExpectedRecord>& expected = GetParam().records;
    // Stops the test on a wrong count, since the loop would otherwise index past the end of a
    // shorter array. For the empty text both sizes are 0 and the loop does not run.
    ASSERT_EQ(generator.includedGlyphsArray.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const QMIncludedGlyph& record = generator.includedGlyphsArray[i];
        EXPECT_EQ(record.character, expected[i].character) << i;
        EXPECT_EQ(record.charId, expected[i].charId) << i;
        EXPECT_EQ(record.glyphId, font.glyphIndexForCharacter(expected[i].charId)) << i;
        EXPECT_EQ(record.font.family, QStringLiteral("DejaVu Sans")) << i;
    }
}

// The test names come from the name field, so googletest needs each to be unique and made of
// letters, digits or underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(, GlyphSetFromText, ::testing::ValuesIn(textCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphSet, aCharacterBeyondTheBasicPlaneResolvesToItsGlyph)
{
    const Font font = fontFromFile(test::kDejaVuSansFile, 32);
    SettingsDictionary settings = projectSettings(font);
    settings.setValue(QStringLiteral("includedGlyphs"), QStringLiteral("\U0001F600"));
    GlyphGenerator generator(settings);
    // The text is two UTF-16 units long, so a split by unit would give two records here.
    ASSERT_EQ(generator.includedGlyphsArray.size(), 1u);
    const GlyphGenerator::ResolvedGlyph resolved = generator.resolveIncludedGlyph(generator.includedGlyphsArray[0]);
    // Needed beside the next check, which would also pass if both indices were 0, the index of a
    // missing glyph.
    EXPECT_NE(resolved.glyph, 0) << "DejaVu Sans draws U+1F600";
    EXPECT_EQ(resolved.glyph, generator.includedGlyphsArray[0].glyphId);
    EXPECT_FALSE(resolved.substitute);
}

// A text with half a character is refused before anything is built; the line says where.
TEST(GlyphSet, aLoneSurrogateInTheTextIsRefusedWithItsPosition)
{
    // A high half before an ordinary letter, a low half with no high half before it, and a high
    // half at the end of the text. Positions count characters from 1, not UTF-16 units: the emoji
    // takes two units, yet the half after it is at character 2.
    const struct {
        QString text;
        const char* named;
    } cases[] = {
        {QStringLiteral("ab") + QChar(0xD83D) + QStringLiteral("c"), "U+D83D at character 3"},
        {QStringLiteral("\U0001F600") + QChar(0xDE00), "U+DE00 at character 2"},
        {QString(QChar(0xDBFF)), "U+DBFF at character 1"},
    };
    for (const auto& c : cases) {
        SettingsDictionary settings = projectSettings(fontFromFile(test::kDejaVuSansFile, 32));
        settings.setValue(QStringLiteral("includedGlyphs"), c.text);
        try {
            GlyphGenerator generator(settings);
            // Reached only when the constructor accepted the text. An exception of another type is
            // not caught here and fails the test as well.
            ADD_FAILURE() << "not refused: " << c.named;
        } catch (const GenerationRefusedError& refusal) {
            // Looks for the code and position only, so the rest of the message can be reworded
            // freely.
            EXPECT_NE(std::string(refusal.what()).find(c.named), std::string::npos) << refusal.what();
        }
    }
}

// Files of older versions hold a character beyond U+FFFF as two records, one per UTF-16 half;
// read through the archive, the first stands for the character and the second is skipped.
TEST(GlyphSet, storedHalvesOfAnOlderFileGiveTheOneCharacter)
{
    const Font font = fontFromFile(test::kDejaVuSansFile, 32);
    SettingsDictionary settings = projectSettings(font);
    const QMIncludedGlyph high{QStringLiteral("\U0001F600"), 0x1F600, 0, QMFont()};
    const QMIncludedGlyph low{QString(QChar(0xDE00)), 0xDE00, 0, QMFont()};
    settings.setValue(QStringLiteral("includedGlyphsArray"), QVariantList{QVariant::fromValue(high), QVariant::fromValue(low)});
    const GlyphGenerator generator(settings);
    EXPECT_EQ(generator.includedGlyphsArray, (std::vector<QMIncludedGlyph>{high}));
    // The function skips the half by itself too, without a generator: low goes as half of a pair,
    // and the second high as a repeat.
    EXPECT_EQ(removeDuplicateGlyphsFrom({high, low, high}), (std::vector<QMIncludedGlyph>{high}));
}

TEST(GlyphSet, storedRecordsKeepTheirFieldsWithoutRepeatsAndTheTextIsIgnored)
{
    const Font font = fontFromFile(test::kDejaVuSansFile, 32);
    SettingsDictionary settings = projectSettings(font);
    // Shares no character with the stored records, so a generator that read the text as well would
    // show it in the result.
    settings.setValue(QStringLiteral("includedGlyphs"), QStringLiteral("xyz"));
    // The family is not the project font's, so the comparison fails if the generator fills the
    // record in again from the project font.
    const QMIncludedGlyph first{QStringLiteral("a"), 'a', 7, QMFont(QStringLiteral("Elsewhere"))};
    // Dropped although its text, glyph and font all differ from the first record's: the charId 'a'
    // is already taken.
    const QMIncludedGlyph second{QStringLiteral("a\u0301"), 'a', 9, QMFont(QStringLiteral("DejaVu Sans"))};
    const QMIncludedGlyph third{QStringLiteral("b"), 'b', 3, QMFont(QStringLiteral("DejaVu Sans"))};
    settings.setValue(QStringLiteral("includedGlyphsArray"),
                      QVariantList{QVariant::fromValue(first), QVariant::fromValue(second), QVariant::fromValue(third)});
    const GlyphGenerator generator(settings);
    EXPECT_EQ(generator.includedGlyphsArray, (std::vector<QMIncludedGlyph>{first, third}));
}

TEST(GlyphSet, removingDuplicatesKeepsTheFirstRecordOfEachCharacter)
{
    const QMIncludedGlyph a{QStringLiteral("a"), 'a', 1, QMFont()};
    const QMIncludedGlyph aWithMark{QStringLiteral("a\u0301"), 'a', 2, QMFont()};
    const QMIncludedGlyph b{QStringLiteral("b"), 'b', 3, QMFont()};
    // The marked a and the last a both repeat charId 'a'; the first record wins with its glyph 1,
    // and b keeps its place after it.
    EXPECT_EQ(removeDuplicateGlyphsFrom({a, aWithMark, b, a}), (std::vector<QMIncludedGlyph>{a, b}));
    EXPECT_TRUE(removeDuplicateGlyphsFrom({}).empty());
}

TEST(GlyphSet, anEndlessRunOfCombiningMarksIsCutIntoBoundedSequences)
{
    // 103 UTF-16 units: the letter, 100 marks and a surrogate pair. The pair at the end shows
    // whether cutting the run also cuts the character after it.
    const QString text = QStringLiteral("a") + QString(100, QChar(0x0301)) + QStringLiteral("\U0001F600");
    qsizetype covered = 0;
    for (QStringView sequence : composedCharacterSequences(text)) {
        EXPECT_LE(sequence.size(), kMaxComposedSequenceLength);
        EXPECT_FALSE(sequence.first().isLowSurrogate()) << "a piece starts inside a surrogate pair";
        covered += sequence.size();
    }
    // With no unit lost or counted twice, the lengths of the pieces add up to 103.
    EXPECT_EQ(covered, text.size());

    SettingsDictionary settings = projectSettings(fontFromFile(test::kDejaVuSansFile, 32));
    settings.setValue(QStringLiteral("includedGlyphs"), text);
    const GlyphGenerator generator(settings);
    // The letter, the mark, and the emoji: each character once.
    ASSERT_EQ(generator.includedGlyphsArray.size(), 3u);
    for (const QMIncludedGlyph& record : generator.includedGlyphsArray)
        EXPECT_LE(record.character.size(), kMaxComposedSequenceLength);
}

// Liberation Sans has no snowman; DejaVu Sans has one. None of the fonts the tests see has U+4E2D.
struct ResolveCase {
    const char* name;
    QString character;
    bool substituteGlyphs;
    bool manual;
    // Also true where substitution was tried but no font had the character: the project font is
    // then given back.
    bool expectProjectFont;
    bool expectGlyph;
    // Tells that the project font lacked the glyph with substitution on, not that another font had
    // it: nothingCoversIt expects true here together with no glyph.
    bool expectSubstitute;
};

const std::vector<ResolveCase>& resolveCases()
{
    static const std::vector<ResolveCase> cases = {
        {"presentGlyphNeverSubstituted", "a", true, false, true, true, false},
        {"substitutionOff", QStringLiteral("\u2603"), false, false, true, false, false},
        {"substitutionOffEvenWithManualFont", QStringLiteral("\u2603"), false, true, true, false, false},
        {"fallbackFont", QStringLiteral("\u2603"), true, false, false, true, true},
        {"manualFont", QStringLiteral("\u2603"), true, true, false, true, true},
        {"nothingCoversIt", QStringLiteral("\u4E2D"), true, false, true, false, true},
        {"manualFontLacksItToo", QStringLiteral("\u4E2D"), true, true, true, false, true},
    };
    return cases;
}

class GlyphResolution : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(GlyphResolution, findsTheGlyphAndTheFontThatDrawsIt)
{
    const ResolveCase& c = GetParam();
    // The result is dropped on purpose: the call is there so that DejaVu Sans can be found as a
    // substitute. Its size 10 is neither the project's 32 nor the generation size 16, so a font
    // passed on at this size fails the size check.
    fontFromFile(test::kDejaVuSansFile, 10);
    const Font project = fontFromFile(test::kLiberationSansFile, 32);
    SettingsDictionary settings = projectSettings(project);
    settings.setValue(QStringLiteral("includedGlyphs"), c.character);
    settings.setBoolValue(c.substituteGlyphs, QStringLiteral("substituteGlyphs"));
    settings.setBoolValue(c.manual, QStringLiteral("manualFontSubstitution"));
    // Set in every case, also with manual off, where the title does not decide what the test
    // expects.
    settings.setValue(QStringLiteral("subFontTitle"), QStringLiteral("DejaVu Sans"));
    // The substitution font comes at the generation size, not the project's.
    settings.setIntValue(16, QStringLiteral("newFontSize"));
    const GlyphGenerator generator(settings);
    ASSERT_EQ(generator.includedGlyphsArray.size(), 1u);

    const char32_t unit = codePointAt(c.character, 0).code;
    const GlyphGenerator::ResolvedGlyph resolved = generator.resolveIncludedGlyph(generator.includedGlyphsArray[0]);
    EXPECT_EQ(resolved.substitute, c.expectSubstitute);
    EXPECT_EQ(resolved.glyph != 0, c.expectGlyph);
    // Holds for the project font too: it was loaded at 32, but the generator works with it at 16.
    EXPECT_EQ(resolved.font.pointSize(), 16);
    // Glyph indices belong to one font, so an index found in one font but returned with another
    // would fail here. Where nothing has the character, both sides are 0.
    EXPECT_EQ(resolved.glyph, resolved.font.glyphIndexForCharacter(unit));
    if (c.expectProjectFont) {
        EXPECT_EQ(resolved.font, generator.currentFont);
    } else {
        // Without a manual choice the fallback may be any font that has the character, so the test
        // only rules out the project's family.
        EXPECT_NE(resolved.font.familyName(), project.familyName());
        if (c.manual) {
            EXPECT_EQ(resolved.font.familyName(), QStringLiteral("DejaVu Sans"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, GlyphResolution, ::testing::ValuesIn(resolveCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphSet, theCacheMarksSubstitutedRecordsAndDrawsThemInTheirFont)
{
    fontFromFile(test::kDejaVuSansFile, 10);
    SettingsDictionary settings = projectSettings(fontFromFile(test::kLiberationSansFile, 32));
    settings.setValue(QStringLiteral("includedGlyphs"), QStringLiteral("a\u2603"));
    settings.setBoolValue(true, QStringLiteral("substituteGlyphs"));
    GlyphGenerator generator(settings);
    // Fills glyphArray, so it has to run before the checks below. The entries follow the text: the
    // letter first, then the snowman.
    generator.updateGlyphCache();
    ASSERT_EQ(generator.glyphArray.size(), 2u);
    EXPECT_FALSE(generator.glyphArray[0]->source.substitute);
    EXPECT_TRUE(generator.glyphArray[1]->source.substitute);
    EXPECT_NE(generator.glyphArray[1]->source.glyph, 0);
    // The cached index must be looked up in the cached font itself; the check before it rules out
    // that both are merely 0.
    EXPECT_EQ(generator.glyphArray[1]->source.glyph,
              generator.glyphArray[1]->source.currentFont.glyphIndexForCharacter(u'\u2603'));
}

} // namespace
} // namespace lk
