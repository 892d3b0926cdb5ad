#include "platform/BezierPath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lk {
namespace {

Point quadraticAt(Point p0, Point q, Point p1, double t)
{
    const double u = 1 - t;
    return {u * u * p0.x + 2 * u * t * q.x + t * t * p1.x, u * u * p0.y + 2 * u * t * q.y + t * t * p1.y};
}

Point cubicAt(Point p0, const BezierPath::Element& curve, double t)
{
    const double u = 1 - t;
    const Point c1 = curve.points[0], c2 = curve.points[1], p1 = curve.points[2];
    return {u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p1.x,
            u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p1.y};
}

// Round letters are made of quadratic segments; their cubic form must trace the same curve, not
// one pulled towards the control point.
TEST(BezierPath, QuadraticSegmentBecomesTheCubicThatTracesItExactly)
{
    BezierPath path;
    path.moveTo({0, 0});
    path.quadTo({5, 10}, {10, 0});
    ASSERT_EQ(path.elementCount(), 2);
    const BezierPath::Element& curve = path.elementAt(1);
    EXPECT_EQ(curve.type, BezierPath::ElementType::CurveTo);
    EXPECT_NEAR(curve.points[0].x, 10.0 / 3, 1e-12);
    EXPECT_NEAR(curve.points[0].y, 20.0 / 3, 1e-12);
    EXPECT_NEAR(curve.points[1].x, 20.0 / 3, 1e-12);
    EXPECT_NEAR(curve.points[1].y, 20.0 / 3, 1e-12);
    EXPECT_EQ(curve.points[2], (Point{10, 0}));
    EXPECT_NEAR(path.bounds().maxY(), 5, 1e-9);

    // From wherever the segment starts: after a line, after a curve, and after a close (back at
    // the subpath's start).
    BezierPath chain;
    chain.moveTo({2, 3});
    chain.lineTo({7, 3});
    chain.quadTo({9, 8}, {4, 11});
    chain.quadTo({-3, 12}, {-1, 6});
    chain.closePath();
    chain.quadTo({1, -4}, {8, -1});
    const Point starts[] = {{7, 3}, {4, 11}, {2, 3}};
    const Point controls[] = {{9, 8}, {-3, 12}, {1, -4}};
    const int curveElements[] = {2, 3, 5};
    for (int i = 0; i < 3; ++i) {
        const BezierPath::Element& e = chain.elementAt(curveElements[i]);
        for (double t : {0.1, 0.25, 0.5, 0.8}) {
            const Point expected = quadraticAt(starts[i], controls[i], e.points[2], t);
            const Point traced = cubicAt(starts[i], e, t);
            EXPECT_NEAR(traced.x, expected.x, 1e-12) << i << " t=" << t;
            EXPECT_NEAR(traced.y, expected.y, 1e-12) << i << " t=" << t;
        }
    }
}

TEST(BezierPath, BoundsFollowTheCurveNotItsControlPoints)
{
    BezierPath path;
    path.moveTo({0, 0});
    path.curveTo({10, 0}, {0, 10}, {10, 10}); // peaks at 7.5
    const Rect bounds = path.bounds();
    EXPECT_DOUBLE_EQ(bounds.minX(), 0);
    EXPECT_DOUBLE_EQ(bounds.maxX(), 10);
    EXPECT_NEAR(bounds.maxY(), 7.5, 1e-9);
    EXPECT_EQ(path.controlPointBounds(), Rect(0, 0, 10, 10));
    EXPECT_TRUE(BezierPath().bounds().isZero());
}

TEST(BezierPath, FlatnessTurnsCurvesIntoLinesWithinTheTolerance)
{
    BezierPath circle;
    circle.moveTo({10, 0});
    // A quarter circle of radius 10 about the origin.
    const double k = 0.5523 * 10;
    circle.curveTo({0, 10}, {10, k}, {k, 10});
    // Without a flatness of its own (0) the curve is drawn within a thirty-second of a unit.
    for (double flatness : {0.0, 0.1, 0.6, 2.0}) {
        SCOPED_TRACE(flatness);
        circle.setFlatness(flatness);
        const double tolerance = flatness > 0 ? flatness : BezierPath::kExactFlatness;
        const QPainterPath flat = circle.toQPainterPath(true);
        for (int i = 1; i < flat.elementCount(); ++i) {
            const QPainterPath::Element e = flat.elementAt(i);
            EXPECT_EQ(e.type, QPainterPath::LineToElement);
            // Corners of the polygon sit on the curve; the middle of each chord is off it by less
            // than the tolerance (the curve is close to a circle).
            const QPainterPath::Element p = flat.elementAt(i - 1);
            const double mid = std::hypot((p.x + e.x) / 2, (p.y + e.y) / 2);
            EXPECT_NEAR(std::hypot(e.x, e.y), 10, 0.01);
            EXPECT_LE(10 - mid, tolerance + 0.01);
        }
    }
    circle.setFlatness(0.6);
    EXPECT_EQ(circle.toQPainterPath(false).elementAt(1).type, QPainterPath::CurveToElement);
}

TEST(BezierPath, ConvertsToQtAndBackElementByElement)
{
    BezierPath path;
    path.moveTo({1, 2});
    path.lineTo({3, 4});
    path.curveTo({9, 8}, {5, 6}, {7, 8});
    path.closePath();
    path.setWindingRule(WindingRule::EvenOdd);
    const QPainterPath qt = path.toQPainterPath();
    EXPECT_EQ(qt.fillRule(), Qt::OddEvenFill);
    const BezierPath back = BezierPath::fromQPainterPath(qt);
    EXPECT_EQ(back.windingRule(), WindingRule::EvenOdd);
    // Qt closes a subpath with a line back to its start; coming back, the subpath is closed again.
    ASSERT_EQ(back.elementCount(), 5);
    EXPECT_EQ(back.elementAt(2).points[0], (Point{5, 6}));
    EXPECT_EQ(back.elementAt(2).points[1], (Point{7, 8}));
    EXPECT_EQ(back.elementAt(2).points[2], (Point{9, 8}));
    EXPECT_EQ(back.elementAt(3).points[0], (Point{1, 2}));
    EXPECT_EQ(back.elementAt(4).type, BezierPath::ElementType::ClosePath);

    // An open subpath stays open.
    QPainterPath open;
    open.moveTo(0, 0);
    open.lineTo(4, 0);
    open.moveTo(0, 2);
    open.lineTo(4, 2);
    open.lineTo(0, 2);
    const BezierPath mixed = BezierPath::fromQPainterPath(open);
    ASSERT_EQ(mixed.elementCount(), 6);
    EXPECT_EQ(mixed.elementAt(2).type, BezierPath::ElementType::MoveTo);
    EXPECT_EQ(mixed.elementAt(5).type, BezierPath::ElementType::ClosePath);
}

TEST(BezierPath, PenCarriesTheStrokeParametersInQtsUnits)
{
    BezierPath path;
    path.setLineWidth(4);
    path.setLineCapStyle(LineCap::Round);
    path.setMiterLimit(3);
    path.setLineDash({2, 6}, 4);
    const QPen pen = path.toQPen(Qt::red);
    EXPECT_EQ(pen.widthF(), 4);
    EXPECT_EQ(pen.capStyle(), Qt::RoundCap);
    EXPECT_EQ(pen.joinStyle(), Qt::SvgMiterJoin); // bevels beyond the limit instead of cutting off
    EXPECT_EQ(pen.miterLimit(), 3);
    EXPECT_EQ(pen.dashPattern(), (QList<qreal>{0.5, 1.5})); // line widths
    EXPECT_EQ(pen.dashOffset(), 1);

    path.setLineDash({1, 2, 3}, 0);
    EXPECT_EQ(path.toQPen(Qt::red).dashPattern(), (QList<qreal>{0.25, 0.5, 0.75, 0.25, 0.5, 0.75}));
    for (const std::vector<double>& unusable : {std::vector<double>{0, 0}, std::vector<double>{2, -1}}) {
        path.setLineDash(unusable, 0);
        EXPECT_EQ(path.toQPen(Qt::red).style(), Qt::SolidLine);
    }
    path.setLineJoinStyle(LineJoin::Bevel);
    EXPECT_EQ(path.toQPen(Qt::red).joinStyle(), Qt::BevelJoin);
}

TEST(BezierPath, CurrentPointReturnsToTheSubpathStartAfterClose)
{
    BezierPath path;
    path.moveTo({1, 1});
    path.lineTo({5, 1});
    EXPECT_EQ(path.currentPoint(), (Point{5, 1}));
    path.closePath();
    EXPECT_EQ(path.currentPoint(), (Point{1, 1}));
}

} // namespace
} // namespace lk
