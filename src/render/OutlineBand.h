#pragma once
// The band of a round-join outline, exactly: the points within the outline width of the glyph's
// edge (inside it, outside it, or half on each side), which is what a stroke with round joins
// covers. Each pixel's coverage comes from the exact signed distance at its centre and the
// direction to the nearest edge point: the band is taken as straight across the pixel, and the
// area of the pixel between its two sides is the coverage (exact for straight edges, and for
// curves whose radius is large against a pixel).

#include "platform/BezierPath.h"

#include <QImage>

namespace lk {

enum class OutlineBandSide { Centred, Inside, Outside };

// The band's coverage over a bitmap of width x height pixels (y-up outline, origin at the
// bitmap's bottom-left corner), as QImage::Format_Alpha8, top row first. Without anti-aliasing a
// pixel is covered wholly when its centre lies in the band.
QImage outlineBandCoverage(const BezierPath& outline, double bandWidth, OutlineBandSide side, int width, int height,
                           bool antialias);

} // namespace lk
