/*
 * Evaluates lines, quadratics and cubics by repeated interpolation, measures a point's distance to
 * them and intersects them with horizontal rows. A distance query runs in two stages: nearest()
 * yields a parameter and an unsigned distance, then signedDistance() or pseudoDistance() takes
 * that result with the same query point and adds the sign from insideSide. Row crossings split the
 * curve where y turns, so that a piece holds at most one crossing. The measuring methods are const
 * and keep nothing between calls.
 */
#include "render/EdgeSegment.h"

#include "render/PolynomialRoots.h"

#include <algorithm>
#include <cmath>

namespace lk {

namespace {

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(double s, Point a) { return {s * a.x, s * a.y}; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
// Positive when b points to the left of a, with y up; the sign of signedDistance() rests on this.
double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
// No overflow guard: outline coordinates are bounded far below where squares would overflow.
double length(Point a) { return std::sqrt(a.x * a.x + a.y * a.y); }
Point lerp(Point a, Point b, double t) { return a + t * (b - a); }

// Starts for Newton's method on a cubic, and its steps: the squared distance of a glyph's cubic
// segment has at most a few minima over [0, 1], each with a basin wider than an eighth.
constexpr int kCubicStarts = 8;
// A cap, since a start may stop sooner: the nine starts cost at most ninety steps per query.
constexpr int kCubicSteps = 10;

} // namespace

EdgeSegment EdgeSegment::line(Point a, Point b)
{
    EdgeSegment s;
    s.degree = 1;
    s.p = {a, b, b, b};
    return s;
}

EdgeSegment EdgeSegment::quadratic(Point a, Point control, Point b)
{
    EdgeSegment s;
    s.degree = 2;
    s.p = {a, control, b, b};
    return s;
}

EdgeSegment EdgeSegment::cubic(Point a, Point c1, Point c2, Point b)
{
    EdgeSegment s;
    s.degree = 3;
    s.p = {a, c1, c2, b};
    return s;
}

Point EdgeSegment::point(double t) const
{
    switch (degree) {
    case 1: return lerp(p[0], p[1], t);
    case 2: return lerp(lerp(p[0], p[1], t), lerp(p[1], p[2], t), t);
    default: {
        const Point a = lerp(p[0], p[1], t), b = lerp(p[1], p[2], t), c = lerp(p[2], p[3], t);
        return lerp(lerp(a, b, t), lerp(b, c, t), t);
    }
    }
}

// The length of the result is not the curve's speed: the factor 2 of a quadratic's derivative and
// 3 of a cubic's are left out. Use it for direction or sign, or normalise it first.
Point EdgeSegment::direction(double t) const
{
    switch (degree) {
    case 1: return p[1] - p[0];
    case 2: {
        const Point d = lerp(p[1] - p[0], p[2] - p[1], t);
        // With the control point on the start, the derivative at 0 vanishes; the chord then gives
        // the direction. Points (0,0), (0,0), (4,0) give (4,0) at t = 0.
        return d.x == 0 && d.y == 0 ? p[2] - p[0] : d;
    }
    default: {
        const Point d = lerp(lerp(p[1] - p[0], p[2] - p[1], t), lerp(p[2] - p[1], p[3] - p[2], t), t);
        if (d.x != 0 || d.y != 0)
            return d;
        // A control point on its end: the curve leaves towards the other control point.
        const Point fallback = t > 0.5 ? p[3] - p[1] : p[2] - p[0];
        return fallback.x == 0 && fallback.y == 0 ? p[3] - p[0] : fallback;
    }
    }
}

NearestPoint EdgeSegment::nearest(Point q) const
{
    NearestPoint best;
    double bestSquared = INFINITY;
    const auto consider = [&](double t) {
        // A root or projection outside the segment becomes the end on that side, so best.t stays
        // within 0 to 1.
        t = std::clamp(t, 0.0, 1.0);
        const Point r = q - point(t);
        const double squared = dot(r, r);
        if (squared < bestSquared) {
            bestSquared = squared;
            best.t = t;
        }
    };
    if (degree == 1) {
        const Point ab = p[1] - p[0];
        const double ab2 = dot(ab, ab);
        // For (0,0) to (4,0) and q = (1,3) this is 4 / 16 = 0.25, at distance 3. A line without
        // length takes t = 0 instead of dividing by zero.
        consider(ab2 > 0 ? dot(q - p[0], ab) / ab2 : 0);
    } else if (degree == 2) {
        // (B(t) - q) . B'(t) = 0 with B(t) = p0 + 2t b + t^2 a.
        const Point w = p[0] - q, b = p[1] - p[0], a = p[2] - 2.0 * p[1] + p[0];
        double roots[3];
        const int n = solveCubic(roots, dot(a, a), 3 * dot(a, b), 2 * dot(b, b) + dot(w, a), dot(w, b));
        for (int i = 0; i < n; ++i)
            consider(roots[i]);
        // The minimum may lie at an end where the derivative is not zero, so the ends compete with
        // the roots.
        consider(0);
        consider(1);
    } else {
        // Power basis: B(t) = a t^3 + b t^2 + c t + p0.
        const Point c = 3.0 * (p[1] - p[0]);
        const Point b = 3.0 * (p[2] - 2.0 * p[1] + p[0]);
        const Point a = p[3] - 3.0 * p[2] + 3.0 * p[1] - p[0];
        consider(0);
        consider(1);
        for (int start = 0; start <= kCubicStarts; ++start) {
            double t = double(start) / kCubicStarts;
            for (int step = 0; step < kCubicSteps; ++step) {
                const Point r = point(t) - q;
                const Point d1 = (3 * t * t) * a + (2 * t) * b + c;
                const Point d2 = (6 * t) * a + 2.0 * b;
                const double f = dot(r, d1);
                // f and df are half the first and second derivatives of the squared distance; the
                // halves cancel in f / df.
                const double df = dot(d1, d1) + dot(r, d2);
                // Without upward curvature a Newton step could head for a maximum. The loop stops,
                // and the current t still competes as an ordinary point of the curve.
                if (!(df > 0))
                    break;
                const double next = std::clamp(t - f / df, 0.0, 1.0);
                const bool settled = std::fabs(next - t) < 1e-12;
                t = next;
                if (settled)
                    break;
            }
            consider(t);
        }
    }
    best.distance = std::sqrt(bestSquared);
    const Point dir = direction(best.t);
    const Point away = q - point(best.t);
    const double dl = length(dir), al = length(away);
    // 0 when q is met squarely or lies on the curve, 1 when it lies along the tangent. For (0,0)
    // to (4,0) and q = (7,4), away is (3,4) and the result 3 / 5 = 0.6.
    best.obliqueness = dl > 0 && al > 0 ? std::fabs(dot(dir, away)) / (dl * al) : 0;
    return best;
}

double EdgeSegment::signedDistance(Point q, const NearestPoint& n) const
{
    const double side = cross(direction(n.t), q - point(n.t));
    // A point exactly on the tangent line counts as inside, so the sign is never zero.
    return (side * insideSide >= 0 ? 1 : -1) * n.distance;
}

double EdgeSegment::pseudoDistance(Point q, const NearestPoint& n) const
{
    const double trueDistance = signedDistance(q, n);
    // The tangent points into the segment at its start and out of it at its end; outward (-1 or 1)
    // turns both into one test for lying beyond the end.
    const auto beyondEnd = [&](Point end, Point tangent, double outward) -> double {
        const double tl = length(tangent);
        if (!(tl > 0))
            return trueDistance;
        const Point u = (1 / tl) * tangent;
        if (dot(q - end, u) * outward <= 0)
            return trueDistance;
        const double perpendicular = cross(u, q - end) * insideSide;
        // For (0,0) to (4,0) with ink on the left and q = (7,4), the true distance is 5 and the
        // pseudo-distance 4. The comparison keeps the result from exceeding the true distance
        // through rounding.
        return std::fabs(perpendicular) <= std::fabs(trueDistance) ? perpendicular : trueDistance;
    };
    // Exact comparison works because nearest() clamps t to the ends.
    if (n.t <= 0)
        return beyondEnd(p[0], direction(0), -1);
    if (n.t >= 1)
        return beyondEnd(p[size_t(degree)], direction(1), 1);
    return trueDistance;
}

void EdgeSegment::addRowCrossings(double row, std::vector<std::pair<double, int>>& crossings) const
{
    const auto yAt = [&](double t) { return point(t).y; };
    // Cut into pieces along which y only rises or only falls, at the zeros of dy/dt.
    double cuts[4] = {0, 0, 0, 0};
    int cutCount = 0;
    cuts[cutCount++] = 0;
    if (degree == 2) {
        const double denominator = p[0].y - 2 * p[1].y + p[2].y;
        // A zero denominator means y is linear in t and has no turn. For y values 0, 2, 0 it is
        // -4, and the cut falls at -2 / -4 = 0.5.
        if (denominator != 0) {
            const double t = (p[0].y - p[1].y) / denominator;
            if (t > 0 && t < 1)
                cuts[cutCount++] = t;
        }
    } else if (degree == 3) {
        // dy/dt / 3 = A t^2 + B t + C over the control points' differences.
        const double d0 = p[1].y - p[0].y, d1 = p[2].y - p[1].y, d2 = p[3].y - p[2].y;
        double roots[2];
        const int n = solveQuadratic(roots, d0 - 2 * d1 + d2, 2 * (d1 - d0), d0);
        // The loop below accepts only cuts that increase, so unsorted roots would lose the smaller
        // one.
        if (n == 2 && roots[1] < roots[0])
            std::swap(roots[0], roots[1]);
        for (int i = 0; i < n; ++i) {
            if (roots[i] > cuts[cutCount - 1] && roots[i] < 1)
                cuts[cutCount++] = roots[i];
        }
    }
    for (int i = 0; i < cutCount; ++i) {
        const double t0 = cuts[i], t1 = i + 1 < cutCount ? cuts[i + 1] : 1.0;
        const double y0 = yAt(t0), y1 = yAt(t1);
        // Where a piece rises from 0 to 2 and the next falls back to 0, row 0 gives +1 and -1 and
        // row 2 gives nothing; both cancel. A level piece matches neither test.
        int winding = 0;
        if (y0 <= row && row < y1)
            winding = 1;
        else if (y1 <= row && row < y0)
            winding = -1;
        if (winding == 0)
            continue;
        double x;
        if (degree == 1) {
            // A nonzero winding implies y0 and y1 differ, so the division is defined.
            x = p[0].x + (p[1].x - p[0].x) * (row - y0) / (y1 - y0);
        } else {
            // y is monotonic on [t0, t1], so y(t) = row has one root there: the polynomial's root
            // that falls in it, polished by a Newton step or two against rounding.
            double roots[3];
            int n;
            if (degree == 2)
                n = solveQuadratic(roots, p[0].y - 2 * p[1].y + p[2].y, 2 * (p[1].y - p[0].y), p[0].y - row);
            else
                n = solveCubic(roots, p[3].y - 3 * p[2].y + 3 * p[1].y - p[0].y, 3 * (p[2].y - 2 * p[1].y + p[0].y),
                               3 * (p[1].y - p[0].y), p[0].y - row);
            // The middle of the piece stands in if the solver returns no root.
            double t = 0.5 * (t0 + t1);
            double bestMiss = INFINITY;
            for (int k = 0; k < n; ++k) {
                // How far the root lies outside the piece, 0 within it. For the piece 0 to 0.5,
                // roots 0.25 and 0.75 miss by 0 and 0.25, so the first is taken; rounding just
                // past a cut is tolerated.
                const double miss = std::max({t0 - roots[k], roots[k] - t1, 0.0});
                if (miss < bestMiss) {
                    bestMiss = miss;
                    t = std::clamp(roots[k], t0, t1);
                }
            }
            for (int step = 0; step < 2; ++step) {
                // The full dy/dt, with the factors direction() omits, because the Newton step
                // needs its true size.
                const double slope = degree == 2 ? 2 * ((1 - t) * (p[1].y - p[0].y) + t * (p[2].y - p[1].y))
                                                 : 3 * ((1 - t) * (1 - t) * (p[1].y - p[0].y) + 2 * t * (1 - t) * (p[2].y - p[1].y)
                                                        + t * t * (p[3].y - p[2].y));
                if (slope == 0)
                    break;
                t = std::clamp(t - (yAt(t) - row) / slope, t0, t1);
            }
            // Near a horizontal tangent the closed form loses the root (two roots almost meet):
            // halving the monotonic piece always finds it.
            if (!(std::fabs(yAt(t) - row) <= 1e-9 * (1 + std::fabs(row)))) {
                double lo = t0, hi = t1;
                for (int step = 0; step < 64; ++step) {
                    // The row stays between the heights at lo and hi; winding tells whether being
                    // below it means moving up or down in t.
                    const double mid = 0.5 * (lo + hi);
                    if ((yAt(mid) < row) == (winding > 0))
                        lo = mid;
                    else
                        hi = mid;
                }
                t = 0.5 * (lo + hi);
            }
            x = point(t).x;
        }
        // Appended in order of t, not of x, after whatever the vector already holds.
        crossings.emplace_back(x, winding);
    }
}

Rect EdgeSegment::bounds() const
{
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i <= degree; ++i) {
        x0 = std::min(x0, p[size_t(i)].x);
        x1 = std::max(x1, p[size_t(i)].x);
        y0 = std::min(y0, p[size_t(i)].y);
        y1 = std::max(y1, p[size_t(i)].y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

EdgeSegment EdgeSegment::part(double t0, double t1) const
{
    // The copy carries colour, insideSide and mayBeInterior over. insideSide stays right only
    // while t0 is below t1, since swapping them would reverse the direction.
    EdgeSegment s = *this;
    if (degree == 1) {
        s.p = {point(t0), point(t1), point(t1), point(t1)};
        return s;
    }
    // The control points of the part are the curve's blossom at (t0, t1) combinations.
    const auto blossom = [&](double a, double b, double c) {
        if (degree == 2) {
            const Point u = lerp(p[0], p[1], a), v = lerp(p[1], p[2], a);
            return lerp(u, v, b);
        }
        const Point u = lerp(p[0], p[1], a), v = lerp(p[1], p[2], a), w = lerp(p[2], p[3], a);
        const Point uv = lerp(u, v, b), vw = lerp(v, w, b);
        return lerp(uv, vw, c);
    };
    if (degree == 2) {
        // The first half of (0,0), (2,4), (4,0) becomes (0,0), (1,2), (2,2). The third blossom
        // argument is ignored for a quadratic.
        s.p = {point(t0), blossom(t0, t1, 0), point(t1), point(t1)};
    } else {
        s.p = {point(t0), blossom(t0, t0, t1), blossom(t0, t1, t1), point(t1)};
    }
    return s;
}

bool EdgeSegment::isPoint() const
{
    // Control points count too, so a loop that ends where it starts is not a point.
    for (int i = 1; i <= degree; ++i) {
        if (!(p[size_t(i)] == p[0]))
            return false;
    }
    return true;
}

} // namespace lk
