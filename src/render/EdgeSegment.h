#pragma once
// One piece of a glyph's outline: a line, a quadratic or a cubic Bézier segment, with the exact
// nearest point to any point of the plane and the places where it crosses a horizontal line.
//
// The nearest point is found exactly rather than on a flattened copy: a line by projection, a
// quadratic by the real roots of the cubic its squared distance's derivative is, a cubic by
// Newton's method on that derivative from evenly spread starts, which converges to the root in
// a few steps wherever the start lies in its basin. Coordinates are y-up pixels.

#include "platform/Geometry.h"

#include <array>
#include <vector>

namespace lk {

// Channels of a multi-channel distance field an edge contributes to, as bits (red 1, green 2,
// blue 4); the single-channel fields and the outline code ignore it.
enum EdgeColour : unsigned char {
    kEdgeRed = 1,
    kEdgeGreen = 2,
    kEdgeBlue = 4,
    kEdgeYellow = kEdgeRed | kEdgeGreen,
    kEdgeMagenta = kEdgeRed | kEdgeBlue,
    kEdgeCyan = kEdgeGreen | kEdgeBlue,
    kEdgeWhite = kEdgeRed | kEdgeGreen | kEdgeBlue,
};

// The point of a segment nearest to a query point.
struct NearestPoint {
    double distance = 0; // unsigned, in pixels
    double t = 0;        // the segment's parameter there, 0 to 1
    // How far the direction from that point to the query point is from the segment's normal
    // (|cos| of the angle to the tangent): where two segments meet at a corner both are equally
    // near, and the one met more squarely decides the side.
    double obliqueness = 0;
};

struct EdgeSegment {
    int degree = 1;              // 1 line, 2 quadratic, 3 cubic
    std::array<Point, 4> p{};    // the first degree + 1 are used
    EdgeColour colour = kEdgeWhite;
    // Which side of the segment the shape's ink lies on: +1 left of its direction, -1 right.
    int insideSide = 1;
    // Some part of the segment lies inside other ink (an overlap of contours), so its nearest
    // point is checked to lie on the shape's boundary before it counts.
    bool mayBeInterior = false;

    static EdgeSegment line(Point a, Point b);
    static EdgeSegment quadratic(Point a, Point control, Point b);
    static EdgeSegment cubic(Point a, Point c1, Point c2, Point b);

    Point point(double t) const;
    // The tangent at t; at an end where control points coincide with it, the direction the
    // curve leaves in (never the zero vector for a segment that is not a point).
    Point direction(double t) const;
    NearestPoint nearest(Point q) const;
    // The signed distance to the tangent line at the end nearest to q when q lies beyond that
    // end along the tangent, and the true signed distance otherwise: the pseudo-distance of
    // multi-channel fields, which keeps corners sharp. Positive on the inside side.
    double pseudoDistance(Point q, const NearestPoint& nearest) const;
    // The true distance signed by the side of the segment q lies on; positive on the inside side.
    double signedDistance(Point q, const NearestPoint& nearest) const;

    // Adds the x of every crossing with the line y = row to `crossings` with its winding
    // direction (+1 upwards, -1 downwards). Ends count half-open (the lower end counts, the upper
    // does not), so a contour passing through a vertex counts once.
    void addRowCrossings(double row, std::vector<std::pair<double, int>>& crossings) const;

    // Control-point bounds (the curve lies inside them).
    Rect bounds() const;
    // The part from t0 to t1, as a segment of the same degree.
    EdgeSegment part(double t0, double t1) const;
    // Has no length: every point is the same.
    bool isPoint() const;
};

} // namespace lk
