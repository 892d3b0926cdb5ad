#pragma once
// The outline of a picture's opaque part: where its alpha crosses one half, as closed polygons
// that follow the crossing between pixel centres (marching squares), so a colour bitmap glyph can
// be outlined and cast shadows like an outline glyph.

#include "platform/BezierPath.h"
#include "platform/Geometry.h"

#include <QImage>

namespace lk {

// The contours of the picture's alpha, placed so that the whole picture covers `placedIn` (y up).
// Outer contours and holes turn opposite ways, so the non-zero rule fills the opaque part.
BezierPath alphaContour(const QImage& picture, const Rect& placedIn);

} // namespace lk
