#include "render/EdgeColouring.h"

#include <cmath>

namespace lk {

namespace {

// sin(3) radians away from straight on: the bend past which msdf keeps an edge's meeting sharp.
constexpr double kCornerCrossThreshold = 0.14112000805986721;

Point unit(Point v)
{
    const double length = std::hypot(v.x, v.y);
    return length > 0 ? Point{v.x / length, v.y / length} : Point{};
}

EdgeColour nextInCycle(EdgeColour colour)
{
    switch (colour) {
    case kEdgeCyan: return kEdgeMagenta;
    case kEdgeMagenta: return kEdgeYellow;
    default: return kEdgeCyan;
    }
}

// A teardrop's one corner: three parts (splitting short contours into thirds first), the first
// and last of two colours that differ, the middle one white.
void colourTeardrop(OutlineContour& contour, size_t corner)
{
    OutlineContour ordered;
    for (size_t i = 0; i < contour.size(); ++i)
        ordered.push_back(contour[(corner + i) % contour.size()]);
    if (ordered.size() < 3) {
        OutlineContour thirds;
        for (const EdgeSegment& segment : ordered) {
            thirds.push_back(segment.part(0, 1.0 / 3));
            thirds.push_back(segment.part(1.0 / 3, 2.0 / 3));
            thirds.push_back(segment.part(2.0 / 3, 1));
        }
        ordered = std::move(thirds);
    }
    const EdgeColour parts[3] = {kEdgeMagenta, kEdgeWhite, kEdgeYellow};
    for (size_t i = 0; i < ordered.size(); ++i)
        ordered[i].colour = parts[3 * i / ordered.size()];
    contour = std::move(ordered);
}

} // namespace

bool isCorner(Point incoming, Point outgoing)
{
    const Point a = unit(incoming), b = unit(outgoing);
    return a.x * b.x + a.y * b.y <= 0 || std::fabs(a.x * b.y - a.y * b.x) > kCornerCrossThreshold;
}

void colourEdges(std::vector<OutlineContour>& contours)
{
    for (OutlineContour& contour : contours) {
        const size_t m = contour.size();
        std::vector<size_t> corners;
        for (size_t i = 0; i < m; ++i) {
            if (isCorner(contour[(i + m - 1) % m].direction(1), contour[i].direction(0)))
                corners.push_back(i);
        }
        if (corners.empty()) {
            for (EdgeSegment& segment : contour)
                segment.colour = kEdgeWhite;
        } else if (corners.size() == 1) {
            colourTeardrop(contour, corners.front());
        } else {
            const EdgeColour initial = kEdgeCyan;
            EdgeColour colour = initial;
            size_t spline = 0;
            for (size_t i = 0; i < m; ++i) {
                const size_t index = (corners.front() + i) % m;
                if (spline + 1 < corners.size() && corners[spline + 1] == index) {
                    ++spline;
                    EdgeColour next = nextInCycle(colour);
                    // The last run meets the first at the first corner: it takes the colour neither has.
                    if (spline + 1 == corners.size() && next == initial)
                        next = nextInCycle(next);
                    colour = next;
                }
                contour[index].colour = colour;
            }
        }
    }
}

} // namespace lk
