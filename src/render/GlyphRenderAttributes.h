#pragma once
// The style settings one glyph render reads, taken out of the attributes
// dictionary once per render. Absent keys read as 0, NO or nothing; an absent
// colour reads as fully transparent, so whatever it would paint stays invisible.

#include "platform/Color.h"
#include "platform/Gradient.h"
#include "platform/Image.h"
#include "project/SettingsDictionary.h"
#include "render/DistanceField.h"

#include <QtGlobal>
#include <optional>

namespace lk {

struct GlyphRenderAttributes {
    bool textureAntiAliasing = false;
    qint64 glyphPadding = 0;
    bool nonTransparentGlyphs = false;
    Color textureAtlasBackgroundColor = Color::clear();

    bool fill = false;
    qint64 fillType = 0; // 0 colour, 1 gradient, 2 image
    Color fillColor = Color::clear();
    // Colour glyphs are filled as plain shapes instead of drawn in their own colours.
    bool colorGlyphsAsShapes = false;
    std::optional<Gradient> fillGradient;
    float fillAngle = 0;
    std::optional<Image> fillImage; // absent when the picture holds no pixels
    float fillSmoothness = 0;

    bool shadow = false;
    float shadowOffsetX = 0;
    float shadowOffsetY = 0;
    float shadowBlurRadius = 0;
    Color shadowColor = Color::clear();

    bool innerShadow = false;
    float innerShadowOffsetX = 0;
    float innerShadowOffsetY = 0;
    float innerShadowBlurRadius = 0;
    Color innerShadowColor = Color::clear();

    bool outline = false;
    float outlineWidth = 0;
    qint64 outlineStyle = 0;    // 0 centred, 1 inside, 2 outside
    qint64 outlineFillType = 0; // 0 colour, 1 gradient
    Color outlineColor = Color::clear();
    std::optional<Gradient> outlineGradient;
    float outlineAngle = 0;
    qint64 outlineJoinStyle = 0; // 0 mitre, 1 round, 2 bevel
    qint64 outlineMitreLimit = 0;
    float outlineSmoothness = 0;

    // A distance field in place of the styled glyph, over `distanceFieldRange` pixels.
    DistanceFieldType distanceFieldType = DistanceFieldType::None;
    int distanceFieldRange = 0;

    // The attributes a field's bitmap is laid out with: no fill, outline or shadows take room, and
    // the padding grows by the field's room (distanceFieldRoom).
    GlyphRenderAttributes forDistanceFieldLayout() const;

    static GlyphRenderAttributes fromDictionary(const SettingsDictionary& attributes);
};

// The room a field takes beyond the padding on every side: half the range, and half a pixel more
// for the fraction of the glyph's bearing, so no field is cut at the bitmap's edge.
inline int distanceFieldRoom(int range)
{
    return (range + 2) / 2;
}

} // namespace lk
