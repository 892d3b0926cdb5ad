#pragma once
// A glyph outline of FreeType's, in font units, traced into a path in points.

#include "platform/BezierPath.h"

#include <ft2build.h>
#include FT_OUTLINE_H

namespace lk {

// Appends the outline's contours, each closed, with every point multiplied by `scale`. TrueType
// contours imply an on-curve point midway between two off-curve points; it is taken exactly, in
// double, where FreeType's own walk would take it in whole font units. False, with nothing
// appended, for a malformed outline.
bool appendFontOutline(const FT_Outline& outline, double scale, BezierPath& path);

} // namespace lk
