/*
 * Turns the settings dictionary into the plain attributes a glyph render reads, so that one read
 * can serve many records. Reading settles a few values on the way: a missing colour becomes clear,
 * a null fill image is dropped and a distance field without a usable range is switched off. Style
 * and type numbers pass through as stored, and the painting code decides what an unknown one
 * draws. A second, reduced set for distance field layout is derived from a set already read.
 */
#include "render/GlyphRenderAttributes.h"

#include "project/HintingSetting.h"
#include "project/SettingCatalogue.h"

namespace lk {

namespace {

Color colorForKey(const SettingsDictionary& d, const QString& key)
{
    return d.objectForKey<Color>(key).value_or(Color::clear());
}

} // namespace

// Starts from a default set, so the fill, shadow and outline settings of this one do not carry
// over.
GlyphRenderAttributes GlyphRenderAttributes::forDistanceFieldLayout() const
{
    GlyphRenderAttributes a;
    // The field's room is added to the user's padding rather than replacing it.
    a.glyphPadding = glyphPadding + distanceFieldRoom(distanceFieldRange);
    a.distanceFieldType = distanceFieldType;
    a.distanceFieldRange = distanceFieldRange;
    return a;
}

GlyphRenderAttributes GlyphRenderAttributes::fromDictionary(const SettingsDictionary& d)
{
    GlyphRenderAttributes a;
    // Mono hinting fits outlines for pixels fully on or off, so they are drawn without smoothing.
    a.textureAntiAliasing = d.boolValueForKey(settingKey::textureAntiAliasing) && projectHinting(d) != Hinting::Mono;
    a.glyphPadding = d.intValueForKey(settingKey::glyphPadding);
    a.nonTransparentGlyphs = d.boolValueForKey(settingKey::nonTransparentGlyphs);
    a.textureAtlasBackgroundColor = colorForKey(d, settingKey::textureAtlasBackgroundColor);

    a.fill = d.boolValueForKey(settingKey::fill);
    // With the fill on, a type other than 0, 1 or 2 makes paintGlyph skip the whole layer, outline
    // included.
    a.fillType = d.intValueForKey(settingKey::fillType);
    a.fillColor = colorForKey(d, settingKey::fillColor);
    a.colorGlyphsAsShapes = d.boolValueForKey(settingKey::colorGlyphsAsShapes);
    a.fillGradient = d.objectForKey<Gradient>(settingKey::fillGradient);
    a.fillAngle = d.floatValueForKey(settingKey::fillAngle);
    a.fillImage = d.objectForKey<Image>(settingKey::fillImage);
    // paintGlyph tests only whether an image is present before it dereferences it for a pattern
    // fill, so a null one must count as absent.
    if (a.fillImage && a.fillImage->isNull())
        a.fillImage.reset();
    a.fillSmoothness = d.floatValueForKey(settingKey::fillSmoothness);

    a.shadow = d.boolValueForKey(settingKey::shadow);
    a.shadowOffsetX = d.floatValueForKey(settingKey::shadowOffsetX);
    a.shadowOffsetY = d.floatValueForKey(settingKey::shadowOffsetY);
    a.shadowBlurRadius = d.floatValueForKey(settingKey::shadowBlurRadius);
    a.shadowColor = colorForKey(d, settingKey::shadowColor);

    a.innerShadow = d.boolValueForKey(settingKey::innerShadow);
    a.innerShadowOffsetX = d.floatValueForKey(settingKey::innerShadowOffsetX);
    a.innerShadowOffsetY = d.floatValueForKey(settingKey::innerShadowOffsetY);
    a.innerShadowBlurRadius = d.floatValueForKey(settingKey::innerShadowBlurRadius);
    a.innerShadowColor = colorForKey(d, settingKey::innerShadowColor);

    a.outline = d.boolValueForKey(settingKey::outline);
    a.outlineWidth = d.floatValueForKey(settingKey::outlineWidth);
    a.outlineStyle = d.intValueForKey(settingKey::outlineStyle);
    a.outlineFillType = d.intValueForKey(settingKey::outlineFillType);
    a.outlineColor = colorForKey(d, settingKey::outlineColor);
    a.outlineGradient = d.objectForKey<Gradient>(settingKey::outlineGradient);
    a.outlineAngle = d.floatValueForKey(settingKey::outlineAngle);
    a.outlineJoinStyle = d.intValueForKey(settingKey::outlineJoinStyle);
    a.outlineMitreLimit = d.intValueForKey(settingKey::outlineMitreLimit);
    a.outlineSmoothness = d.floatValueForKey(settingKey::outlineSmoothness);
    a.distanceFieldType = distanceFieldTypeNamed(d.stringForKey(settingKey::distanceFieldType))
                              .value_or(DistanceFieldType::None);
    a.distanceFieldRange = int(d.intValueForKey(settingKey::distanceFieldRange));
    // A range of 0 turns a named field type into None, while 1 keeps it; the range itself stays as
    // read.
    if (a.distanceFieldRange < 1)
        a.distanceFieldType = DistanceFieldType::None;
    return a;
}

} // namespace lk
