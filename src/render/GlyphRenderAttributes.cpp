#include "render/GlyphRenderAttributes.h"

namespace lk {

namespace {

Color colorForKey(const SettingsDictionary& d, const QString& key)
{
    return d.objectForKey<Color>(key).value_or(Color::clear());
}

} // namespace

GlyphRenderAttributes GlyphRenderAttributes::forDistanceFieldLayout() const
{
    GlyphRenderAttributes a;
    a.glyphPadding = glyphPadding + distanceFieldRoom(distanceFieldRange);
    a.distanceFieldType = distanceFieldType;
    a.distanceFieldRange = distanceFieldRange;
    return a;
}

GlyphRenderAttributes GlyphRenderAttributes::fromDictionary(const SettingsDictionary& d)
{
    GlyphRenderAttributes a;
    a.textureAntiAliasing = d.boolValueForKey(QStringLiteral("textureAntiAliasing"));
    a.glyphPadding = d.intValueForKey(QStringLiteral("glyphPadding"));
    a.nonTransparentGlyphs = d.boolValueForKey(QStringLiteral("nonTransparentGlyphs"));
    a.textureAtlasBackgroundColor = colorForKey(d, QStringLiteral("textureAtlasBackgroundColor"));

    a.fill = d.boolValueForKey(QStringLiteral("fill"));
    a.fillType = d.intValueForKey(QStringLiteral("fillType"));
    a.fillColor = colorForKey(d, QStringLiteral("fillColor"));
    a.fillGradient = d.objectForKey<Gradient>(QStringLiteral("fillGradient"));
    a.fillAngle = d.floatValueForKey(QStringLiteral("fillAngle"));
    a.fillImage = d.objectForKey<Image>(QStringLiteral("fillImage"));
    if (a.fillImage && a.fillImage->isNull())
        a.fillImage.reset();
    a.fillSmoothness = d.floatValueForKey(QStringLiteral("fillSmoothness"));

    a.shadow = d.boolValueForKey(QStringLiteral("shadow"));
    a.shadowOffsetX = d.floatValueForKey(QStringLiteral("shadowOffsetX"));
    a.shadowOffsetY = d.floatValueForKey(QStringLiteral("shadowOffsetY"));
    a.shadowBlurRadius = d.floatValueForKey(QStringLiteral("shadowBlurRadius"));
    a.shadowColor = colorForKey(d, QStringLiteral("shadowColor"));

    a.innerShadow = d.boolValueForKey(QStringLiteral("innerShadow"));
    a.innerShadowOffsetX = d.floatValueForKey(QStringLiteral("innerShadowOffsetX"));
    a.innerShadowOffsetY = d.floatValueForKey(QStringLiteral("innerShadowOffsetY"));
    a.innerShadowBlurRadius = d.floatValueForKey(QStringLiteral("innerShadowBlurRadius"));
    a.innerShadowColor = colorForKey(d, QStringLiteral("innerShadowColor"));

    a.outline = d.boolValueForKey(QStringLiteral("outline"));
    a.outlineWidth = d.floatValueForKey(QStringLiteral("outlineWidth"));
    a.outlineStyle = d.intValueForKey(QStringLiteral("outlineStyle"));
    a.outlineFillType = d.intValueForKey(QStringLiteral("outlineFillType"));
    a.outlineColor = colorForKey(d, QStringLiteral("outlineColor"));
    a.outlineGradient = d.objectForKey<Gradient>(QStringLiteral("outlineGradient"));
    a.outlineAngle = d.floatValueForKey(QStringLiteral("outlineAngle"));
    a.outlineJoinStyle = d.intValueForKey(QStringLiteral("outlineJoinStyle"));
    a.outlineMitreLimit = d.intValueForKey(QStringLiteral("outlineMitreLimit"));
    a.outlineSmoothness = d.floatValueForKey(QStringLiteral("outlineSmoothness"));
    a.distanceFieldType = distanceFieldTypeNamed(d.stringForKey(QStringLiteral("distanceFieldType")))
                              .value_or(DistanceFieldType::None);
    a.distanceFieldRange = int(d.intValueForKey(QStringLiteral("distanceFieldRange")));
    if (a.distanceFieldRange < 1)
        a.distanceFieldType = DistanceFieldType::None;
    return a;
}

} // namespace lk
