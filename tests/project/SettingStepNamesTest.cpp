/*
 * Checks that undo steps get names a user can read, both for the settings in the catalogue and for
 * keys without a name of their own, whose words are taken from the key.
 */
#include "project/SettingCatalogue.h"
#include "project/SettingStepNames.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Words a user reads in the Edit menu: no key, no underscore, no camel case.
bool readsAsWords(const QString& name, const QString& key)
{
    // The test for an empty name comes first because at(0) needs a character. The pattern below
    // finds a small letter directly before a capital, as in textRotation.
    return !name.isEmpty() && name != key && name.at(0).isUpper() && !name.contains(QLatin1Char('_'))
        && !QRegularExpression(QStringLiteral("[a-z][A-Z]")).match(name).hasMatch();
}

TEST(SettingStepNames, EverySettingHasANameInWords)
{
    // Without a lower bound, an empty catalogue would let the loop pass without checking anything.
    ASSERT_GT(lk::settingCatalogue().size(), 60u);
    for (const lk::SettingEntry& entry : lk::settingCatalogue())
        EXPECT_TRUE(readsAsWords(lk::settingStepName(entry.key), entry.key)) << entry.key.data();
}

TEST(SettingStepNames, NamesOfTheMenusExamplesAndOfKeysWithoutOne)
{
    const struct {
        const char* key;
        const char* name;
    } cases[] = {
        {"textRotation", "Rotation"},
        {"outlineWidth", "Outline Width"},
        {"useKerningState", "Preview Kerning"},
        {"textureAtlasViewSize_width", "Atlas Width"},
        // Added after this table was written: spelled out from the key's words.
        {"distanceFieldSpread", "Distance Field Spread"},
        {"some_new_key", "Some New Key"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lk::settingStepName(QString::fromLatin1(c.key)), QString::fromLatin1(c.name)) << c.key;
    // Glyph metric names come from a separate function and are held to the same form, not to exact
    // words.
    for (const char* key : {"xAdvanceDelta", "xOffsetDelta", "yOffsetDelta", "image", "manualImage"})
        EXPECT_TRUE(readsAsWords(lk::glyphMetricStepName(QString::fromLatin1(key)), QString::fromLatin1(key))) << key;
}

} // namespace
