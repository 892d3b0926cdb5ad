#include "render/OutlineBand.h"

#include "render/OutlineDistance.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace lk {

namespace {

// The area of the unit pixel (centred on 0) where g . q <= t, for a unit vector g: the
// distribution of g . q over the pixel, a trapezoid of width |gx| + |gy|.
double areaBelow(double t, double gx, double gy)
{
    double a = std::fabs(gx), b = std::fabs(gy);
    if (a < b)
        std::swap(a, b);
    const double u = t + (a + b) / 2;
    if (u <= 0)
        return 0;
    if (u >= a + b)
        return 1;
    if (b < 1e-9)
        return std::clamp(u / a, 0.0, 1.0);
    if (u <= b)
        return u * u / (2 * a * b);
    if (u <= a)
        return (u - b / 2) / a;
    const double rest = a + b - u;
    return 1 - rest * rest / (2 * a * b);
}

// Samples a side of a pixel where the band's sides bend within it.
constexpr int kCornerSamples = 16;
// Two nearest edge points whose directions from the pixel differ by more than this (the cosine)
// make a corner or a ridge of the distance within reach of the pixel.
constexpr double kBendCosine = 0.985;

// The windings of the sample rows of one bitmap row: every sampled pixel of the row shares them.
std::vector<RowWinding> sampleRowWindings(const OutlineDistance& shape, double top)
{
    std::vector<RowWinding> rows;
    rows.reserve(kCornerSamples);
    for (int sy = 0; sy < kCornerSamples; ++sy)
        rows.push_back(shape.rowWinding(top - (sy + 0.5) / kCornerSamples));
    return rows;
}

// How far a sample's decision keeps from a bound before the bound alone decides it: far more
// than the error of a solved nearest point, so a bound never decides otherwise than solving would.
constexpr double kBoundMargin = 1e-9;

// The share of the pixel at (x, y) whose points lie in the band, sample by sample. A point lies in
// the band when a boundary point of the edge is within the band's reach on its side: `high` inside
// the ink, `-low` outside it. Every sample is within half a diagonal of the pixel's centre, so
// only the segments that come that much nearer the centre than the larger reach can answer, and a
// segment's distance from a sample differs from its distance from the centre by at most the
// sample's distance from the centre: most samples are decided by that bound without solving.
double sampledCoverage(const OutlineDistance& shape, const std::vector<RowWinding>& rows, int x, double top,
                       double low, double high, std::vector<std::pair<const EdgeSegment*, double>>& candidates)
{
    const Point centre{x + 0.5, top - 0.5};
    shape.segmentsWithin(centre, std::max(high, -low) + M_SQRT1_2, candidates);
    int in = 0;
    for (int sy = 0; sy < kCornerSamples; ++sy) {
        const double y = top - (sy + 0.5) / kCornerSamples;
        const RowWinding& winding = rows[size_t(sy)];
        for (int sx = 0; sx < kCornerSamples; ++sx) {
            const Point p{x + (sx + 0.5) / kCornerSamples, y};
            const double within = winding.at(p.x) != 0 ? high : -low;
            if (within < 0)
                continue;
            const double dx = (sx + 0.5) / kCornerSamples - 0.5, dy = (sy + 0.5) / kCornerSamples - 0.5;
            const double offset = std::sqrt(dx * dx + dy * dy);
            for (const auto& [segment, fromCentre] : candidates) {
                if (fromCentre - offset > within + kBoundMargin)
                    continue;
                if (!segment->mayBeInterior && fromCentre + offset < within - kBoundMargin) {
                    ++in;
                    break;
                }
                const NearestPoint n = segment->nearest(p);
                if (n.distance <= within && (!segment->mayBeInterior || shape.isBoundaryPoint(*segment, n.t))) {
                    ++in;
                    break;
                }
            }
        }
    }
    return double(in) / (kCornerSamples * kCornerSamples);
}

} // namespace

QImage outlineBandCoverage(const BezierPath& outline, double bandWidth, OutlineBandSide side, int width, int height,
                           bool antialias)
{
    QImage coverage(std::max(width, 0), std::max(height, 0), QImage::Format_Alpha8);
    if (coverage.isNull())
        return coverage;
    coverage.fill(0);
    if (!(bandWidth > 0) || !std::isfinite(bandWidth))
        return coverage;
    // The band in signed distance, positive inside.
    const double low = side == OutlineBandSide::Inside ? 0 : side == OutlineBandSide::Outside ? -bandWidth : -bandWidth / 2;
    const double high = low + bandWidth;
    // A pixel whose centre is farther than this from the edge cannot reach the band.
    const double reach = std::max(std::fabs(low), std::fabs(high)) + 1;
    const OutlineDistance shape(OutlineDistance::contoursOf(outline), reach);
    if (shape.isEmpty())
        return coverage;

    struct Near {
        double distance;
        Point at;
        bool atEnd;
    };
    std::vector<Near> near;
    std::vector<std::pair<const EdgeSegment*, double>> candidates;
    for (int row = 0; row < height; ++row) {
        const double y = height - row - 0.5;
        const RowWinding winding = shape.rowWinding(y);
        std::vector<RowWinding> sampleRows;
        uchar* line = coverage.scanLine(row);
        for (int x = 0; x < width; ++x) {
            const Point p{x + 0.5, y};
            // The nearest edge point, and whether another edge comes nearly as near from another
            // direction: then the band's sides are not straight across this pixel.
            near.clear();
            double nearest = reach;
            Point from;
            shape.forEachNearSegment(p, [&](const EdgeSegment& segment, const NearestPoint& n) {
                const Point at = segment.point(n.t);
                near.push_back({n.distance, at, n.t <= 0 || n.t >= 1});
                if (n.distance < nearest) {
                    nearest = n.distance;
                    from = at;
                }
            });
            if (nearest >= reach)
                continue;
            // On the edge itself there is no direction to go by.
            bool bends = nearest < 1e-9;
            const double ux = p.x - from.x, uy = p.y - from.y;
            for (const Near& other : near) {
                // A segment's end is nearest only where the next segment turns away from it (a
                // corner, which lies inside the pixel when it matters) or where that next segment
                // comes nearer anyway; the feet of segments met squarely are what bend the band.
                if (other.atEnd && other.distance > 1)
                    continue;
                if (other.distance > nearest + 1.5 || nearest < 1e-9 || other.distance < 1e-9)
                    continue;
                const double vx = p.x - other.at.x, vy = p.y - other.at.y;
                if ((ux * vx + uy * vy) / (nearest * other.distance) < kBendCosine)
                    bends = true;
            }
            const bool inside = winding.at(p.x) != 0;
            const double d = inside ? nearest : -nearest;
            double covered;
            // The signed distance changes by at most half a diagonal across the pixel: a pixel whose
            // whole range lies on one side of both band sides is covered wholly or not at all,
            // however the band bends, and the straight-across formula gives just that.
            const bool nearSide = !(d - M_SQRT1_2 > low && d + M_SQRT1_2 < high) && !(d + M_SQRT1_2 < low)
                                  && !(d - M_SQRT1_2 > high);
            if (!antialias) {
                covered = d >= low && d <= high ? 1 : 0;
            } else if (bends && nearSide) {
                if (sampleRows.empty())
                    sampleRows = sampleRowWindings(shape, y + 0.5);
                covered = sampledCoverage(shape, sampleRows, x, y + 0.5, low, high, candidates);
            } else if (nearest > 1e-9) {
                // The signed distance grows along g: away from the edge inside, towards it outside.
                const double sign = inside ? 1 : -1;
                const double gx = sign * (p.x - from.x) / nearest, gy = sign * (p.y - from.y) / nearest;
                covered = areaBelow(high - d, gx, gy) - areaBelow(low - d, gx, gy);
            } else {
                covered = std::clamp(high + 0.5, 0.0, 1.0) - std::clamp(low + 0.5, 0.0, 1.0);
            }
            line[x] = uchar(std::clamp(covered, 0.0, 1.0) * 255 + 0.5);
        }
    }
    return coverage;
}

} // namespace lk
