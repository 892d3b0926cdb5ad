/*
 * Checks the path helpers that stroke inside or outside a shape, cast a shadow into it, turn a
 * stroke into a fillable area and convert to and from QPainterPath. Most drawing tests turn
 * antialiasing off and use whole-number coordinates, so a pixel is either covered or empty and the
 * whole bitmap can be compared with a predicate. The tests also pin side effects: the line width
 * left on the path, the clip and shadow left on the context, and the exact text written to stderr
 * when an argument is missing.
 */
#include "render/PathAdditions.h"

#include <gtest/gtest.h>

#include <functional>

namespace lk {
namespace {

// Pixels are addressed y-up, as the context draws: row 0 is the bitmap's bottom row.
QRgb pixelAt(const GraphicsContext& c, int x, int y)
{
    return c.bitmap().pixel(x, c.pixelHeight() - 1 - y);
}

int alphaAt(const GraphicsContext& c, int x, int y)
{
    return qAlpha(pixelAt(c, x, y));
}

BezierPath rectPath(const Rect& r)
{
    BezierPath path;
    path.appendRect(r);
    return path;
}

// Every pixel of the bitmap is covered exactly where `expected` says so.
void expectCoverage(const GraphicsContext& c, const std::function<bool(int x, int y)>& expected)
{
    // Any alpha above 0 counts as covered, so a partly covered edge pixel would count too; callers
    // switch antialiasing off first.
    for (int y = 0; y < c.pixelHeight(); ++y)
        for (int x = 0; x < c.pixelWidth(); ++x)
            EXPECT_EQ(alphaAt(c, x, y) > 0, expected(x, y)) << x << "," << y;
}

bool inside(int x, int y, int x0, int y0, int x1, int y1)
{
    // The upper limits are exclusive: a rectangle from 5 to 25 covers pixels 5 to 24.
    return x >= x0 && x < x1 && y >= y0 && y < y1;
}

TEST(PathAdditions, InnerStrokePaintsABandInsideTheShapeOnly)
{
    GraphicsContext c(30, 30);
    c.setShouldAntialias(false);
    BezierPath square = rectPath(Rect(5, 5, 20, 20));
    strokeInnerWidth(square, &c, 3);
    expectCoverage(c, [](int x, int y) { return inside(x, y, 5, 5, 25, 25) && !inside(x, y, 8, 8, 22, 22); });
    // A stroke is centred on its path, so a band of 3 on one side takes a line width of 6, and the
    // path keeps that width after the call.
    EXPECT_EQ(square.lineWidth(), 6);
    // The clip was only for the stroke.
    c.fillPath(rectPath(Rect(0, 0, 1, 1)));
    EXPECT_EQ(alphaAt(c, 0, 0), 255);
}

TEST(PathAdditions, OuterStrokePaintsABandOutsideTheShapeWithinTheBounds)
{
    GraphicsContext c(30, 30);
    c.setShouldAntialias(false);
    BezierPath square = rectPath(Rect(5, 5, 20, 20));
    strokeOuterWidth(square, &c, 3, Rect(0, 0, 30, 30));
    expectCoverage(c, [](int x, int y) { return inside(x, y, 2, 2, 28, 28) && !inside(x, y, 5, 5, 25, 25); });
    EXPECT_EQ(square.lineWidth(), 6);

    GraphicsContext bounded(30, 30);
    bounded.setShouldAntialias(false);
    // Column 26 lies in the outer band, which covers 25 to 27 on the right, but beyond the bounds'
    // right edge at 15, so it must stay empty, while column 3 is painted.
    strokeOuterWidth(square, &bounded, 3, Rect(0, 0, 15, 30));
    EXPECT_EQ(alphaAt(bounded, 3, 10), 255);
    EXPECT_EQ(alphaAt(bounded, 26, 10), 0);
}

TEST(PathAdditions, InnerShadowFallsFromTheOutsideIntoTheShape)
{
    GraphicsContext c(30, 30);
    c.setShouldAntialias(false);
    const BezierPath square = rectPath(Rect(5, 5, 20, 20));
    c.setFillColor(Color::white());
    c.fillPath(square);
    c.setFillColor(Color{1, 0, 0, 1});
    Shadow shadow{0, -2, 0, Color::black()};
    fillWithInnerShadow(square, &c, shadow);
    // The outside moved down by 2 covers the square's top two rows; nothing else changes.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // The shadow's lower edge of the outside falls from y 25 to 23, which blackens rows 23
            // and 24 of the white square. The red fill colour must not show anywhere.
            const QRgb expected = inside(x, y, 5, 23, 25, 25)  ? qRgb(0, 0, 0)
                                  : inside(x, y, 5, 5, 25, 25) ? qRgb(255, 255, 255)
                                                               : qRgba(0, 0, 0, 0);
            EXPECT_EQ(pixelAt(c, x, y), expected) << x << "," << y;
        }
    // Neither the caller's shadow nor the context may be changed by the call: a shadow left set on
    // the context would fall from later drawing too.
    EXPECT_EQ(shadow, (Shadow{0, -2, 0, Color::black()}));
    EXPECT_EQ(c.shadow(), std::nullopt);
}

TEST(PathAdditions, BlurredInnerShadowDarkensTowardsTheEdgeItComesFrom)
{
    GraphicsContext c(40, 40);
    const BezierPath square = rectPath(Rect(5, 5, 30, 30));
    // With offset 3 and blur 6 the alpha has to drop steadily over columns 6, 10 and 20.
    // Antialiasing stays on here, so the checks compare pixels instead of expecting exact values.
    Shadow shadow{3, 0, 6, Color::black()};
    fillWithInnerShadow(square, &c, shadow);
    // Offset to the right: the left edge gets the most, the right edge little more than the blur.
    EXPECT_GT(alphaAt(c, 5, 20), 180);
    EXPECT_GT(alphaAt(c, 6, 20), alphaAt(c, 10, 20));
    EXPECT_GT(alphaAt(c, 10, 20), alphaAt(c, 20, 20));
    EXPECT_LT(alphaAt(c, 33, 20), alphaAt(c, 6, 20));
    EXPECT_EQ(alphaAt(c, 2, 20), 0); // nothing outside the shape
    EXPECT_EQ(shadow.offsetY, 0);
}

TEST(PathAdditions, StrokedPathOfASquareIsTheRingItsStrokeCovers)
{
    BezierPath square = rectPath(Rect(10, 10, 10, 10));
    square.setLineWidth(2);
    square.setLineJoinStyle(LineJoin::Miter);
    // A width of 2 reaches 1 to each side of the edges at 10 and 20, giving a ring from 9 to 21
    // with a hole from 11 to 19. Under the non-zero rule the hole stays empty only if the windings
    // of the contours cancel there.
    const BezierPath area = strokedPath(square);
    EXPECT_EQ(area.windingRule(), WindingRule::NonZero);
    GraphicsContext c(30, 30);
    c.setShouldAntialias(false);
    c.fillPath(area);
    expectCoverage(c, [](int x, int y) { return inside(x, y, 9, 9, 21, 21) && !inside(x, y, 11, 11, 19, 19); });
}

TEST(PathAdditions, StrokedPathTakesTheDashAndCap)
{
    BezierPath line;
    line.moveTo({2, 5});
    line.lineTo({22, 5});
    line.setLineWidth(2);
    line.setLineDash({4, 4}, 0);
    line.setLineCapStyle(LineCap::Square);
    GraphicsContext c(30, 10);
    c.setShouldAntialias(false);
    c.fillPath(strokedPath(line));
    // Dashes of 4 grow by a square cap of 1 at each end: 1..7, 9..15, 17..23.
    for (int x = 0; x < 26; ++x)
        EXPECT_EQ(alphaAt(c, x, 5) > 0, (x >= 1 && x < 7) || (x >= 9 && x < 15) || (x >= 17 && x < 23)) << x;
    EXPECT_EQ(alphaAt(c, 4, 4), 255); // 2 wide: from 4 to 6
    EXPECT_EQ(alphaAt(c, 4, 6), 0);

    // A line of no width covers no area, so the result is an empty path and not a hairline.
    line.setLineWidth(0);
    EXPECT_TRUE(strokedPath(line).isEmpty());
}

TEST(PathAdditions, LowLevelPathKeepsTheCubicOfAQuadraticSegment)
{
    BezierPath path;
    path.moveTo({0, 0});
    path.quadTo({6, 9}, {12, 0});
    const std::optional<QPainterPath> lowLevel = toLowLevelPath(path);
    ASSERT_TRUE(lowLevel);
    // QPainterPath stores a cubic as three elements, two control points and the end, so the move
    // and one curve make 4.
    ASSERT_EQ(lowLevel->elementCount(), 4);
    EXPECT_EQ(lowLevel->elementAt(1).type, QPainterPath::CurveToElement);
    // A quadratic becomes a cubic whose controls lie two thirds of the way from each end to the
    // quadratic's control point: from (0, 0) towards (6, 9) gives (4, 6), and from (12, 0) gives
    // (8, 6).
    EXPECT_EQ(QPointF(lowLevel->elementAt(1)), QPointF(4, 6));
    EXPECT_EQ(QPointF(lowLevel->elementAt(2)), QPointF(8, 6));
    EXPECT_EQ(QPointF(lowLevel->elementAt(3)), QPointF(12, 0));

    const BezierPath back = bezierPathWithLowLevelPath(&*lowLevel);
    // On the way back the three curve elements join into one, with both controls first and the end
    // point last. The segment stays cubic.
    ASSERT_EQ(back.elementCount(), 2);
    EXPECT_EQ(back.elementAt(1).points[0], (Point{4, 6}));
    EXPECT_EQ(back.elementAt(1).points[1], (Point{8, 6}));
    EXPECT_EQ(back.elementAt(1).points[2], (Point{12, 0}));
}

TEST(PathAdditions, PathWithoutElementsConvertsToNothing)
{
    EXPECT_FALSE(toLowLevelPath(BezierPath()));
}

TEST(PathAdditions, MissingContextOrPathIsReportedAndDoesNothing)
{
    BezierPath square = rectPath(Rect(0, 0, 4, 4));
    Shadow shadow{1, 2, 3, Color::black()};
    const std::function<void()> calls[] = {
        [&] { strokeInnerWidth(square, nullptr, 3); },
        [&] { strokeOuterWidth(square, nullptr, 3, Rect(0, 0, 10, 10)); },
        [&] { fillWithInnerShadow(square, nullptr, shadow); },
    };
    for (const auto& call : calls) {
        // Each call gets a capture of its own, so the comparison also fails if a call reports
        // twice or writes anything else.
        testing::internal::CaptureStderr();
        call();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "no context for setQuartzPath\n");
    }
    // The width is still 1, so the missing context has to be noticed before the stroke functions
    // double the width on the path.
    EXPECT_EQ(square.lineWidth(), 1);
    EXPECT_EQ(shadow, (Shadow{1, 2, 3, Color::black()}));

    testing::internal::CaptureStderr();
    EXPECT_TRUE(bezierPathWithLowLevelPath(nullptr).isEmpty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "CG path was nil in bezierPathWithCGPath\n");
}

} // namespace
} // namespace lk
