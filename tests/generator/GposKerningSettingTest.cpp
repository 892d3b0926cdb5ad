// The gposKerning setting: off, every font is kerned from its kern table as always; on, a font
// with GPOS kerning is kerned from GPOS alone, for the set's glyphs, scaled like kern amounts,
// and the verbose report names the source.

#include "generator/GeneratorSettingsSupport.h"

#include "generator/GlyphGenerator.h"

#include <gtest/gtest.h>

namespace lk {
namespace {

using test::fontFromFile;
using test::projectSettings;

struct SettingCase {
    const char* name;
    const QString& file;
    bool gposKerning;
    bool available;
    bool fromGpos;
    size_t pairs; // size of the table; 0 with no table at all
    qint16 avValue; // design units
    const char* reportLine;
};

TEST(GposKerningSetting, ChoosesTheTableAndScalesItsAmounts)
{
    // Comfortaa has no kern table; DejaVu Sans keeps 2727 pairs there and the same ones for these
    // letters in GPOS. Of the sixteen ordered pairs of "AVTo", GPOS kerns nine in either font.
    const SettingCase cases[] = {
        {"GPOS-only font, setting off", test::kComfortaaFile, false, false, false, 0, 0,
         "Kerning Available       : NO\n"},
        {"GPOS-only font, setting on", test::kComfortaaFile, true, true, true, 9, -56,
         "Kerning Available       : YES (GPOS)\n"},
        {"both tables, setting off: the whole kern table", test::kDejaVuSansFile, false, true, false, 2727, -131,
         "Kerning Available       : YES\n"},
        {"both tables, setting on: GPOS alone, for the set's glyphs", test::kDejaVuSansFile, true, true, true, 9, -131,
         "Kerning Available       : YES (GPOS)\n"},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsDictionary settings = projectSettings(fontFromFile(c.file, 40));
        ASSERT_FALSE(settings.objectForKey<Font>(QStringLiteral("currentFont")).value_or(Font()).isNull());
        settings.setValue(QStringLiteral("includedGlyphs"), QStringLiteral("AVTo"));
        settings.setBoolValue(c.gposKerning, QStringLiteral("gposKerning"));
        settings.setBoolValue(true, QStringLiteral("verbose"));
        settings.setIntValue(24, QStringLiteral("newFontSize"));
        testing::internal::CaptureStdout();
        const GlyphGenerator generator(settings);
        const std::string report = testing::internal::GetCapturedStdout();

        EXPECT_EQ(generator.kerningAvailable, c.available);
        EXPECT_EQ(generator.kerningFromGpos, c.fromGpos);
        EXPECT_NE(report.find(c.reportLine), std::string::npos) << report;
        ASSERT_EQ(generator.kerningTable.has_value(), c.pairs > 0);
        if (!generator.kerningTable)
            continue;
        EXPECT_EQ(generator.kerningTable->size(), c.pairs);
        const Font& font = generator.currentFont;
        const quint16 a = font.glyphIndexForCharacter(u'A'), v = font.glyphIndexForCharacter(u'V');
        // At the generation size, as kern table amounts are.
        EXPECT_EQ(generator.kerningTable->at(kerningKey(a, v)),
                  kerningScaleFactor(24, font.unitsPerEm()) * float(c.avValue));
    }
}

} // namespace
} // namespace lk
