#include "platform/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace lk {

// A move right after a move replaces it: a lone move point draws nothing and takes no part in the bounds.
void BezierPath::moveTo(Point p)
{
    if (!m_elements.empty() && m_elements.back().type == ElementType::MoveTo)
        m_elements.back().points[0] = p;
    else
        m_elements.push_back({ElementType::MoveTo, {p, {}, {}}});
}
void BezierPath::lineTo(Point p) { m_elements.push_back({ElementType::LineTo, {p, {}, {}}}); }
void BezierPath::curveTo(Point end, Point c1, Point c2) { m_elements.push_back({ElementType::CurveTo, {c1, c2, end}}); }
// The cubic that traces the quadratic exactly: each control lies two thirds of the way from its
// end point to the quadratic control point.
void BezierPath::quadTo(Point control, Point end)
{
    const Point start = lastPoint();
    const Point c1{(start.x + 2 * control.x) / 3, (start.y + 2 * control.y) / 3};
    const Point c2{(end.x + 2 * control.x) / 3, (end.y + 2 * control.y) / 3};
    curveTo(end, c1, c2);
}
void BezierPath::closePath() { m_elements.push_back({ElementType::ClosePath, {{}, {}, {}}}); }

void BezierPath::appendRect(const Rect& r)
{
    moveTo({r.minX(), r.minY()});
    lineTo({r.maxX(), r.minY()});
    lineTo({r.maxX(), r.maxY()});
    lineTo({r.minX(), r.maxY()});
    closePath();
}

void BezierPath::appendPath(const BezierPath& other)
{
    for (const Element& e : other.m_elements) {
        if (e.type == ElementType::MoveTo)
            moveTo(e.points[0]);
        else
            m_elements.push_back(e);
    }
}

Point BezierPath::lastPoint() const
{
    if (m_elements.empty())
        return Point{};
    const Element& last = m_elements.back();
    switch (last.type) {
    case ElementType::MoveTo:
    case ElementType::LineTo: return last.points[0];
    case ElementType::CurveTo: return last.points[2];
    case ElementType::ClosePath: break;
    }
    // Back at the start of the closed subpath, which only a walk finds.
    return currentPoint();
}

Point BezierPath::currentPoint() const
{
    Point start, current;
    for (const Element& e : m_elements) {
        switch (e.type) {
        case ElementType::MoveTo: start = current = e.points[0]; break;
        case ElementType::LineTo: current = e.points[0]; break;
        case ElementType::CurveTo: current = e.points[2]; break;
        case ElementType::ClosePath: current = start; break;
        }
    }
    return current;
}

namespace {

struct Extent {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(Point p)
    {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Rect rect() const { return x0 > x1 ? Rect() : Rect(x0, y0, x1 - x0, y1 - y0); }
};

double cubicAt(double a, double b, double c, double d, double t)
{
    const double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// Parameters in (0, 1) where one coordinate of a cubic has a turning point.
void cubicExtrema(double a, double b, double c, double d, double out[2], int& n)
{
    n = 0;
    const double qa = -a + 3 * b - 3 * c + d;
    const double qb = 2 * (a - 2 * b + c);
    const double qc = b - a;
    auto push = [&](double t) {
        if (t > 0 && t < 1)
            out[n++] = t;
    };
    if (std::fabs(qa) < 1e-12) {
        if (std::fabs(qb) > 1e-12)
            push(-qc / qb);
        return;
    }
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0)
        return;
    const double s = std::sqrt(disc);
    push((-qb + s) / (2 * qa));
    push((-qb - s) / (2 * qa));
}

} // namespace

Rect BezierPath::bounds() const
{
    Extent ext;
    Point current;
    for (const Element& e : m_elements) {
        switch (e.type) {
        case ElementType::MoveTo:
            // A move counts only once something is drawn from it.
            current = e.points[0];
            break;
        case ElementType::LineTo:
            ext.add(current);
            current = e.points[0];
            ext.add(current);
            break;
        case ElementType::CurveTo: {
            const Point p0 = current, p1 = e.points[0], p2 = e.points[1], p3 = e.points[2];
            ext.add(p0);
            ext.add(p3);
            double ts[2];
            int n;
            cubicExtrema(p0.x, p1.x, p2.x, p3.x, ts, n);
            for (int i = 0; i < n; ++i)
                ext.add({cubicAt(p0.x, p1.x, p2.x, p3.x, ts[i]), cubicAt(p0.y, p1.y, p2.y, p3.y, ts[i])});
            cubicExtrema(p0.y, p1.y, p2.y, p3.y, ts, n);
            for (int i = 0; i < n; ++i)
                ext.add({cubicAt(p0.x, p1.x, p2.x, p3.x, ts[i]), cubicAt(p0.y, p1.y, p2.y, p3.y, ts[i])});
            current = p3;
            break;
        }
        case ElementType::ClosePath: break;
        }
    }
    return ext.rect();
}

Rect BezierPath::controlPointBounds() const
{
    Extent ext;
    for (const Element& e : m_elements) {
        const int n = e.type == ElementType::CurveTo ? 3 : (e.type == ElementType::ClosePath ? 0 : 1);
        for (int i = 0; i < n; ++i)
            ext.add(e.points[i]);
    }
    return ext.rect();
}

void BezierPath::translate(double dx, double dy)
{
    for (Element& e : m_elements)
        for (Point& p : e.points) {
            p.x += dx;
            p.y += dy;
        }
}

BezierPath BezierPath::translated(double dx, double dy) const
{
    BezierPath copy = *this;
    copy.translate(dx, dy);
    return copy;
}

namespace {

// A tiny flatness from a project file must not split one curve into millions of lines.
constexpr int kMaxFlattenDepth = 10;

// Subdivides a cubic until each piece lies within the tolerance of its chord.
void flattenCubic(QPainterPath& out, Point p0, Point p1, Point p2, Point p3, double tolerance, int depth)
{
    const double dx = p3.x - p0.x, dy = p3.y - p0.y;
    const double d1 = std::fabs((p1.x - p3.x) * dy - (p1.y - p3.y) * dx);
    const double d2 = std::fabs((p2.x - p3.x) * dy - (p2.y - p3.y) * dx);
    const double chord2 = dx * dx + dy * dy;
    const double dist = d1 + d2;
    if (depth >= kMaxFlattenDepth || dist * dist <= tolerance * tolerance * chord2
        || (chord2 == 0 && std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p0.x, p2.y - p0.y) <= tolerance)) {
        out.lineTo(p3.x, p3.y);
        return;
    }
    const Point p01{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2}, p12{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    const Point p23{(p2.x + p3.x) / 2, (p2.y + p3.y) / 2};
    const Point p012{(p01.x + p12.x) / 2, (p01.y + p12.y) / 2}, p123{(p12.x + p23.x) / 2, (p12.y + p23.y) / 2};
    const Point mid{(p012.x + p123.x) / 2, (p012.y + p123.y) / 2};
    flattenCubic(out, p0, p01, p012, mid, tolerance, depth + 1);
    flattenCubic(out, mid, p123, p23, p3, tolerance, depth + 1);
}

} // namespace

QPainterPath BezierPath::toQPainterPath(bool applyFlatness) const
{
    QPainterPath path;
    path.setFillRule(m_windingRule == WindingRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    // Qt's own curve handling strays up to a quarter of a unit from the curve, which shows as
    // wobbly edges on large round letters; without a flatness of its own a curve is flattened
    // finely enough that no edge moves by a visible fraction of a pixel.
    const double tolerance = m_flatness > 0 ? m_flatness : kExactFlatness;
    Point current;
    for (const Element& e : m_elements) {
        switch (e.type) {
        case ElementType::MoveTo:
            path.moveTo(e.points[0].x, e.points[0].y);
            current = e.points[0];
            break;
        case ElementType::LineTo:
            path.lineTo(e.points[0].x, e.points[0].y);
            current = e.points[0];
            break;
        case ElementType::CurveTo:
            if (applyFlatness)
                flattenCubic(path, current, e.points[0], e.points[1], e.points[2], tolerance, 0);
            else
                path.cubicTo(e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x, e.points[2].y);
            current = e.points[2];
            break;
        case ElementType::ClosePath:
            path.closeSubpath();
            break;
        }
    }
    return path;
}

BezierPath BezierPath::fromQPainterPath(const QPainterPath& qp)
{
    BezierPath path;
    path.setWindingRule(qp.fillRule() == Qt::OddEvenFill ? WindingRule::EvenOdd : WindingRule::NonZero);
    // Qt has no close element: a subpath that ends where it began is closed, for its stroker too.
    Point start, last;
    bool open = false;
    auto closeIfBackAtStart = [&] {
        if (open && last == start)
            path.closePath();
        open = false;
    };
    for (int i = 0; i < qp.elementCount(); ++i) {
        const QPainterPath::Element e = qp.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            closeIfBackAtStart();
            start = last = {e.x, e.y};
            path.moveTo(start);
            break;
        case QPainterPath::LineToElement:
            last = {e.x, e.y};
            path.lineTo(last);
            open = true;
            break;
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = qp.elementAt(i + 1);
            const QPainterPath::Element end = qp.elementAt(i + 2);
            last = {end.x, end.y};
            path.curveTo(last, {e.x, e.y}, {c2.x, c2.y});
            open = true;
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    closeIfBackAtStart();
    return path;
}

namespace {

Qt::PenCapStyle qtCap(LineCap cap)
{
    switch (cap) {
    case LineCap::Round: return Qt::RoundCap;
    case LineCap::Square: return Qt::SquareCap;
    case LineCap::Butt: break;
    }
    return Qt::FlatCap;
}

// Qt's MiterJoin cuts an over-long mitre off at the limit; SvgMiterJoin turns it into a bevel, as
// a PostScript mitre limit does, and measures the limit the same way (mitre length over line
// width), so the limit passes unchanged.
Qt::PenJoinStyle qtJoin(LineJoin join)
{
    switch (join) {
    case LineJoin::Round: return Qt::RoundJoin;
    case LineJoin::Bevel: return Qt::BevelJoin;
    case LineJoin::Miter: break;
    }
    return Qt::SvgMiterJoin;
}

// Qt measures dashes in line widths, ours are in drawing units. A pattern of an odd number of
// lengths repeats with dashes and gaps swapped, which Qt spells out as the pattern twice. A
// pattern that cannot make a dash (no length, or a negative one) leaves the line solid.
void applyDash(QPen& pen, const std::vector<double>& dash, double phase, double width)
{
    if (dash.empty())
        return;
    double total = 0;
    for (double length : dash) {
        if (!std::isfinite(length) || length < 0)
            return;
        total += length;
    }
    if (!(total > 0) || !std::isfinite(phase))
        return;
    const double unit = width > 0 ? width : 1.0;
    QList<qreal> pattern;
    for (int copy = 0; copy < (dash.size() % 2 ? 2 : 1); ++copy)
        for (double length : dash)
            pattern.append(length / unit);
    pen.setDashPattern(pattern);
    pen.setDashOffset(phase / unit);
}

} // namespace

QPen BezierPath::toQPen(const QColor& color) const
{
    const double width = std::isfinite(m_lineWidth) && m_lineWidth > 0 ? m_lineWidth : 0.0;
    QPen pen(QBrush(color), width, Qt::SolidLine, qtCap(m_lineCap), qtJoin(m_lineJoin));
    pen.setMiterLimit(std::isfinite(m_miterLimit) ? m_miterLimit : 10.0);
    applyDash(pen, m_dash, m_dashPhase, width);
    return pen;
}

} // namespace lk
