/*
 * Describes the project settings in one table and finds a setting's row by its key. A row gives
 * the key, the type of its value, a lower and an upper limit, and the reaction tied to the
 * setting. The table is built on first use, and the lookup index is then built from it, holding
 * pointers to the rows rather than copies. Both stay unchanged until the program ends, so callers
 * may keep the references they get. The rows are data only: nothing here checks a value or carries
 * out a reaction.
 */
#include "project/SettingCatalogue.h"

#include <QHash>
#include <QString>

namespace lk {

using namespace settingLimits;

// A new setting needs a row here before settingEntry() can be asked for its key. The order of the
// rows does not matter to that lookup, but a caller that walks the vector sees it. The reaction is
// chosen per key, not per group: fillColor has Render while fillGradient has Unobserved, and
// currentFont has CacheFill while currentFontSize has Render.
const std::vector<SettingEntry>& settingCatalogue()
{
    // The numbers after the type are the limits: outlineWidth runs from 0 to kMaxLength,
    // shadowOffsetX from -kMaxLength to kMaxLength, and distanceFieldRange starts at 1 rather than
    // 0. glyphPadding gets half of kMaxLength on either side of zero. Both numbers are 0 in the
    // Bool, Text and Color rows, but also in numeric ones such as fillAngle and textRotation, so
    // the type alone does not tell whether a row carries a range. The six innerShadow rows repeat
    // the six shadow rows in type, limits and reaction, so a change meant for both has to be made
    // twice.
    static const std::vector<SettingEntry> entries{
        {settingKey::currentFont, SettingType::Font, 0, kMaxFontSize, SettingReaction::CacheFill},
        {settingKey::currentFontName, SettingType::Text, 0, 0, SettingReaction::Unobserved},
        {settingKey::currentFontSize, SettingType::Integer, 0, kMaxFontSize, SettingReaction::Render},
        {settingKey::loadedFontURL, SettingType::Url, 0, 0, SettingReaction::Unobserved},
        {settingKey::includedGlyphs, SettingType::Text, 0, 0, SettingReaction::CacheFill},
        {settingKey::includedGlyphsArray, SettingType::List, 0, 0, SettingReaction::Unobserved},
        {settingKey::substituteGlyphs, SettingType::Bool, 0, 0, SettingReaction::CacheFill},
        {settingKey::manualFontSubstitution, SettingType::Bool, 0, 0, SettingReaction::Unobserved},
        {settingKey::subFontTitle, SettingType::Text, 0, 0, SettingReaction::CacheFill},
        {settingKey::showSubstitutedGlyphs, SettingType::Bool, 0, 0, SettingReaction::AtlasRedraw},
        {settingKey::newFontSize, SettingType::Integer, 0, kMaxFontSize, SettingReaction::Unobserved},
        {settingKey::relativeFontSize, SettingType::Number, 0, 1, SettingReaction::Unobserved},
        {settingKey::textureAtlasViewSize_width, SettingType::Integer, 0, kMaxAtlasSide, SettingReaction::Layout},
        {settingKey::textureAtlasViewSize_height, SettingType::Integer, 0, kMaxAtlasSide, SettingReaction::Layout},
        {settingKey::autoSizeTextureAtlas, SettingType::Bool, 0, 0, SettingReaction::Layout},
        {settingKey::npotTexture, SettingType::Bool, 0, 0, SettingReaction::Layout},
        {settingKey::textureAtlasSpacing, SettingType::Integer, 0, kMaxAtlasSide, SettingReaction::Layout},
        {settingKey::glyphPadding, SettingType::Integer, -kMaxLength / 2, kMaxLength / 2, SettingReaction::Render},
        {settingKey::textureAtlasBackgroundColor, SettingType::Color, 0, 0, SettingReaction::AtlasRedraw},
        {settingKey::textureAntiAliasing, SettingType::Bool, 0, 0, SettingReaction::Render},
        {settingKey::hinting, SettingType::Text, 0, 0, SettingReaction::CacheFill},
        {settingKey::nonTransparentGlyphs, SettingType::Bool, 0, 0, SettingReaction::Render},
        {settingKey::showAllBounds, SettingType::Bool, 0, 0, SettingReaction::AtlasRedraw},
        {settingKey::fixedWidthGlyphs, SettingType::Bool, 0, 0, SettingReaction::Render},
        {settingKey::glyphFixedWidth, SettingType::Integer, -kMaxLength, kMaxLength, SettingReaction::Render},
        {settingKey::adjustPaddingMetrics, SettingType::Bool, 0, 0, SettingReaction::Render},
        {settingKey::outlineAdjustsMetrics, SettingType::Bool, 0, 0, SettingReaction::Render},
        {settingKey::fill, SettingType::Bool, 0, 0, SettingReaction::Render},
        {settingKey::fillType, SettingType::Integer, 0, 0, SettingReaction::Render},
        {settingKey::fillColor, SettingType::Color, 0, 0, SettingReaction::Render},
        {settingKey::fillGradient, SettingType::Gradient, 0, 0, SettingReaction::Unobserved},
        {settingKey::fillGradientColors, SettingType::Map, 0, 0, SettingReaction::Unobserved},
        {settingKey::fillAngle, SettingType::Integer, 0, 0, SettingReaction::Render},
        {settingKey::fillImage, SettingType::Image, 0, 0, SettingReaction::Unobserved},
        {settingKey::fillImageScale, SettingType::Number, 0, 0, SettingReaction::Render},
        {settingKey::fillSmoothness, SettingType::WholeNumber, 0, kMaxFlatness, SettingReaction::Render},
        {settingKey::colorGlyphsAsShapes, SettingType::Bool, 0, 0, SettingReaction::Render},
        {settingKey::outline, SettingType::Bool, 0, 0, SettingReaction::Render},
        {settingKey::outlineWidth, SettingType::Number, 0, kMaxLength, SettingReaction::Render},
        {settingKey::outlineStyle, SettingType::Integer, 0, 0, SettingReaction::Render},
        {settingKey::outlineFillType, SettingType::Integer, 0, 0, SettingReaction::Render},
        {settingKey::outlineColor, SettingType::Color, 0, 0, SettingReaction::Render},
        {settingKey::outlineGradient, SettingType::Gradient, 0, 0, SettingReaction::Unobserved},
        {settingKey::outlineGradientColors, SettingType::Map, 0, 0, SettingReaction::Unobserved},
        {settingKey::outlineAngle, SettingType::Integer, 0, 0, SettingReaction::Render},
        {settingKey::outlineJoinStyle, SettingType::Integer, 0, 0, SettingReaction::Render},
        {settingKey::outlineMitreLimit, SettingType::Integer, 0, kMaxMitreLimit, SettingReaction::Render},
        {settingKey::outlineSmoothness, SettingType::WholeNumber, 0, kMaxFlatness, SettingReaction::Render},
        {settingKey::shadow, SettingType::Bool, 0, 0, SettingReaction::Render},
        {settingKey::shadowType, SettingType::Integer, 0, 0, SettingReaction::Unobserved},
        {settingKey::shadowOffsetX, SettingType::Number, -kMaxLength, kMaxLength, SettingReaction::Render},
        {settingKey::shadowOffsetY, SettingType::Number, -kMaxLength, kMaxLength, SettingReaction::Render},
        {settingKey::shadowBlurRadius, SettingType::WholeNumber, 0, kMaxBlurRadius, SettingReaction::Render},
        {settingKey::shadowColor, SettingType::Color, 0, 0, SettingReaction::Render},
        {settingKey::innerShadow, SettingType::Bool, 0, 0, SettingReaction::Render},
        {settingKey::innerShadowType, SettingType::Integer, 0, 0, SettingReaction::Unobserved},
        {settingKey::innerShadowOffsetX, SettingType::Number, -kMaxLength, kMaxLength, SettingReaction::Render},
        {settingKey::innerShadowOffsetY, SettingType::Number, -kMaxLength, kMaxLength, SettingReaction::Render},
        {settingKey::innerShadowBlurRadius, SettingType::WholeNumber, 0, kMaxBlurRadius, SettingReaction::Render},
        {settingKey::innerShadowColor, SettingType::Color, 0, 0, SettingReaction::Render},
        {settingKey::distanceFieldType, SettingType::Text, 0, 0, SettingReaction::Render},
        {settingKey::distanceFieldRange, SettingType::Integer, 1, kMaxDistanceFieldRange, SettingReaction::Render},
        {settingKey::fontXAdvanceDelta, SettingType::Number, -kMaxLength, kMaxLength, SettingReaction::PreviewRedraw},
        {settingKey::fontXOffsetDelta, SettingType::Number, -kMaxLength, kMaxLength, SettingReaction::PreviewRedraw},
        {settingKey::fontYOffsetDelta, SettingType::Number, -kMaxLength, kMaxLength, SettingReaction::PreviewRedraw},
        {settingKey::glyphMetrics, SettingType::Map, 0, 0, SettingReaction::Unobserved},
        {settingKey::exportConfigArray, SettingType::List, 0, 0, SettingReaction::Unobserved},
        {settingKey::exportPath, SettingType::Text, 0, 0, SettingReaction::Announced},
        {settingKey::exportType, SettingType::Integer, 0, 0, SettingReaction::Unobserved},
        {settingKey::exportKerningInfo, SettingType::Bool, 0, 0, SettingReaction::Unobserved},
        {settingKey::enginePreset, SettingType::Text, 0, 0, SettingReaction::Unobserved},
        {settingKey::transparentTexels, SettingType::Text, 0, 0, SettingReaction::Unobserved},
        {settingKey::gposKerning, SettingType::Bool, 0, 0, SettingReaction::Unobserved},
        {settingKey::pngOutline, SettingType::Bool, 0, 0, SettingReaction::Unobserved},
        {settingKey::verbose, SettingType::Bool, 0, 0, SettingReaction::Unobserved},
        {settingKey::previewText, SettingType::Text, 0, 0, SettingReaction::Unobserved},
        {settingKey::previewSizeIndex, SettingType::Integer, 0, 0, SettingReaction::Unobserved},
        {settingKey::renderPoint, SettingType::Text, 0, 0, SettingReaction::Unobserved},
        {settingKey::bgImage, SettingType::Image, 0, 0, SettingReaction::Unobserved},
        {settingKey::textRotation, SettingType::Number, 0, 0, SettingReaction::Unobserved},
        {settingKey::useKerningState, SettingType::Bool, 0, 0, SettingReaction::Unobserved},
    };
    // Handed out by reference because settingEntry() keeps pointers to these rows; pointers into a
    // returned copy would dangle as soon as that copy was gone.
    return entries;
}

// Finds the row through a hash instead of scanning the table on each call. For
// settingKey::shadowBlurRadius it returns the row with type WholeNumber, limits 0 and
// kMaxBlurRadius, and reaction Render. The key must be one of the catalogue's, since there is no
// fallback row to return.
const SettingEntry& settingEntry(const QString& key)
{
    // The lambda runs once, on the first call, and C++ makes other threads arriving meanwhile wait
    // for it. Because it calls settingCatalogue(), the table is complete before the index is and
    // is destroyed after it, so the pointers do not outlive their rows.
    static const QHash<QString, const SettingEntry*> byKey = [] {
        // Holds the addresses of the rows, which stay put because the vector is const and cannot
        // grow. insert() replaces an earlier entry, so if a key were listed twice, the later row
        // would be the one found.
        QHash<QString, const SettingEntry*> index;
        for (const SettingEntry& entry : settingCatalogue())
            index.insert(QString(entry.key), &entry);
        return index;
    }();
    // value() yields a null pointer for a key the index does not hold, which is what the assertion
    // tests.
    const SettingEntry* entry = byKey.value(key);
    Q_ASSERT_X(entry, "settingEntry", "a key outside the catalogue");
    return *entry;
}

} // namespace lk
