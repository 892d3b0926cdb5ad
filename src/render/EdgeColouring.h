#pragma once
// The colouring of a shape's edges for a multi-channel distance field. Each channel of the field
// is the distance to the nearest edge of its colour; where two edges meet at a corner they get
// colours that share one channel only, so the other two channels each see one edge alone and
// their median keeps the corner sharp instead of rounding it as a single distance does.
//
// A contour without corners gets one colour (all channels); a contour with one corner (a
// teardrop) is cut into three parts around it, coloured so that the two parts that meet at the
// corner differ; a contour with more corners changes colour at each, cycling through cyan,
// magenta and yellow, and the last run differs from the first, which it meets.

#include "render/OutlineDistance.h"

#include <vector>

namespace lk {

// Two edges meeting at an angle of more than about 8 degrees make a corner.
bool isCorner(Point incoming, Point outgoing);

void colourEdges(std::vector<OutlineContour>& contours);

} // namespace lk
