#pragma once
// Every key of the project's settings, with the kind of value it holds, the range the generator
// reads a number into, and what the open document does when it changes. The code names a key by
// its constant here, never by its text, so that the readers, the controls and the document's
// reactions cannot drift apart. docs/project-file.md describes each key.

#include <QLatin1String>
#include <QString>

#include <vector>

namespace lk {

namespace settingKey {
inline constexpr QLatin1String currentFont{"currentFont"};
inline constexpr QLatin1String currentFontName{"currentFontName"};
inline constexpr QLatin1String currentFontSize{"currentFontSize"};
inline constexpr QLatin1String loadedFontURL{"loadedFontURL"};
inline constexpr QLatin1String includedGlyphs{"includedGlyphs"};
inline constexpr QLatin1String includedGlyphsArray{"includedGlyphsArray"};
inline constexpr QLatin1String substituteGlyphs{"substituteGlyphs"};
inline constexpr QLatin1String manualFontSubstitution{"manualFontSubstitution"};
inline constexpr QLatin1String subFontTitle{"subFontTitle"};
inline constexpr QLatin1String showSubstitutedGlyphs{"showSubstitutedGlyphs"};
inline constexpr QLatin1String newFontSize{"newFontSize"};
inline constexpr QLatin1String relativeFontSize{"relativeFontSize"};
inline constexpr QLatin1String textureAtlasViewSize_width{"textureAtlasViewSize_width"};
inline constexpr QLatin1String textureAtlasViewSize_height{"textureAtlasViewSize_height"};
inline constexpr QLatin1String autoSizeTextureAtlas{"autoSizeTextureAtlas"};
inline constexpr QLatin1String npotTexture{"npotTexture"};
inline constexpr QLatin1String textureAtlasSpacing{"textureAtlasSpacing"};
inline constexpr QLatin1String glyphPadding{"glyphPadding"};
inline constexpr QLatin1String textureAtlasBackgroundColor{"textureAtlasBackgroundColor"};
inline constexpr QLatin1String textureAntiAliasing{"textureAntiAliasing"};
inline constexpr QLatin1String hinting{"hinting"};
inline constexpr QLatin1String nonTransparentGlyphs{"nonTransparentGlyphs"};
inline constexpr QLatin1String showAllBounds{"showAllBounds"};
inline constexpr QLatin1String fixedWidthGlyphs{"fixedWidthGlyphs"};
inline constexpr QLatin1String glyphFixedWidth{"glyphFixedWidth"};
inline constexpr QLatin1String adjustPaddingMetrics{"adjustPaddingMetrics"};
inline constexpr QLatin1String outlineAdjustsMetrics{"outlineAdjustsMetrics"};
inline constexpr QLatin1String fill{"fill"};
inline constexpr QLatin1String fillType{"fillType"};
inline constexpr QLatin1String fillColor{"fillColor"};
inline constexpr QLatin1String fillGradient{"fillGradient"};
inline constexpr QLatin1String fillGradientColors{"fillGradientColors"};
inline constexpr QLatin1String fillAngle{"fillAngle"};
inline constexpr QLatin1String fillImage{"fillImage"};
inline constexpr QLatin1String fillImageScale{"fillImageScale"};
inline constexpr QLatin1String fillSmoothness{"fillSmoothness"};
inline constexpr QLatin1String colorGlyphsAsShapes{"colorGlyphsAsShapes"};
inline constexpr QLatin1String outline{"outline"};
inline constexpr QLatin1String outlineWidth{"outlineWidth"};
inline constexpr QLatin1String outlineStyle{"outlineStyle"};
inline constexpr QLatin1String outlineFillType{"outlineFillType"};
inline constexpr QLatin1String outlineColor{"outlineColor"};
inline constexpr QLatin1String outlineGradient{"outlineGradient"};
inline constexpr QLatin1String outlineGradientColors{"outlineGradientColors"};
inline constexpr QLatin1String outlineAngle{"outlineAngle"};
inline constexpr QLatin1String outlineJoinStyle{"outlineJoinStyle"};
inline constexpr QLatin1String outlineMitreLimit{"outlineMitreLimit"};
inline constexpr QLatin1String outlineSmoothness{"outlineSmoothness"};
inline constexpr QLatin1String shadow{"shadow"};
inline constexpr QLatin1String shadowType{"shadowType"};
inline constexpr QLatin1String shadowOffsetX{"shadowOffsetX"};
inline constexpr QLatin1String shadowOffsetY{"shadowOffsetY"};
inline constexpr QLatin1String shadowBlurRadius{"shadowBlurRadius"};
inline constexpr QLatin1String shadowColor{"shadowColor"};
inline constexpr QLatin1String innerShadow{"innerShadow"};
inline constexpr QLatin1String innerShadowType{"innerShadowType"};
inline constexpr QLatin1String innerShadowOffsetX{"innerShadowOffsetX"};
inline constexpr QLatin1String innerShadowOffsetY{"innerShadowOffsetY"};
inline constexpr QLatin1String innerShadowBlurRadius{"innerShadowBlurRadius"};
inline constexpr QLatin1String innerShadowColor{"innerShadowColor"};
inline constexpr QLatin1String distanceFieldType{"distanceFieldType"};
inline constexpr QLatin1String distanceFieldRange{"distanceFieldRange"};
inline constexpr QLatin1String fontXAdvanceDelta{"fontXAdvanceDelta"};
inline constexpr QLatin1String fontXOffsetDelta{"fontXOffsetDelta"};
inline constexpr QLatin1String fontYOffsetDelta{"fontYOffsetDelta"};
inline constexpr QLatin1String glyphMetrics{"glyphMetrics"};
inline constexpr QLatin1String exportConfigArray{"exportConfigArray"};
inline constexpr QLatin1String exportPath{"exportPath"};
inline constexpr QLatin1String exportType{"exportType"};
inline constexpr QLatin1String exportKerningInfo{"exportKerningInfo"};
inline constexpr QLatin1String enginePreset{"enginePreset"};
inline constexpr QLatin1String transparentTexels{"transparentTexels"};
inline constexpr QLatin1String gposKerning{"gposKerning"};
inline constexpr QLatin1String pngOutline{"pngOutline"};
inline constexpr QLatin1String verbose{"verbose"};
inline constexpr QLatin1String previewText{"previewText"};
inline constexpr QLatin1String previewSizeIndex{"previewSizeIndex"};
inline constexpr QLatin1String renderPoint{"renderPoint"};
inline constexpr QLatin1String bgImage{"bgImage"};
inline constexpr QLatin1String textRotation{"textRotation"};
inline constexpr QLatin1String useKerningState{"useKerningState"};
} // namespace settingKey

// The keys of one entry of `glyphMetrics`: the user's adjustments of one glyph.
namespace glyphMetricKey {
inline constexpr QLatin1String xAdvanceDelta{"xAdvanceDelta"};
inline constexpr QLatin1String xOffsetDelta{"xOffsetDelta"};
inline constexpr QLatin1String yOffsetDelta{"yOffsetDelta"};
inline constexpr QLatin1String manualImage{"manualImage"};
inline constexpr QLatin1String image{"image"};
} // namespace glyphMetricKey

namespace settingLimits {

// Font sizes in points: the project's size, the size of its font object and a size change.
// Glyphs of a font this large are about as tall as the largest glyph bitmap.
inline constexpr double kMaxFontSize = 16384;
// Padding, outline width, shadow offsets, metric deltas, fixed width: pixels, either sign.
inline constexpr double kMaxLength = 16384;
// Shadow blur radii: the blur needs room of twice the radius on both sides of the glyph.
inline constexpr double kMaxBlurRadius = 8192;
// The gap between glyphs and around them, and each side of the atlas.
inline constexpr double kMaxAtlasSide = 8192;
// Path flatness and the mitre limit: beyond this every curve is one line, every mitre drawn.
inline constexpr double kMaxFlatness = 16384;
inline constexpr double kMaxMitreLimit = 16384;
// A distance field's range in pixels: wider ranges only blur the field and cost room around
// every glyph; the default suits outlines and glows up to two pixels.
inline constexpr int kMaxDistanceFieldRange = 64;
inline constexpr int kDefaultDistanceFieldRange = 4;

} // namespace settingLimits

enum class SettingType {
    Bool,
    Integer,
    Number,
    WholeNumber, // a number the document keeps whole: a fraction stored is rounded and stored again
    Text,
    Color,
    Gradient,
    Image,
    Font,
    Url,
    List,
    Map,
};

// What the open document does when the setting changes.
enum class SettingReaction {
    Unobserved,    // nothing: the document reads it where it needs it
    Announced,     // announced to whoever listens, nothing more (the export configurations)
    Render,        // the glyphs render again
    CacheFill,     // the glyph records are resolved again, then render
    Layout,        // the atlas is laid out again
    AtlasRedraw,   // the atlas view repaints
    PreviewRedraw, // the preview repaints
};

struct SettingEntry {
    QLatin1String key;
    SettingType type;
    // The range a number is read into (a font's point size); both 0 for a setting without one.
    double low;
    double high;
    SettingReaction reaction;
};

// Every settings key, in the order of the project-file page.
const std::vector<SettingEntry>& settingCatalogue();
// The entry of a key of the catalogue; a key outside it is a programming error.
const SettingEntry& settingEntry(const QString& key);

} // namespace lk
