// Reading the settings: size and scale, the conversions of the pixel settings, the inner shadow of
// older projects, the font-presence check, the verbose report, the glyph cache and rendering.

#include "GeneratorSettingsSupport.h"

#include "generator/GlyphGenerator.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>

namespace lk {
namespace {

using test::fontFromFile;
using test::projectSettings;

// These are the values expected after the settings are read. The target size and the font's point
// size are separate fields because they can differ: asking for 40 from a 32 point font reports 40
// and leaves the font at 32.
struct Scaled {
    float scale;
    int newFontSize;
    double fontPointSize;
    int spacing;
    int padding;
    int fixedWidth;
    float outlineWidth;
    int mitreLimit;
    float blur;
    float offsetX;
    float offsetY;
    float advanceDelta;
    Size atlasSize;
};

struct SizeCase {
    const char* name;
    int projectSize;
    // A function instead of a number, since a case may set the absolute size, the relative one,
    // both or neither.
    std::function<void(SettingsDictionary&)> sizeChange;
    Scaled expected;
};

// Every case reads the same pixel settings: spacing 3, padding 2, fixed width 5, outline 3,
// mitre limit 5, blur 3, offsets (3, -3), advance delta 4, atlas 256 x 128. The mitre limit is a
// ratio of lengths and keeps its value at every size.
void setPixelSettings(SettingsDictionary& s)
{
    s.setIntValue(3, QStringLiteral("textureAtlasSpacing"));
    s.setIntValue(2, QStringLiteral("glyphPadding"));
    s.setIntValue(5, QStringLiteral("glyphFixedWidth"));
    s.setFloatValue(3, QStringLiteral("outlineWidth"));
    s.setIntValue(5, QStringLiteral("outlineMitreLimit"));
    s.setFloatValue(3, QStringLiteral("shadowBlurRadius"));
    s.setFloatValue(3, QStringLiteral("shadowOffsetX"));
    s.setFloatValue(-3, QStringLiteral("shadowOffsetY"));
    s.setFloatValue(4, QStringLiteral("fontXAdvanceDelta"));
    s.setSize(Size{256, 128}, QStringLiteral("textureAtlasViewSize"));
}

const std::vector<SizeCase>& sizeCases()
{
    // The inner function copies the number. It is stored in the table and called long after this
    // helper has returned, so a reference to the parameter would dangle.
    const auto newSize = [](int n) { return [n](SettingsDictionary& s) { s.setIntValue(n, QStringLiteral("newFontSize")); }; };
    const auto relative = [](float r) {
        return [r](SettingsDictionary& s) { s.setFloatValue(r, QStringLiteral("relativeFontSize")); };
    };
    // The expected values follow the field order of Scaled. In "half" the scale is 16 / 32 = 0.5:
    // spacing 3 becomes 1.5 and is cut to 1, the outline width stays at 1.5 unrounded, and blur
    // and offsets are rounded to 2, 2 and -2. In "relativeBelowFloor" the atlas goes from 25.6 x
    // 12.8 to 25 x 12.
    static const std::vector<SizeCase> cases = {
        {"noSizeChange", 32, [](SettingsDictionary&) {}, {1.0f, 32, 32, 3, 2, 5, 3, 5, 3, 3, -3, 4, {256, 128}}},
        // Halves round away from zero: 1.5 -> 2 and -1.5 -> -2; 2.5 of fixed width rounds down.
        {"half", 32, newSize(16), {0.5f, 16, 16, 1, 1, 2, 1.5f, 5, 2, 2, -2, 2, {128, 64}}},
        {"sameSize", 32, newSize(32), {1.0f, 32, 32, 3, 2, 5, 3, 5, 3, 3, -3, 4, {256, 128}}},
        // Only the reported target size changes.
        {"largerSize", 32, newSize(40), {1.0f, 40, 32, 3, 2, 5, 3, 5, 3, 3, -3, 4, {256, 128}}},
        // The font stops at 4 points; the pixel settings follow the fraction, and the atlas is
        // cut to whole pixels.
        {"relativeBelowFloor", 10, relative(0.1f),
         {0.1f, 4, 4, 0, 0, 0, 0.3f, 5, 0, 0, 0, 0.4f, {25, 12}}},
        {"relativeHalf", 32, relative(0.5f), {0.5f, 16, 16, 1, 1, 2, 1.5f, 5, 2, 2, -2, 2, {128, 64}}},
        {"absoluteWinsOverRelative", 32,
         [](SettingsDictionary& s) {
             // Both keys are set and ask for different sizes, 16 and 8 points. The scale of 0.5
             // shows that the absolute one was used.
             s.setIntValue(16, QStringLiteral("newFontSize"));
             s.setFloatValue(0.25f, QStringLiteral("relativeFontSize"));
         },
         {0.5f, 16, 16, 1, 1, 2, 1.5f, 5, 2, 2, -2, 2, {128, 64}}},
        // A size that cannot be generated is no size change.
        {"zeroSizeIgnored", 32, newSize(0), {1.0f, 32, 32, 3, 2, 5, 3, 5, 3, 3, -3, 4, {256, 128}}},
        {"negativeRelativeIgnored", 32, relative(-0.5f), {1.0f, 32, 32, 3, 2, 5, 3, 5, 3, 3, -3, 4, {256, 128}}},
    };
    return cases;
}

class GeneratorSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(GeneratorSize, scalesThePixelSettings)
{
    const SizeCase& c = GetParam();
    SettingsDictionary settings = projectSettings(fontFromFile(test::kDejaVuSansFile, c.projectSize));
    setPixelSettings(settings);
    c.sizeChange(settings);
    // The constructor does all the reading and scaling, so the fields can be checked without
    // generating a glyph.
    const GlyphGenerator g(settings);
    const Scaled& e = c.expected;
    EXPECT_FLOAT_EQ(g.scale, e.scale);
    EXPECT_EQ(g.newFontSize, e.newFontSize);
    EXPECT_EQ(g.currentFont.pointSize(), e.fontPointSize);
    EXPECT_EQ(g.currentFont.postScriptName(), QStringLiteral("DejaVuSans"));
    EXPECT_EQ(g.textureAtlasSpacing, e.spacing);
    EXPECT_EQ(g.renderAttributes.glyphPadding, e.padding);
    EXPECT_EQ(g.glyphFixedWidth, e.fixedWidth);
    EXPECT_FLOAT_EQ(g.renderAttributes.outlineWidth, e.outlineWidth);
    EXPECT_EQ(g.renderAttributes.outlineMitreLimit, e.mitreLimit);
    EXPECT_EQ(g.renderAttributes.shadowBlurRadius, e.blur);
    EXPECT_EQ(g.renderAttributes.shadowOffsetX, e.offsetX);
    EXPECT_EQ(g.renderAttributes.shadowOffsetY, e.offsetY);
    EXPECT_FLOAT_EQ(g.fontXAdvanceDelta, e.advanceDelta);
    // The sizes are compared as floats, the precision in which the other scaled lengths are
    // checked too.
    EXPECT_FLOAT_EQ(float(g.textureAtlasSize.width), float(e.atlasSize.width));
    EXPECT_FLOAT_EQ(float(g.textureAtlasSize.height), float(e.atlasSize.height));
}

INSTANTIATE_TEST_SUITE_P(, GeneratorSize, ::testing::ValuesIn(sizeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GeneratorSettings, negativeWidthsAndBlursBecomeZeroAndAnglesAreNeverScaled)
{
    SettingsDictionary settings = projectSettings(fontFromFile(test::kDejaVuSansFile, 32));
    // These four values are limited at zero: width, smoothness, mitre limit and blur. An offset
    // may be negative, as it gives a direction, and keeps its sign.
    settings.setFloatValue(-2, QStringLiteral("outlineWidth"));
    settings.setFloatValue(-2, QStringLiteral("outlineSmoothness"));
    settings.setIntValue(-4, QStringLiteral("outlineMitreLimit"));
    settings.setFloatValue(-6, QStringLiteral("innerShadowBlurRadius"));
    settings.setFloatValue(-5, QStringLiteral("innerShadowOffsetX"));
    settings.setIntValue(90, QStringLiteral("fillAngle"));
    // The angle is read as a whole number, so 2.6 is cut to 2. Scaling it by the 0.5 of this
    // project would have given 1.
    settings.setDoubleValue(2.6, QStringLiteral("outlineAngle"));
    // Smoothness is not a length in pixels and stays at 3 although the font is halved.
    settings.setDoubleValue(3, QStringLiteral("fillSmoothness"));
    settings.setIntValue(16, QStringLiteral("newFontSize"));
    const GlyphGenerator g(settings);
    EXPECT_EQ(g.renderAttributes.outlineWidth, 0);
    EXPECT_EQ(g.renderAttributes.outlineSmoothness, 0);
    EXPECT_EQ(g.renderAttributes.outlineMitreLimit, 0);
    EXPECT_EQ(g.renderAttributes.innerShadowBlurRadius, 0);
    EXPECT_EQ(g.renderAttributes.innerShadowOffsetX, -3); // -2.5 away from zero
    EXPECT_EQ(g.renderAttributes.fillAngle, 90);
    EXPECT_EQ(g.renderAttributes.outlineAngle, 2);
    EXPECT_EQ(g.renderAttributes.fillSmoothness, 3);
}

struct ShadowCase {
    const char* name;
    // The key has three states: absent, off and on. Absent and off are not the same, because the
    // drop-shadow keys are converted only when the key is absent.
    std::optional<bool> innerShadowKey;
    int shadowType;
    bool shadow;
    bool expectShadow;
    bool expectInner;
    float expectInnerOffsetY; // from the drop-shadow keys (-3 at scale 0.5) or its own (7 at 0.5)
};

class OlderInnerShadow : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(OlderInnerShadow, comesFromTheDropShadowKeysOnlyWithoutAnInnerShadowKey)
{
    const ShadowCase& c = GetParam();
    SettingsDictionary settings = projectSettings(fontFromFile(test::kDejaVuSansFile, 32));
    settings.setIntValue(16, QStringLiteral("newFontSize"));
    // Conversion needs three things together: shadow type 1, the shadow switched on and no
    // innerShadow key. The drop shadow is then switched off, so one stored shadow does not turn
    // into two drawn ones.
    settings.setIntValue(c.shadowType, QStringLiteral("shadowType"));
    settings.setBoolValue(c.shadow, QStringLiteral("shadow"));
    settings.setFloatValue(5, QStringLiteral("shadowBlurRadius"));
    settings.setFloatValue(3, QStringLiteral("shadowOffsetX"));
    settings.setFloatValue(-6, QStringLiteral("shadowOffsetY"));
    // The drop shadow is red and the inner shadow's own colour blue, so the colour read shows
    // which set of keys was used.
    settings.setValue(QStringLiteral("shadowColor"), QVariant::fromValue(Color{1, 0, 0, 1}));
    // The key is left out altogether when the case has no value. Writing false instead would count
    // as a key being present and turn the conversion off.
    if (c.innerShadowKey)
        settings.setBoolValue(*c.innerShadowKey, QStringLiteral("innerShadow"));
    settings.setFloatValue(14, QStringLiteral("innerShadowOffsetY"));
    settings.setValue(QStringLiteral("innerShadowColor"), QVariant::fromValue(Color{0, 0, 1, 1}));

    const GlyphGenerator g(settings);
    EXPECT_EQ(g.renderAttributes.shadow, c.expectShadow);
    EXPECT_EQ(g.renderAttributes.innerShadow, c.expectInner);
    EXPECT_EQ(g.renderAttributes.innerShadowOffsetY, c.expectInnerOffsetY);
    // The expected offset tells the source: -6 halved is -3 from the drop-shadow keys, and 14
    // halved is 7 from the inner shadow's own key.
    const bool fromDropShadow = c.expectInnerOffsetY == -3;
    if (fromDropShadow) {
        EXPECT_EQ(g.renderAttributes.innerShadowBlurRadius, 3); // 2.5 away from zero
        // Offset 3 at half size is 1.5, which rounds away from zero to 2.
        EXPECT_EQ(g.renderAttributes.innerShadowOffsetX, 2);
        EXPECT_EQ(g.renderAttributes.innerShadowColor, (Color{1, 0, 0, 1}));
    } else {
        EXPECT_EQ(g.renderAttributes.innerShadowColor, (Color{0, 0, 1, 1}));
    }
    // The drop-shadow values are read either way: the published offsets include their room.
    EXPECT_EQ(g.renderAttributes.shadowOffsetY, -3);
}

// In "keyPresentAndOff" the stored type is still 1, yet the drop shadow stays on and no inner
// shadow appears: the key's presence alone decides, whatever its value.
INSTANTIATE_TEST_SUITE_P(, OlderInnerShadow,
                         ::testing::Values(ShadowCase{"olderProject", std::nullopt, 1, true, false, true, -3},
                                           ShadowCase{"keyPresentAndOff", false, 1, true, true, false, 7},
                                           ShadowCase{"keyPresentAndOn", true, 1, true, true, true, 7},
                                           ShadowCase{"dropShadowType", std::nullopt, 0, true, true, false, 7},
                                           ShadowCase{"shadowOff", std::nullopt, 1, false, false, false, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PresenceCase {
    const char* name;
    QString fontFile;
    QString fontName;
    bool substitute;
    bool withFont;
    const char* expectedOutput;
    bool expectThrow;
};

const QString kBoldFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");

class FontPresence : public ::testing::TestWithParam<PresenceCase> {};

TEST_P(FontPresence, comparesTheStoredNameWithTheFont)
{
    const PresenceCase& c = GetParam();
    SettingsDictionary settings = projectSettings(fontFromFile(c.fontFile, 32));
    // The stored name stays in place when the font object is removed. A name without a font counts
    // as missing, even one that would have matched.
    if (!c.withFont)
        settings.remove(QStringLiteral("currentFont"));
    settings.setValue(QStringLiteral("currentFontName"), c.fontName);
    settings.setBoolValue(c.substitute, QStringLiteral("substituteGlyphs"));
    testing::internal::CaptureStdout();
    // The throw is kept in a flag so that control reaches the lines below in both outcomes. The
    // capture is ended there, and the printed text is compared whether the constructor threw or
    // not.
    bool threw = false;
    try {
        const GlyphGenerator generator(settings);
    } catch (const FontMissingError&) {
        threw = true;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expectedOutput);
    EXPECT_EQ(threw, c.expectThrow);
}

// The family name and the full name match the font, but the PostScript name does not. With
// substitution on, a mismatch prints its line and the constructor carries on; with it off, the
// line is printed and the constructor throws.
INSTANTIATE_TEST_SUITE_P(
    , FontPresence,
    ::testing::Values(
        PresenceCase{"familyName", kBoldFile, "DejaVu Sans", false, true, "", false},
        PresenceCase{"fullName", kBoldFile, "DejaVu Sans Bold", false, true, "", false},
        PresenceCase{"postScriptName", kBoldFile, "DejaVuSans-Bold", false, true,
                     "Font 'DejaVuSans-Bold' missing from system and substitution is not switched on in the project\n",
                     true},
        PresenceCase{"postScriptNameSubstituted", kBoldFile, "DejaVuSans-Bold", true, true,
                     "Font 'DejaVuSans-Bold' missing from system, substitute font will be used\n", false},
        PresenceCase{"noFontObject", kBoldFile, "DejaVu Sans", false, false,
                     "Font 'DejaVu Sans' missing from system and substitution is not switched on in the project\n",
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GeneratorReport, printsEveryLineInOrderWhenVerbose)
{
    SettingsDictionary settings = projectSettings(fontFromFile(test::kDejaVuSansFile, 32));
    // The space counts as a glyph, which makes four, and it shows in the first printed line as a
    // trailing blank before the line break.
    settings.setValue(QStringLiteral("includedGlyphs"), QStringLiteral("ab\u00E9 "));
    settings.setBoolValue(true, QStringLiteral("verbose"));
    settings.setBoolValue(true, QStringLiteral("manualFontSubstitution"));
    settings.setValue(QStringLiteral("subFontTitle"), QStringLiteral("Liberation Sans"));
    settings.setBoolValue(true, QStringLiteral("pngOutline"));
    settings.setBoolValue(true, QStringLiteral("exportKerningInfo"));
    settings.setIntValue(20, QStringLiteral("newFontSize"));
    testing::internal::CaptureStdout();
    const GlyphGenerator generator(settings);
    const std::string printed = testing::internal::GetCapturedStdout();
    // Whether kerning is available depends on the font, so the word is taken from the generator
    // and not fixed here. The test checks that the report agrees with the field.
    const std::string kerning = generator.kerningAvailable ? "YES" : "NO";
    EXPECT_EQ(printed, "Included glyphs         : ab\u00E9 \n"
                       "NPOT Texture            : YES\n"
                       "Glyph count             : 4\n"
                       "Font name               : DejaVu Sans\n"
                       "Native font size        : 32\n"
                       "Target font size        : 20\n"
                       "Substitute glyphs       : NO\n"
                       "Manual Substitution Font: YES\n"
                       "Substitution Font       : Liberation Sans\n"
                       "Outline PNG             : YES\n"
                       "Autosize Texture        : NO\n"
                       "Kerning Available       : "
                           + kerning + "\n"
                       "Generate Kerning Info   : YES\n"
                       "----------------------------------------------\n");

    // The same settings with just this one switch turned off, so the silence can have no other
    // cause.
    settings.setBoolValue(false, QStringLiteral("verbose"));
    testing::internal::CaptureStdout();
    const GlyphGenerator quiet(settings);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Builds one glyph's settings from the keys given. Keys left out are absent from the map, and the
// generator reads an absent delta as zero.
QVariantMap metricsEntry(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QVariantMap entry;
    for (const auto& [key, value] : values)
        entry.insert(QLatin1String(key), value);
    return entry;
}

TEST(GlyphCache, perGlyphAdjustmentsAreScaledAndAPictureReplacesTheGlyph)
{
    SettingsDictionary settings = projectSettings(fontFromFile(test::kDejaVuSansFile, 32));
    settings.setValue(QStringLiteral("includedGlyphs"), QStringLiteral("abc"));
    // Half of 32 points, so the scale is 0.5. The deltas are halved with it and, unlike the shadow
    // offsets, not rounded: 4 becomes 2 and -3 becomes -1.5.
    settings.setIntValue(16, QStringLiteral("newFontSize"));
    QImage picture(20, 30, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(Qt::red);
    settings.setValue(QStringLiteral("glyphMetrics"),
                      QVariantMap{{QStringLiteral("a"), metricsEntry({{"xAdvanceDelta", 4}, {"yOffsetDelta", -3.0}})},
                                  {QStringLiteral("c"), metricsEntry({{"manualImage", true},
                                                                       {"image", QVariant::fromValue(Image(picture))}})}});
    GlyphGenerator generator(settings);
    // The calls have an order: the constructor reads the settings, updateGlyphCache makes the
    // records with their adjustments and manual pictures, and generateGlyphs draws the remaining
    // ones.
    generator.updateGlyphCache();
    ASSERT_EQ(generator.glyphArray.size(), 3u);
    // These references are read again after generateGlyphs, which therefore has to fill the
    // existing records and not replace them. The records stand in the order of the included
    // glyphs.
    const GlyphImageView& a = *generator.glyphArray[0];
    const GlyphImageView& b = *generator.glyphArray[1];
    const GlyphImageView& c = *generator.glyphArray[2];
    EXPECT_EQ(a.adjustments.xAdvanceDelta, 2);
    EXPECT_EQ(a.adjustments.xOffsetDelta, 0);
    EXPECT_EQ(a.adjustments.yOffsetDelta, -1.5);
    EXPECT_EQ(b.adjustments.xAdvanceDelta, 0); // no entry for b
    EXPECT_FALSE(b.adjustments.manualImage);
    EXPECT_TRUE(c.adjustments.manualImage);
    // The picture's box keeps its full 20 x 30 although the project is at half size, while the
    // deltas are already scaled.
    EXPECT_EQ(c.box.width, 20);
    EXPECT_EQ(c.box.height, 30);

    generator.generateGlyphs();
    EXPECT_EQ(c.render.image.pixels().pixelColor(0, 0), QColor(Qt::red)) << "the picture is never drawn over";
    EXPECT_EQ(c.render.clippedRect, (Rect(0, 0, 20, 30)));
    // The widest glyph is worked out again from the records, with each width cut to a whole
    // number. The manual picture takes part in it, so maxGlyphWidth is at least 20 here.
    int widest = 0;
    for (const auto& record : generator.glyphArray) {
        EXPECT_FALSE(record->placement.sizeChanged);
        widest = std::max(widest, int(record->box.width));
    }
    EXPECT_EQ(generator.maxGlyphWidth, widest);
    EXPECT_GT(a.box.width, 0);
    EXPECT_FALSE(a.render.image.isNull());
}

TEST(GlyphCache, aPictureEntryWithoutAPictureLeavesTheGlyphRendered)
{
    SettingsDictionary settings = projectSettings(fontFromFile(test::kDejaVuSansFile, 32));
    settings.setValue(QStringLiteral("includedGlyphs"), QStringLiteral("a"));
    // The entry has the flag but no picture. The flag alone is not enough: it reads back as false,
    // and the glyph is drawn from the font like any other, so it does not end up without an image.
    settings.setValue(QStringLiteral("glyphMetrics"),
                      QVariantMap{{QStringLiteral("a"), metricsEntry({{"manualImage", true}})}});
    GlyphGenerator generator(settings);
    generator.updateGlyphCache();
    generator.generateGlyphs();
    ASSERT_EQ(generator.glyphArray.size(), 1u);
    EXPECT_FALSE(generator.glyphArray[0]->adjustments.manualImage);
    EXPECT_FALSE(generator.glyphArray[0]->render.image.isNull());
}

TEST(RenderAttributes, holdTheGeneratorsReadingOfTheStyleSettings)
{
    SettingsDictionary settings = projectSettings(fontFromFile(test::kDejaVuSansFile, 32));
    settings.setIntValue(16, QStringLiteral("newFontSize"));
    settings.setIntValue(4, QStringLiteral("glyphPadding"));
    settings.setFloatValue(3, QStringLiteral("shadowOffsetX"));
    settings.setIntValue(45, QStringLiteral("fillAngle"));
    settings.setIntValue(2, QStringLiteral("outlineStyle"));
    settings.setBoolValue(true, QStringLiteral("outline"));
    // A gradient compares by value, so the check below shows that it came through the settings
    // unchanged.
    const Gradient gradient({{0, Color::white()}, {1, Color::black()}});
    settings.setValue(QStringLiteral("outlineGradient"), QVariant::fromValue(gradient));
    // The key is present but holds an empty picture. It has to read the same as an absent key, so
    // that a fill is never attempted from a picture without pixels.
    settings.setValue(QStringLiteral("fillImage"), QVariant::fromValue(Image()));
    const GlyphGenerator g(settings);
    const GlyphRenderAttributes& attributes = g.renderAttributes;

    // Lengths at the generation size, halved with the font.
    EXPECT_EQ(attributes.glyphPadding, 2);
    // 3 halved is 1.5 and rounds away from zero to 2, while the padding of 4 halves evenly to 2.
    // The angle and the style number below are not lengths and keep their values.
    EXPECT_EQ(attributes.shadowOffsetX, 2);
    EXPECT_EQ(attributes.fillAngle, 45);
    EXPECT_EQ(attributes.outlineStyle, 2);
    EXPECT_TRUE(attributes.outline);
    EXPECT_EQ(attributes.fillColor, Color::white());
    EXPECT_EQ(attributes.textureAtlasBackgroundColor, Color::clear());
    EXPECT_EQ(attributes.outlineGradient, gradient);
    // What the project does not have reads as nothing: no gradient, no picture (an empty one
    // neither), a transparent colour.
    EXPECT_FALSE(attributes.fillGradient);
    EXPECT_FALSE(attributes.fillImage);
    EXPECT_EQ(attributes.innerShadowColor, Color::clear());
}

} // namespace
} // namespace lk
