/*
 * Turns a path into closed contours of line, quadratic and cubic segments, then answers winding
 * and distance queries on them. The constructor flattens the contours into one segment list,
 * probes the ink beside each segment, and files the segments in a grid of cells. Winding queries
 * scan the whole list and work at any distance, while the grid is laid out for points within the
 * reach given at construction. Distances carry no side of their own, so the caller supplies it,
 * usually from a row's winding.
 */
#include "render/OutlineDistance.h"

#include <algorithm>
#include <cmath>

namespace lk {

namespace {

// A cubic whose control points lie within this of a quadratic's (in pixels) is that quadratic.
constexpr double kQuadraticTolerance = 1e-7;
// How far beside a segment its two sides are probed for ink, in pixels.
constexpr double kSideProbe = 1e-4;
// Where along a segment its sides are probed when the shape is built.
constexpr double kProbeAt[] = {0.25, 0.5, 0.75};
// The grid never has more cells than this a side; a larger outline gets larger cells.
constexpr int kMaxGridSide = 128;

bool isFinite(Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// A zero direction gives a zero normal. Both side probes then land on the same point and agree, so
// such a point never counts as boundary.
Point leftNormal(Point direction)
{
    const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    return length > 0 ? Point{-direction.y / length, direction.x / length} : Point{};
}

class ContourBuilder {
public:
    void moveTo(Point p)
    {
        close();
        m_start = m_current = p;
    }
    void add(const EdgeSegment& segment)
    {
        // A segment with a non-finite point is dropped whole and the pen stays put, so the next
        // segment starts from the last good point.
        for (int i = 0; i <= segment.degree; ++i) {
            if (!isFinite(segment.p[size_t(i)]))
                return;
        }
        if (!segment.isPoint())
            m_open.push_back(segment);
        // The pen moves even when a segment that is only a point was left out.
        m_current = segment.p[size_t(segment.degree)];
    }
    void lineTo(Point p) { add(EdgeSegment::line(m_current, p)); }
    void curveTo(Point c1, Point c2, Point end)
    {
        // A quadratic with control q, written as a cubic, has c1 = (start + 2q) / 3 and c2 = (end
        // + 2q) / 3. Solving each for q must give the same point. With start 0, end 6, c1 2 and c2
        // 4, both give 3, so the curve is stored as a quadratic.
        const Point q1{(3 * c1.x - m_current.x) / 2, (3 * c1.y - m_current.y) / 2};
        const Point q2{(3 * c2.x - end.x) / 2, (3 * c2.y - end.y) / 2};
        if (std::fabs(q1.x - q2.x) <= kQuadraticTolerance && std::fabs(q1.y - q2.y) <= kQuadraticTolerance)
            add(EdgeSegment::quadratic(m_current, Point{(q1.x + q2.x) / 2, (q1.y + q2.y) / 2}, end));
        else
            add(EdgeSegment::cubic(m_current, c1, c2, end));
    }
    // Fills close every contour: the way back to its start is an edge too.
    void close()
    {
        if (!(m_current == m_start))
            lineTo(m_start);
        // Drawing that goes on after a close without a move starts at the contour's start.
        m_current = m_start;
        if (!m_open.empty())
            m_contours.push_back(std::move(m_open));
        m_open.clear();
    }
    std::vector<OutlineContour> finish()
    {
        close();
        return std::move(m_contours);
    }

private:
    Point m_start, m_current;
    OutlineContour m_open;
    std::vector<OutlineContour> m_contours;
};

} // namespace

// Sorts the crossings and keeps the running sum of their directions. Crossings +1 at 2 and -1 at 5
// give windings 1 and 0 after them.
RowWinding::RowWinding(std::vector<std::pair<double, int>> crossings)
{
    std::sort(crossings.begin(), crossings.end());
    m_x.reserve(crossings.size());
    m_windingAfter.reserve(crossings.size());
    int winding = 0;
    for (const auto& [x, direction] : crossings) {
        winding += direction;
        m_x.push_back(x);
        m_windingAfter.push_back(winding);
    }
}

int RowWinding::at(double x) const
{
    // Finds the first crossing not left of x, so a point exactly on a crossing still has the
    // winding to its left. With crossings at 2 and 5, x = 2 gives 0 and x = 5 gives 1.
    const auto after = std::lower_bound(m_x.begin(), m_x.end(), x);
    return after == m_x.begin() ? 0 : m_windingAfter[size_t(after - m_x.begin() - 1)];
}

std::vector<std::pair<double, double>> RowWinding::insideSpans() const
{
    std::vector<std::pair<double, double>> spans;
    for (size_t i = 0; i + 1 < m_x.size(); ++i) {
        if (m_windingAfter[i] == 0)
            continue;
        // Spans that touch are joined, so a crossing that only changes the winding from 1 to 2
        // does not split the ink. Windings 1, 2, 1, 0 after 0, 2, 4, 6 give the single span 0 to
        // 6.
        if (!spans.empty() && spans.back().second == m_x[i])
            spans.back().second = m_x[i + 1];
        else
            spans.emplace_back(m_x[i], m_x[i + 1]);
    }
    return spans;
}

std::vector<OutlineContour> OutlineDistance::contoursOf(const BezierPath& path)
{
    ContourBuilder builder;
    for (const BezierPath::Element& e : path.elements()) {
        switch (e.type) {
        case BezierPath::ElementType::MoveTo: builder.moveTo(e.points[0]); break;
        case BezierPath::ElementType::LineTo: builder.lineTo(e.points[0]); break;
        case BezierPath::ElementType::CurveTo: builder.curveTo(e.points[0], e.points[1], e.points[2]); break;
        case BezierPath::ElementType::ClosePath: builder.close(); break;
        }
    }
    return builder.finish();
}

OutlineDistance::OutlineDistance(std::vector<OutlineContour> contours, double reach)
    : m_contours(std::move(contours))
    , m_reach(std::isfinite(reach) ? std::max(reach, 0.0) : 0.0)
{
    for (const OutlineContour& contour : m_contours)
        m_segments.insert(m_segments.end(), contour.begin(), contour.end());
    // The bounds share the segments' indices and must be complete before the sides are probed,
    // because rowWinding reads them.
    for (const EdgeSegment& segment : m_segments)
        m_bounds.push_back(segment.bounds());
    findInsideSides();
    buildGrid();
}

RowWinding OutlineDistance::rowWinding(double row) const
{
    std::vector<std::pair<double, int>> crossings;
    for (size_t s = 0; s < m_segments.size(); ++s) {
        if (row >= m_bounds[s].minY() && row <= m_bounds[s].maxY())
            m_segments[s].addRowCrossings(row, crossings);
    }
    return RowWinding(std::move(crossings));
}

// Each call scans every segment, so callers with many points on one row should keep a single
// RowWinding instead.
int OutlineDistance::windingAt(Point p) const
{
    return rowWinding(p.y).at(p.x);
}

// A point is boundary when exactly one side of it holds ink.
bool OutlineDistance::isBoundaryPoint(const EdgeSegment& segment, double t) const
{
    const Point at = segment.point(t);
    const Point n = leftNormal(segment.direction(t));
    const bool left = windingAt(Point{at.x + kSideProbe * n.x, at.y + kSideProbe * n.y}) != 0;
    const bool right = windingAt(Point{at.x - kSideProbe * n.x, at.y - kSideProbe * n.y}) != 0;
    return left != right;
}

void OutlineDistance::findInsideSides()
{
    // Each segment learns its inside side from the ink beside it. Where neither or both sides hold
    // ink (an edge inside another contour, or two edges on top of each other), the segment is not
    // boundary there and its points are checked one by one when they are asked for.
    const auto assign = [&](EdgeSegment& segment) {
        int leftVotes = 0, rightVotes = 0;
        for (double t : kProbeAt) {
            const Point at = segment.point(t);
            const Point n = leftNormal(segment.direction(t));
            const bool left = windingAt(Point{at.x + kSideProbe * n.x, at.y + kSideProbe * n.y}) != 0;
            const bool right = windingAt(Point{at.x - kSideProbe * n.x, at.y - kSideProbe * n.y}) != 0;
            if (left && !right)
                ++leftVotes;
            else if (right && !left)
                ++rightVotes;
            else
                segment.mayBeInterior = true;
        }
        // One undecided probe is enough to set mayBeInterior, while the side still follows the
        // votes. Two left votes and one undecided probe give side 1 with the flag set; a tie also
        // gives 1.
        segment.insideSide = rightVotes > leftVotes ? -1 : 1;
    };
    for (EdgeSegment& segment : m_segments)
        assign(segment);
    // The contours' copies carry the same sides, for the callers that walk contours.
    size_t k = 0;
    // This walk must follow the order in which the constructor flattened the contours, since k
    // alone pairs each copy with its segment.
    for (OutlineContour& contour : m_contours) {
        for (EdgeSegment& segment : contour)
            segment = m_segments[k++];
    }
}

void OutlineDistance::buildGrid()
{
    // Without segments the cell table stays empty, which cellOf reports as -1.
    if (m_segments.empty())
        return;
    Rect all = m_segments.front().bounds();
    for (const EdgeSegment& segment : m_segments)
        all = unionRect(all, segment.bounds().insetBy(-1e-9, -1e-9));
    // Growing the box by the reach puts every point that near a segment on the grid, so a point
    // off the grid has nothing within reach.
    all = all.insetBy(-m_reach, -m_reach);
    m_gridOrigin = all.origin;
    // Cells about as large as the reach keep each cell's list short; at least a pixel.
    const double longest = std::max(all.width(), all.height());
    // With a reach of 4, a longest side of 300 keeps cells of 4, while 1000 needs cells of 1000 /
    // 128 = 7.8125.
    m_cell = std::max({m_reach, 1.0, longest / kMaxGridSide});
    m_columns = std::max(1, int(std::ceil(all.width() / m_cell)));
    m_rows = std::max(1, int(std::ceil(all.height() / m_cell)));

    // A segment is filed under every cell its box, grown by the reach, touches. One cell's list
    // therefore holds all segments within reach of any point in that cell. The clamp keeps a box
    // ending exactly on the grid's far edge in the last cell.
    const auto cellRange = [&](const EdgeSegment& segment, int& c0, int& c1, int& r0, int& r1) {
        const Rect b = segment.bounds().insetBy(-m_reach, -m_reach);
        c0 = std::clamp(int(std::floor((b.minX() - m_gridOrigin.x) / m_cell)), 0, m_columns - 1);
        c1 = std::clamp(int(std::floor((b.maxX() - m_gridOrigin.x) / m_cell)), 0, m_columns - 1);
        r0 = std::clamp(int(std::floor((b.minY() - m_gridOrigin.y) / m_cell)), 0, m_rows - 1);
        r1 = std::clamp(int(std::floor((b.maxY() - m_gridOrigin.y) / m_cell)), 0, m_rows - 1);
    };
    std::vector<int> counts(size_t(m_columns) * size_t(m_rows) + 1, 0);
    for (const EdgeSegment& segment : m_segments) {
        int c0, c1, r0, r1;
        cellRange(segment, c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c)
                ++counts[size_t(r) * size_t(m_columns) + size_t(c)];
        }
    }
    // Each cell's list starts where the previous one ends, and the extra last entry is the total.
    // Counts 2, 0, 3 give starts 0, 2, 2, 5.
    m_cellStart.assign(counts.size(), 0);
    for (size_t i = 1; i < counts.size(); ++i)
        m_cellStart[i] = m_cellStart[i - 1] + counts[i - 1];
    m_cellSegments.assign(size_t(m_cellStart.back()), 0);
    // These are the next free slots of each cell. The second pass must visit the same cells as the
    // counting pass, or entries would spill into a neighbour's list.
    std::vector<int> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    for (size_t s = 0; s < m_segments.size(); ++s) {
        int c0, c1, r0, r1;
        cellRange(m_segments[s], c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c)
                m_cellSegments[size_t(fill[size_t(r) * size_t(m_columns) + size_t(c)]++)] = int(s);
        }
    }
}

int OutlineDistance::cellOf(Point p) const
{
    if (m_cellStart.empty())
        return -1;
    const double cx = std::floor((p.x - m_gridOrigin.x) / m_cell);
    const double cy = std::floor((p.y - m_gridOrigin.y) / m_cell);
    // Compared as doubles before the conversion to int, so huge or NaN coordinates are turned away
    // here.
    if (!(cx >= 0 && cx < m_columns && cy >= 0 && cy < m_rows))
        return -1;
    return int(cy) * m_columns + int(cx);
}

void OutlineDistance::segmentsWithin(Point p, double radius,
                                     std::vector<std::pair<const EdgeSegment*, double>>& out) const
{
    // Emptied first, so a caller can reuse one vector for many points.
    out.clear();
    forEachSegmentWithin(p, radius, [&](const EdgeSegment& segment, const NearestPoint& nearest) {
        out.emplace_back(&segment, nearest.distance);
    });
}

double OutlineDistance::signedDistance(Point p, bool inside) const
{
    // The search starts at the reach, which caps the result: with a reach of 4 and nothing nearer,
    // an outside point gives -4.
    double nearest = m_reach;
    forEachNearSegment(p, [&](const EdgeSegment&, const NearestPoint& n) { nearest = std::min(nearest, n.distance); });
    return inside ? nearest : -nearest;
}

} // namespace lk
