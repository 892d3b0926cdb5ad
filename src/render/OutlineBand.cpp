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

// The share of the pixel at (x, y) whose points lie in the band, sample by sample.
double sampledCoverage(const OutlineDistance& shape, int x, double top, double low, double high)
{
    int in = 0;
    for (int sy = 0; sy < kCornerSamples; ++sy) {
        const double y = top - (sy + 0.5) / kCornerSamples;
        const RowWinding winding = shape.rowWinding(y);
        for (int sx = 0; sx < kCornerSamples; ++sx) {
            const Point p{x + (sx + 0.5) / kCornerSamples, y};
            const double d = shape.signedDistance(p, winding.at(p.x) != 0);
            in += d >= low && d <= high;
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

    for (int row = 0; row < height; ++row) {
        const double y = height - row - 0.5;
        const RowWinding winding = shape.rowWinding(y);
        uchar* line = coverage.scanLine(row);
        for (int x = 0; x < width; ++x) {
            const Point p{x + 0.5, y};
            // The nearest edge point, and whether another edge comes nearly as near from another
            // direction: then the band's sides are not straight across this pixel.
            struct Near {
                double distance;
                Point at;
                bool atEnd;
            };
            std::vector<Near> near;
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
            const bool nearSide = std::fabs(d - low) < 1 || std::fabs(d - high) < 1;
            if (!antialias) {
                covered = d >= low && d <= high ? 1 : 0;
            } else if (bends && nearSide) {
                covered = sampledCoverage(shape, x, y + 0.5, low, high);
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
