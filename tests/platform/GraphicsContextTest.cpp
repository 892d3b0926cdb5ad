#include "platform/GraphicsContext.h"

#include <gtest/gtest.h>

#include <QColor>
#include <set>
#include <utility>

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

std::set<std::pair<int, int>> coveredPixels(const GraphicsContext& c)
{
    std::set<std::pair<int, int>> covered;
    for (int y = 0; y < c.pixelHeight(); ++y)
        for (int x = 0; x < c.pixelWidth(); ++x)
            if (alphaAt(c, x, y) > 0)
                covered.insert({x, y});
    return covered;
}

BezierPath rectPath(const Rect& r)
{
    BezierPath path;
    path.appendRect(r);
    return path;
}

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kWhite{1, 1, 1, 1};

Shadow hardShadow(double ox, double oy, Color color = Color::black())
{
    return Shadow{ox, oy, 0, color};
}

TEST(GraphicsContext, OriginIsTheBottomLeftCornerAndImagesStayUpright)
{
    GraphicsContext c(10, 10);
    c.setShouldAntialias(false);
    c.fillPath(rectPath(Rect(0, 0, 2, 2)));
    EXPECT_EQ(coveredPixels(c), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(qAlpha(c.bitmap().pixel(0, 9)), 255); // the QImage's last row

    // A picture whose top-left pixel is red lands with that pixel at the top-left.
    QImage picture(2, 2, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(QColor(0, 0, 255));
    picture.setPixelColor(0, 0, QColor(255, 0, 0));
    GraphicsContext drawn(10, 10);
    drawn.drawImage(Image(picture), Rect(4, 4, 2, 2), Rect());
    EXPECT_EQ(pixelAt(drawn, 4, 5), qRgb(255, 0, 0));
    EXPECT_EQ(pixelAt(drawn, 4, 4), qRgb(0, 0, 255));
    EXPECT_EQ(drawn.image().size(), (Size{10, 10}));
}

// A finished glyph's bitmap moves into a QImage of its own over the same pixels, so that the
// painter's buffers go with the render; what was drawn must come along, and a copy handed out
// before must keep pixels of its own.
TEST(GraphicsContext, TakenImageKeepsThePixelsAndSharesThemWithNoEarlierCopy)
{
    GraphicsContext c(8, 6, Size{4, 3});
    c.setShouldAntialias(false);
    c.setFillColor(kRed);
    c.fillPath(rectPath(Rect(0, 0, 1, 1)));
    const QImage drawn = c.bitmap().copy();
    Image taken = c.takeImage();
    EXPECT_EQ(taken.size(), (Size{4, 3}));
    EXPECT_EQ(taken.pixels(), drawn);
    EXPECT_EQ(taken.pixels().dotsPerMeterX(), drawn.dotsPerMeterX());

    GraphicsContext shared(4, 4);
    shared.setFillColor(kBlue);
    shared.fillPath(rectPath(Rect(0, 0, 4, 4)));
    const Image earlier = shared.image();
    QImage pixels = shared.takeImage().pixels();
    // The only holder of its QImage now: filling it writes in place, into nothing another holds.
    pixels.fill(Qt::transparent);
    EXPECT_EQ(earlier.pixels().pixel(0, 0), qRgb(0, 0, 255));
}

TEST(GraphicsContext, DrawImageTakesTheSourceInYUpPoints)
{
    // Left column red, right column blue, bottom row of the right column green.
    QImage picture(2, 2, QImage::Format_RGBA8888_Premultiplied);
    picture.setPixelColor(0, 0, QColor(255, 0, 0));
    picture.setPixelColor(0, 1, QColor(255, 0, 0));
    picture.setPixelColor(1, 0, QColor(0, 0, 255));
    picture.setPixelColor(1, 1, QColor(0, 255, 0));
    GraphicsContext c(4, 4);
    c.drawImage(Image(picture), Rect(0, 0, 1, 1), Rect(1, 0, 1, 1));
    EXPECT_EQ(pixelAt(c, 0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(coveredPixels(c).size(), 1u);
}

TEST(GraphicsContext, ImageAtWholePixelsIsCopiedExactlyAndOpacityScalesIt)
{
    QImage picture(5, 3, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixelColor(x, y, QColor(40 * x, 70 * y, 200, 255 - 30 * x));
    GraphicsContext c(12, 10);
    c.drawImage(Image(picture), Rect(3, 4, 5, 3), Rect());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(c.bitmap().pixel(3 + x, 3 + y), picture.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(alphaAt(c, 2, 5), 0);

    QImage opaque(1, 1, QImage::Format_RGBA8888_Premultiplied);
    opaque.fill(Qt::white);
    GraphicsContext faded(2, 2);
    faded.drawImage(Image(opaque), Rect(0, 0, 1, 1), Rect(), 0.5);
    EXPECT_NEAR(alphaAt(faded, 0, 0), 128, 1);
}

TEST(GraphicsContext, FractionalDrawingSizeIsSqueezedIntoWholePixels)
{
    GraphicsContext c(153, 4, Size{153.6, 4});
    c.setShouldAntialias(false);
    c.fillRectReplacing(Rect(0, 0, 51.2, 4), kRed); // a third of the width: 51 pixels
    EXPECT_EQ(alphaAt(c, 50, 1), 255);
    EXPECT_EQ(alphaAt(c, 51, 1), 0);
    c.fillRectReplacing(Rect(0, 0, 153.6, 2), kBlue);
    EXPECT_EQ(pixelAt(c, 152, 0), qRgb(0, 0, 255));
    EXPECT_EQ(c.image().size(), (Size{153.6, 4}));
}

TEST(GraphicsContext, RestoreBringsBackTheClipAndTheShadow)
{
    GraphicsContext c(10, 10);
    c.setShouldAntialias(false);
    const Shadow outer = hardShadow(1, 0, Color{0, 0, 0, 0.5});
    c.setShadow(outer);
    c.saveGraphicsState();
    c.clipToRect(Rect(0, 0, 5, 10));
    c.setShadow(hardShadow(0, 3));
    c.saveGraphicsState();
    c.setShadow(std::nullopt);
    c.restoreGraphicsState();
    EXPECT_EQ(c.shadow(), hardShadow(0, 3));
    c.fillPath(rectPath(Rect(0, 0, 10, 2)));
    EXPECT_EQ(alphaAt(c, 4, 0), 255);
    EXPECT_EQ(alphaAt(c, 6, 0), 0);
    EXPECT_EQ(alphaAt(c, 4, 4), 255); // the inner shadow, 3 up
    c.restoreGraphicsState();
    EXPECT_EQ(c.shadow(), outer);
    c.fillPath(rectPath(Rect(0, 7, 8, 1)));
    EXPECT_EQ(alphaAt(c, 7, 7), 255);
    EXPECT_EQ(alphaAt(c, 8, 7), 128); // the outer half-black shadow, 1 to the right
    // A restore without a save changes nothing.
    c.restoreGraphicsState();
    EXPECT_EQ(c.shadow(), outer);
}

TEST(GraphicsContext, ReplacingFillOverwritesWithinTheClipAndCastsNoShadow)
{
    GraphicsContext c(10, 10);
    c.setFillColor(kRed);
    c.fillPath(rectPath(Rect(0, 0, 10, 10)));
    c.setShadow(hardShadow(3, 0));
    c.clipToRect(Rect(0, 0, 5, 10));
    c.fillRectReplacing(Rect(0, 0, 10, 10), Color::clear());
    EXPECT_EQ(alphaAt(c, 2, 5), 0);
    EXPECT_EQ(pixelAt(c, 7, 5), qRgb(255, 0, 0));

    GraphicsContext shadowed(10, 10);
    shadowed.setShadow(hardShadow(3, 0));
    shadowed.fillRectReplacing(Rect(0, 0, 2, 2), kWhite);
    EXPECT_EQ(alphaAt(shadowed, 1, 1), 255);
    EXPECT_EQ(alphaAt(shadowed, 4, 1), 0);
}

TEST(GraphicsContext, FillFollowsThePathsWindingRule)
{
    // Two squares traced the same way: inside both the winding number is 2.
    BezierPath nested = rectPath(Rect(1, 1, 8, 8));
    nested.appendPath(rectPath(Rect(3, 3, 4, 4)));
    for (WindingRule rule : {WindingRule::NonZero, WindingRule::EvenOdd}) {
        nested.setWindingRule(rule);
        GraphicsContext c(10, 10);
        c.fillPath(nested);
        EXPECT_EQ(alphaAt(c, 2, 2), 255);
        EXPECT_EQ(alphaAt(c, 5, 5), rule == WindingRule::NonZero ? 255 : 0);
    }
}

TEST(GraphicsContext, StrokeWidthIsInDrawingUnits)
{
    BezierPath line;
    line.moveTo({0, 10});
    line.lineTo({20, 10});
    line.setLineWidth(4);
    GraphicsContext c(20, 20);
    c.setShouldAntialias(false);
    c.strokePath(line);
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(alphaAt(c, 10, y), y >= 8 && y < 12 ? 255 : 0) << y;
}

TEST(GraphicsContext, MitreLimitIsTheMitreLengthOverTheLineWidth)
{
    // Arms meeting at 60 degrees: the mitre is twice the line width long, its tip 4 above the joint.
    const double half = std::tan(std::numbers::pi / 6) * 20;
    BezierPath corner;
    corner.moveTo({20 - half, 0});
    corner.lineTo({20, 20});
    corner.lineTo({20 + half, 0});
    corner.setLineWidth(4);
    for (auto [limit, tipShows] : {std::pair{2.2, true}, std::pair{1.8, false}}) {
        SCOPED_TRACE(limit);
        corner.setMiterLimit(limit);
        GraphicsContext c(40, 30);
        c.setShouldAntialias(false);
        c.strokePath(corner);
        EXPECT_EQ(alphaAt(c, 20, 22), tipShows ? 255 : 0);
        EXPECT_EQ(alphaAt(c, 20, 20), 255); // the bevel still covers the joint
    }
}

TEST(GraphicsContext, JoinStylesShapeTheOuterCorner)
{
    // A square from (5, 5) to (15, 15) stroked 6 wide: the outer corner is at (2, 2).
    struct Case {
        LineJoin join;
        int cornerMin, cornerMax; // alpha of the pixel at the very corner
        int insideMin, insideMax; // alpha of the pixel one step in, on the bevel's edge
    };
    for (const Case& k : {Case{LineJoin::Miter, 255, 255, 255, 255}, Case{LineJoin::Round, 0, 63, 255, 255},
                          Case{LineJoin::Bevel, 0, 0, 96, 160}}) {
        SCOPED_TRACE(int(k.join));
        BezierPath square = rectPath(Rect(5, 5, 10, 10));
        square.setLineWidth(6);
        square.setLineJoinStyle(k.join);
        GraphicsContext c(20, 20);
        c.strokePath(square);
        EXPECT_GE(alphaAt(c, 2, 2), k.cornerMin);
        EXPECT_LE(alphaAt(c, 2, 2), k.cornerMax);
        EXPECT_GE(alphaAt(c, 3, 3), k.insideMin);
        EXPECT_LE(alphaAt(c, 3, 3), k.insideMax);
    }
}

TEST(GraphicsContext, DashLengthsAreInDrawingUnits)
{
    BezierPath line;
    line.moveTo({0, 5});
    line.lineTo({40, 5});
    line.setLineWidth(2);
    line.setLineDash({4, 4}, 0);
    GraphicsContext c(40, 10);
    c.setShouldAntialias(false);
    c.strokePath(line);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(alphaAt(c, x, 5), (x / 4) % 2 == 0 ? 255 : 0) << x;
}

TEST(GraphicsContext, HardEdgedHalfUnitRectangleShowsAsWholePixels)
{
    GraphicsContext c(12, 12);
    c.setShouldAntialias(false);
    c.setStrokeColor(kRed);
    c.strokeRect(Rect(2, 2, 6, 6), 0.5);
    const std::set<std::pair<int, int>> covered = coveredPixels(c);
    EXPECT_EQ(covered.size(), 24u); // a closed one-pixel outline around a 7 x 7 box
    for (const auto& [x, y] : covered)
        EXPECT_EQ(pixelAt(c, x, y), qRgb(255, 0, 0));
    EXPECT_EQ(alphaAt(c, 5, 5), 0);
}

TEST(GraphicsContext, ClipsIntersectAndAnEvenOddRingLeavesItsHoleOut)
{
    BezierPath ring = rectPath(Rect(2, 2, 16, 16));
    ring.appendPath(rectPath(Rect(6, 6, 8, 8)));
    ring.setWindingRule(WindingRule::EvenOdd);
    GraphicsContext c(20, 20);
    c.clipToPath(ring);
    c.fillPath(rectPath(Rect(0, 0, 20, 20)));
    EXPECT_EQ(alphaAt(c, 3, 3), 255);
    EXPECT_EQ(alphaAt(c, 10, 10), 0);
    EXPECT_EQ(alphaAt(c, 0, 0), 0);

    c.clipToRect(Rect(0, 0, 10, 20));
    c.setFillColor(kRed);
    c.fillPath(rectPath(Rect(0, 0, 20, 20)));
    EXPECT_EQ(pixelAt(c, 3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(pixelAt(c, 16, 3), qRgb(0, 0, 0)); // outside the second clip: still the first fill
}

// A glyph such as "I" or "-" is a plain rectangle, four corners in the font's order; clipping to it
// must smooth its fractional edges as it does any other shape's, whatever the drawing's
// compositing, or a fill or an inside outline through it gets hard edges.
TEST(GraphicsContext, ARectangularClipSmoothsItsFractionalEdges)
{
    const Rect bar(2.25, 2.5, 5.5, 5);
    BezierPath corners;
    corners.moveTo({bar.x(), bar.maxY()});
    corners.lineTo({bar.maxX(), bar.maxY()});
    corners.lineTo({bar.maxX(), bar.y()});
    corners.lineTo({bar.x(), bar.y()});
    corners.closePath();
    enum class Form { Corners, RectanglePath, ClipRect };
    const std::pair<const char*, CompositingOperation> modes[] = {{"source over", CompositingOperation::SourceOver},
                                                                   {"plus", CompositingOperation::Plus}};
    for (const Form form : {Form::Corners, Form::RectanglePath, Form::ClipRect})
    for (const bool inWholePixels : {false, true})
    for (const auto& [modeName, mode] : modes) {
        SCOPED_TRACE(int(form));
        SCOPED_TRACE(inWholePixels ? "inside a whole-pixel clip" : "alone");
        SCOPED_TRACE(modeName);
        GraphicsContext c(10, 10);
        if (inWholePixels)
            c.clipToRect(Rect(1, 1, 8, 8));
        if (form == Form::Corners)
            c.clipToPath(corners);
        else if (form == Form::RectanglePath)
            c.clipToPath(rectPath(bar));
        else
            c.clipToRect(bar);
        c.setCompositingOperation(mode);
        c.fillPath(rectPath(Rect(0, 0, 10, 10)));
        EXPECT_NEAR(alphaAt(c, 4, 2), 128, 3); // bottom edge: half the row
        EXPECT_NEAR(alphaAt(c, 4, 7), 128, 3); // top edge
        EXPECT_NEAR(alphaAt(c, 2, 4), 191, 3); // left edge: three quarters of the column
        EXPECT_NEAR(alphaAt(c, 7, 4), 191, 3); // right edge
        EXPECT_EQ(alphaAt(c, 4, 4), 255);
    }
}

TEST(GraphicsContext, LinearGradientRunsAlongTheAngleFromFirstToLastStop)
{
    const Gradient redToBlue({{0, kRed}, {1, kBlue}});
    struct Case {
        double angle;
        std::pair<int, int> first, last; // pixels at the back and at the front of the direction
    };
    for (const Case& k : {Case{0, {0, 10}, {19, 10}}, Case{90, {10, 0}, {10, 19}}, Case{180, {19, 10}, {0, 10}},
                          Case{270, {10, 19}, {10, 0}}, Case{45, {0, 0}, {19, 19}}}) {
        SCOPED_TRACE(k.angle);
        GraphicsContext c(20, 20);
        c.drawLinearGradient(redToBlue, Rect(0, 0, 20, 20), k.angle);
        const QRgb first = pixelAt(c, k.first.first, k.first.second);
        const QRgb last = pixelAt(c, k.last.first, k.last.second);
        EXPECT_GT(qRed(first), 240);
        EXPECT_GT(qBlue(last), 240);
        EXPECT_EQ(qAlpha(pixelAt(c, 10, 10)), 255);
    }
    // Across the direction the colour does not change.
    GraphicsContext c(20, 20);
    c.drawLinearGradient(redToBlue, Rect(0, 0, 20, 20), 0);
    EXPECT_EQ(pixelAt(c, 7, 0), pixelAt(c, 7, 19));
}

TEST(GraphicsContext, GradientPaintsItsRectangleWithinTheClipOnly)
{
    GraphicsContext c(20, 20);
    c.clipToRect(Rect(0, 0, 10, 20));
    c.drawLinearGradient(Gradient({{0, kRed}, {1, kBlue}}), Rect(5, 5, 10, 10), 0);
    EXPECT_GT(qRed(pixelAt(c, 5, 10)), 200);
    EXPECT_EQ(alphaAt(c, 4, 10), 0);
    EXPECT_EQ(alphaAt(c, 12, 10), 0);
    EXPECT_EQ(alphaAt(c, 7, 4), 0);
}

TEST(GraphicsContext, GradientOfOneStopPaintsItsColourAndOfNoStopsNothing)
{
    GraphicsContext c(8, 8);
    c.drawLinearGradient(Gradient({{0.3, kRed}}), Rect(0, 0, 8, 8), 33);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixelAt(c, x, y), qRgb(255, 0, 0));
    GraphicsContext empty(8, 8);
    empty.drawLinearGradient(Gradient(), Rect(0, 0, 8, 8), 0);
    EXPECT_TRUE(coveredPixels(empty).empty());
}

TEST(GraphicsContext, StopsAtTheSameLocationMakeAHardEdge)
{
    GraphicsContext c(20, 4);
    c.drawLinearGradient(Gradient({{0, kRed}, {0.5, kRed}, {0.5, kBlue}, {1, kBlue}}), Rect(0, 0, 20, 4), 0);
    EXPECT_EQ(pixelAt(c, 9, 1), qRgb(255, 0, 0));
    EXPECT_EQ(pixelAt(c, 10, 1), qRgb(0, 0, 255));
}

TEST(GraphicsContext, PatternTilesStartAtTheBottomLeftCorner)
{
    // A 3 x 3 tile, white with its lower-left pixel red.
    QImage tile(3, 3, QImage::Format_RGBA8888_Premultiplied);
    tile.fill(Qt::white);
    tile.setPixelColor(0, 2, QColor(255, 0, 0));
    GraphicsContext c(10, 10);
    c.fillPathWithPattern(rectPath(Rect(0, 0, 10, 10)), Image(tile));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(pixelAt(c, x, y), x % 3 == 0 && y % 3 == 0 ? qRgb(255, 0, 0) : qRgb(255, 255, 255))
                << x << "," << y;
}

TEST(GraphicsContext, ShadowIsOffsetWithYUpAndTakesTheColoursAlpha)
{
    GraphicsContext c(20, 20);
    c.setShouldAntialias(false);
    c.setFillColor(kWhite);
    c.setShadow(hardShadow(3, 2));
    c.fillPath(rectPath(Rect(4, 4, 2, 2)));
    c.setShadow(hardShadow(3, 2, Color{0, 0, 0, 0.5}));
    c.fillPath(rectPath(Rect(12, 12, 2, 2)));
    EXPECT_EQ(pixelAt(c, 4, 4), qRgb(255, 255, 255));
    EXPECT_EQ(pixelAt(c, 8, 7), qRgb(0, 0, 0));
    EXPECT_EQ(alphaAt(c, 7, 6), 255);
    EXPECT_EQ(alphaAt(c, 6, 6), 0);
    EXPECT_EQ(alphaAt(c, 7, 5), 0);
    EXPECT_EQ(alphaAt(c, 15, 14), 128);
}

TEST(GraphicsContext, BlurredShadowSpreadsBeyondTheShape)
{
    GraphicsContext c(40, 40);
    c.setShadow(Shadow{0, 0, 8, Color::black()}); // sigma 4
    c.fillPath(rectPath(Rect(15, 15, 10, 10)));
    const int near = alphaAt(c, 12, 20), far = alphaAt(c, 6, 20);
    EXPECT_GT(near, far);
    EXPECT_GT(far, 0); // 9 pixels out, more than 2 sigma
    EXPECT_EQ(alphaAt(c, 0, 20), 0);
    EXPECT_EQ(alphaAt(c, 20, 8), alphaAt(c, 20, 31)); // spread alike downwards and upwards
}

TEST(GraphicsContext, ShapeOutsideTheClipCastsItsShadowIntoIt)
{
    GraphicsContext c(20, 20);
    c.setShouldAntialias(false);
    c.clipToRect(Rect(0, 0, 10, 20));
    c.setShadow(hardShadow(-8, 0));
    c.fillPath(rectPath(Rect(12, 5, 4, 4)));
    EXPECT_EQ(alphaAt(c, 4, 5), 255);
    EXPECT_EQ(alphaAt(c, 7, 8), 255);
    EXPECT_EQ(alphaAt(c, 13, 6), 0);
    EXPECT_EQ(coveredPixels(c).size(), 16u);

    // Even a shape far beyond the bitmap, as long as its shadow lands on it.
    GraphicsContext below(20, 20);
    below.setShadow(hardShadow(0, 100));
    below.fillPath(rectPath(Rect(5, -95, 2, 2)));
    EXPECT_EQ(alphaAt(below, 5, 5), 255);
}

TEST(GraphicsContext, LayerCastsOneShadowForEverythingInIt)
{
    // Two white squares side by side with a shadow 2 to the left: drawn one by one, the right
    // square's shadow would darken the left square; in a layer they cast one shadow together.
    for (bool layer : {false, true}) {
        SCOPED_TRACE(layer);
        GraphicsContext c(12, 4);
        c.setShouldAntialias(false);
        c.setFillColor(kWhite);
        c.setShadow(hardShadow(-2, 0));
        if (layer)
            c.beginTransparencyLayer();
        c.fillPath(rectPath(Rect(2, 0, 4, 4)));
        c.fillPath(rectPath(Rect(6, 0, 4, 4)));
        if (layer)
            c.endTransparencyLayer();
        EXPECT_EQ(pixelAt(c, 5, 1), layer ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        EXPECT_EQ(pixelAt(c, 0, 1), qRgb(0, 0, 0));
        EXPECT_EQ(c.shadow(), hardShadow(-2, 0));
    }
}

TEST(GraphicsContext, NestedLayersCompositeThroughTheEnclosingClip)
{
    GraphicsContext c(10, 10);
    c.setShouldAntialias(false);
    c.clipToRect(Rect(0, 0, 5, 10));
    c.beginTransparencyLayer();
    c.setShadow(hardShadow(0, 2)); // a shadow set inside a layer falls inside it
    c.beginTransparencyLayer();
    c.fillPath(rectPath(Rect(0, 0, 10, 2)));
    c.saveGraphicsState(); // left open: ending the layer drops it
    c.endTransparencyLayer();
    EXPECT_EQ(c.shadow(), hardShadow(0, 2));
    c.endTransparencyLayer();
    EXPECT_EQ(c.shadow(), std::nullopt);
    EXPECT_EQ(alphaAt(c, 4, 1), 255);
    EXPECT_EQ(alphaAt(c, 4, 3), 255);
    EXPECT_EQ(alphaAt(c, 4, 4), 0);
    EXPECT_EQ(alphaAt(c, 6, 1), 0);
}

TEST(GraphicsContext, EmptyBitmapIgnoresDrawing)
{
    GraphicsContext c(0, 5);
    c.setShadow(Shadow{1, 1, 4, Color::black()});
    c.fillPath(rectPath(Rect(0, 0, 5, 5)));
    c.beginTransparencyLayer();
    c.endTransparencyLayer();
    EXPECT_TRUE(c.bitmap().isNull());
}

} // namespace
} // namespace lk
