#pragma once
// The exact distance from points of the plane to a glyph's outline, and which points are inside
// it by the non-zero rule: what distance fields and round-join outlines are made from.
//
// The outline is kept as its segments (lines, quadratic and cubic curves, never flattened), each
// knowing which side its ink lies on, so the distance of a point comes signed. Queries only ever
// need the segments within a fixed reach (the distance beyond which a field or an outline band
// holds no information), so the segments are filed in a grid of cells by their bounds grown by
// that reach, and a query looks at its own cell's few. Where contours overlap, the parts of
// segments that lie inside other ink are not boundary: a nearest point there does not count.
//
// Built once, an object is only read, so any number of threads may query it side by side.

#include "platform/BezierPath.h"
#include "render/EdgeSegment.h"

#include <algorithm>
#include <vector>

namespace lk {

using OutlineContour = std::vector<EdgeSegment>;

// Where one horizontal line crosses the outline: each x with the winding to its right.
class RowWinding {
public:
    RowWinding(std::vector<std::pair<double, int>> crossings);
    // The winding number of the point (x, row); non-zero is inside.
    int at(double x) const;
    // The stretches of the row that are inside, left to right.
    std::vector<std::pair<double, double>> insideSpans() const;

private:
    std::vector<double> m_x;
    std::vector<int> m_windingAfter;
};

class OutlineDistance {
public:
    // The contours of a path, closed, with segments that have no length left out and a quadratic
    // segment that the path holds as its cubic taken back to the quadratic.
    static std::vector<OutlineContour> contoursOf(const BezierPath& path);

    // `reach`: queries answer exactly up to this distance from the outline.
    OutlineDistance(std::vector<OutlineContour> contours, double reach);

    bool isEmpty() const { return m_segments.empty(); }
    const std::vector<EdgeSegment>& segments() const { return m_segments; }
    const std::vector<OutlineContour>& contours() const { return m_contours; }
    double reach() const { return m_reach; }

    RowWinding rowWinding(double row) const;
    int windingAt(Point p) const;

    // The distance to the outline, positive inside, exact up to the reach and the reach (signed)
    // beyond it. `inside` is whether the point is inside (from a RowWinding of its row).
    double signedDistance(Point p, bool inside) const;

    // The segments that come within `radius` of p (at most the reach less a pixel), whether or not
    // that nearest point is on the boundary: what every point within a pixel of p needs to look at.
    // Each comes with its distance from p.
    void segmentsWithin(Point p, double radius, std::vector<std::pair<const EdgeSegment*, double>>& out) const;

    // Calls f(segment, nearest) for every segment that may lie within the reach of p and whose
    // nearest point to p is on the shape's boundary.
    template <typename F>
    void forEachNearSegment(Point p, F&& f) const
    {
        forEachSegmentWithin(p, m_reach, [&](const EdgeSegment& segment, const NearestPoint& nearest) {
            if (!segment.mayBeInterior || isBoundaryPoint(segment, nearest.t))
                f(segment, nearest);
        });
    }

    // The point of the segment at t separates ink from no ink.
    bool isBoundaryPoint(const EdgeSegment& segment, double t) const;

private:
    // Calls f(segment, nearest) for every segment of p's cell whose nearest point lies within
    // radius (at most the reach) of p.
    template <typename F>
    void forEachSegmentWithin(Point p, double radius, F&& f) const
    {
        const int cell = cellOf(p);
        if (cell < 0)
            return;
        for (int k = m_cellStart[size_t(cell)]; k < m_cellStart[size_t(cell) + 1]; ++k) {
            const int index = m_cellSegments[size_t(k)];
            const Rect& b = m_bounds[size_t(index)];
            // The curve lies within its control points' bounds: beyond the radius of those, of it too.
            const double dx = std::max({b.minX() - p.x, p.x - b.maxX(), 0.0});
            const double dy = std::max({b.minY() - p.y, p.y - b.maxY(), 0.0});
            if (dx * dx + dy * dy > radius * radius)
                continue;
            const EdgeSegment& segment = m_segments[size_t(index)];
            const NearestPoint nearest = segment.nearest(p);
            if (nearest.distance <= radius)
                f(segment, nearest);
        }
    }

    void findInsideSides();
    void buildGrid();
    int cellOf(Point p) const;

    std::vector<OutlineContour> m_contours;
    std::vector<EdgeSegment> m_segments;
    std::vector<Rect> m_bounds; // each segment's control-point bounds
    double m_reach = 0;
    // The grid: cells of m_cell pixels from m_gridOrigin, m_columns x m_rows; cell c's segments are
    // m_cellSegments[m_cellStart[c] .. m_cellStart[c + 1]).
    Point m_gridOrigin;
    double m_cell = 1;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<int> m_cellStart;
    std::vector<int> m_cellSegments;
};

} // namespace lk
