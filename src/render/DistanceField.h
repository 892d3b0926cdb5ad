#pragma once
// Distance fields of glyph outlines: per texel the signed distance to the glyph's edge, so that
// an engine's shader draws the glyph sharp at any scale.
//
// - "sdf": the true distance. "psdf": the distance to the nearest edge's line beyond its ends
//   (straight edges stay straight to their ends). Both are stored in alpha under white, so an
//   engine that premultiplies alpha on upload finds the distance in all four channels.
// - "msdf": three channels, each the pseudo-distance to the nearest edge of its colour
//   (EdgeColouring.h); the median of the three is the distance, and corners stay sharp.
//   "mtsdf": msdf in RGB and the true distance in alpha.
// A texel holds 0.5 + d / range (d in pixels, positive inside), clamped to 0..1 and stored in
// eight bits, so the edge lies at 0.5 and the field spans `range` pixels.
//
// Multi-channel fields are corrected where their bilinear interpolation would draw something
// the outline does not have: a texel whose median has the wrong side, and the texels around a
// spot between texel centres where the interpolated median is on the wrong side by more than a
// small tolerance (channels that clash at corners and where edges come close) take the true
// distance in all channels.

#include "platform/BezierPath.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <optional>

namespace lk {

enum class DistanceFieldType { None, Sdf, Psdf, Msdf, Mtsdf };

// The type a setting names ("none", "sdf", "psdf", "msdf", "mtsdf"); nothing for another text.
std::optional<DistanceFieldType> distanceFieldTypeNamed(const QString& name);
QString distanceFieldTypeName(DistanceFieldType type);

// The texel of the field's far outside (distance 0 in every channel that holds one), which fills
// the atlas between the glyphs.
QColor distanceFieldFarOutside(DistanceFieldType type);

// The field of the outline (y-up pixels of the bitmap, origin at its bottom-left corner) over a
// bitmap of width x height texels, straight RGBA (QImage::Format_RGBA8888, top row first).
QImage renderDistanceField(const BezierPath& outline, DistanceFieldType type, int range, int width, int height);

} // namespace lk
