// The project's hinting setting: the names a run reads, the values it refuses with one line, and
// the records it builds drawing from the fitted outline.

#include "GeneratorSettingsSupport.h"

#include "generator/GlyphGenerator.h"
#include "project/HintingSetting.h"

#include <gtest/gtest.h>

namespace lk {
namespace {

SettingsDictionary hintedProject(const QVariant& hinting)
{
    SettingsDictionary settings = test::projectSettings(test::fontFromFile(test::kDejaVuSansFile, 12));
    settings.setValue(QStringLiteral("includedGlyphs"), QStringLiteral("Hm"));
    settings.setBoolValue(true, QStringLiteral("fill"));
    if (hinting.isValid())
        settings.setValue(QStringLiteral("hinting"), hinting);
    return settings;
}

TEST(HintingGeneration, ReadsEachModeAndDrawsAbsentAsExact)
{
    struct Case {
        QVariant stored;
        Hinting read;
    };
    const Case cases[] = {
        {QVariant(), Hinting::None},
        {QStringLiteral("none"), Hinting::None},
        {QStringLiteral("light"), Hinting::Light},
        {QStringLiteral("full"), Hinting::Full},
        {QStringLiteral("mono"), Hinting::Mono},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        const GlyphGenerator generator(hintedProject(c.stored));
        EXPECT_EQ(generator.currentFont.hinting(), c.read);
        ASSERT_FALSE(generator.includedGlyphsArray.empty());
        const GlyphGenerator::ResolvedGlyph resolved = generator.resolveIncludedGlyph(generator.includedGlyphsArray.front());
        EXPECT_EQ(resolved.font.hinting(), c.read);
    }
}

TEST(HintingGeneration, RefusesAnUnknownModeWithOneLine)
{
    for (const QVariant& stored : {QVariant(QStringLiteral("Full")), QVariant(QStringLiteral("")),
                                   QVariant::fromValue(qint64(2)), QVariant(true)}) {
        SCOPED_TRACE(stored.toString().toStdString());
        EXPECT_THROW(GlyphGenerator(hintedProject(stored)), GenerationRefusedError);
        const std::optional<QString> line = hintingSettingProblem(hintedProject(stored));
        ASSERT_TRUE(line);
        EXPECT_FALSE(line->contains(QLatin1Char('\n')));
        // The window's reading of the same project draws exact outlines rather than failing.
        EXPECT_EQ(projectHinting(hintedProject(stored)), Hinting::None);
    }
}

} // namespace
} // namespace lk
