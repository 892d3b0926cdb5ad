// Inputs the fuzz targets found. Qt's grapheme breaking puts a boundary inside a surrogate
// pair that follows a letter of some scripts (Myanmar, Thai, Khmer), so an emoji after such a
// letter lost its pair: the emoji was cut in two.

#include "GeneratorSettingsSupport.h"

#include "generator/GlyphGenerator.h"
#include "generator/GlyphSet.h"

#include <gtest/gtest.h>
#include <ostream>

namespace lk {
namespace {

struct SplitPairCase {
    const char* name;
    QString text; // a letter, then a character outside the basic plane
};

void PrintTo(const SplitPairCase& c, std::ostream* os)
{
    *os << c.name;
}

class SurrogatePairAfterComplexScript : public ::testing::TestWithParam<SplitPairCase> {};

TEST_P(SurrogatePairAfterComplexScript, staysOneSequence)
{
    const QString& text = GetParam().text;
    const std::vector<QStringView> sequences = composedCharacterSequences(text);
    ASSERT_EQ(sequences.size(), 2u);
    EXPECT_EQ(sequences[0], text.first(1));
    EXPECT_EQ(sequences[1], text.sliced(1));
}

TEST_P(SurrogatePairAfterComplexScript, givesThePairAsTheHighSurrogatesCharacter)
{
    const QString& text = GetParam().text;
    SettingsDictionary settings = test::projectSettings(test::fontFromFile(test::kDejaVuSansFile, 32));
    settings.setValue(QStringLiteral("includedGlyphs"), text);
    const GlyphGenerator generator(settings);
    ASSERT_EQ(generator.includedGlyphsArray.size(), 2u);
    EXPECT_EQ(generator.includedGlyphsArray[1].character, text.sliced(1));
    EXPECT_EQ(generator.includedGlyphsArray[1].charId, codePointAt(text, 1).code);
}

// The first case is the fuzz input as found: the UTF-8 bytes e1 80 80 f0 9f 91 9f.
INSTANTIATE_TEST_SUITE_P(, SurrogatePairAfterComplexScript,
                         ::testing::Values(SplitPairCase{"myanmarKaThenShoe", QString::fromUtf8("\xe1\x80\x80\xf0\x9f\x91\x9f")},
                                           SplitPairCase{"thaiKoKaiThenFace", QStringLiteral("\u0E01\U0001F600")},
                                           SplitPairCase{"khmerKaThenFace", QStringLiteral("\u1780\U0001F600")}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lk
