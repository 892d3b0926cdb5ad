// The drawing context skips work whose result is known: a layer on an untouched bitmap is drawn in
// place, a shadow made for a fill is reused by an identical fill, a drawing wholly outside the
// clip is not painted, one painter serves drawings through one clip, and the blur takes narrow
// strips for what is left of an image. Each shortcut must leave exactly the pixels of the long way.

#include "platform/GraphicsContext.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

namespace lk {
namespace {

BezierPath rectPath(const Rect& r)
{
    BezierPath path;
    path.appendRect(r);
    return path;
}

BezierPath ovalPath(const Rect& r)
{
    // Four cubic quarters: curves, as glyph outlines have.
    constexpr double k = 0.5523;
    const double cx = r.x() + r.width() / 2, cy = r.y() + r.height() / 2;
    const double rx = r.width() / 2, ry = r.height() / 2;
    BezierPath path;
    path.moveTo(Point{cx + rx, cy});
    path.curveTo(Point{cx, cy + ry}, Point{cx + rx, cy + k * ry}, Point{cx + k * rx, cy + ry});
    path.curveTo(Point{cx - rx, cy}, Point{cx - k * rx, cy + ry}, Point{cx - rx, cy + k * ry});
    path.curveTo(Point{cx, cy - ry}, Point{cx - rx, cy - k * ry}, Point{cx - k * rx, cy - ry});
    path.curveTo(Point{cx + rx, cy}, Point{cx + k * rx, cy - ry}, Point{cx + rx, cy - k * ry});
    path.closePath();
    return path;
}

// A glyph's layer: gradient through the shape, an inner shadow cast by a ring lying outside the
// clip, a half-transparent stroke.
void drawStyledLayer(GraphicsContext& c, const BezierPath& shape)
{
    c.beginTransparencyLayer();
    c.saveGraphicsState();
    c.clipToPath(shape);
    c.drawLinearGradient(Gradient({{0, Color{1, 0.8, 0.2, 1}}, {1, Color{0.2, 0.4, 1, 0.7}}}), Rect(0, 0, 48, 48), 70);
    BezierPath ring = rectPath(Rect(-20, -80, 90, 70));
    ring.appendPath(shape);
    ring.setWindingRule(WindingRule::EvenOdd);
    c.setShadow(Shadow{2, 58, 3, Color{0, 0, 0, 0.6}});
    c.fillPath(ring);
    c.restoreGraphicsState();
    c.setStrokeColor(Color{0.1, 0.1, 0.3, 0.5});
    BezierPath outline = shape;
    outline.setLineWidth(2.5);
    c.strokePath(outline);
    c.endTransparencyLayer();
}

TEST(DrawingShortcuts, LayerOnAnUntouchedBitmapLeavesWhatACompositedLayerLeaves)
{
    enum Enclosing { Nothing, Shadowed, Clipped };
    const BezierPath shape = ovalPath(Rect(8, 6, 30, 36));
    for (const Enclosing enclosing : {Nothing, Shadowed, Clipped}) {
        const auto draw = [&](GraphicsContext& c) {
            if (enclosing == Shadowed)
                c.setShadow(Shadow{-3, 2, 2, Color{0.3, 0, 0, 0.7}});
            if (enclosing == Clipped)
                c.clipToPath(ovalPath(Rect(0, 0, 30, 30)));
            drawStyledLayer(c, shape);
        };
        GraphicsContext untouched(48, 48);
        draw(untouched);

        // An invisible fill touches the bitmap without changing it: the layer gets a bitmap of its
        // own and is composited.
        GraphicsContext touched(48, 48);
        touched.saveGraphicsState();
        touched.setFillColor(Color::clear());
        touched.fillPath(rectPath(Rect(0, 0, 48, 48)));
        touched.restoreGraphicsState();
        draw(touched);

        EXPECT_EQ(untouched.bitmap(), touched.bitmap()) << "enclosing " << enclosing;
        EXPECT_GT(qAlpha(untouched.bitmap().pixel(20, 30)), 0) << "enclosing " << enclosing;
    }
}

// Fills the shape with the shadow twice, the second time with `secondShadow`; with `evict`, a fill
// far away in between makes the second shadow be made afresh.
QImage fillTwice(const BezierPath& shape, const Shadow& secondShadow, bool evict)
{
    GraphicsContext c(160, 64);
    c.setFillColor(Color{0.9, 0.9, 0.9, 0.8});
    c.setShadow(Shadow{3, -2, 4, Color{0, 0, 0, 0.5}});
    c.fillPath(shape);
    if (evict)
        c.fillPath(rectPath(Rect(130, 20, 10, 10)));
    c.setShadow(secondShadow);
    c.fillPath(shape);
    return c.bitmap().copy(0, 0, 100, 64);
}

TEST(DrawingShortcuts, AnIdenticalFillReusesItsShadowAndADifferentOneDoesNot)
{
    const BezierPath shape = ovalPath(Rect(10, 10, 40, 30));
    const Shadow same{3, -2, 4, Color{0, 0, 0, 0.5}};
    const Shadow redder{3, -2, 4, Color{0.8, 0, 0, 0.5}};
    const Shadow wider{3, -2, 9, Color{0, 0, 0, 0.5}};
    for (const Shadow& second : {same, redder, wider})
        EXPECT_EQ(fillTwice(shape, second, false), fillTwice(shape, second, true));

    // The second shadow is composited again: it darkens where the first one lay.
    GraphicsContext once(160, 64);
    once.setFillColor(Color{0.9, 0.9, 0.9, 0.8});
    once.setShadow(same);
    once.fillPath(shape);
    const QImage twice = fillTwice(shape, same, false);
    EXPECT_GT(qAlpha(twice.pixel(56, 40)), qAlpha(once.bitmap().pixel(56, 40)));
}

TEST(DrawingShortcuts, ADrawingReachingTheClipOnlyByItsSmoothedEdgeIsStillDrawn)
{
    GraphicsContext c(20, 10);
    c.clipToRect(Rect(10, 0, 10, 10));
    c.fillPath(rectPath(Rect(0, 0, 10.4, 10)));
    const int edge = qAlpha(c.bitmap().pixel(10, 5));
    EXPECT_GT(edge, 60);
    EXPECT_LT(edge, 150);
    EXPECT_EQ(qAlpha(c.bitmap().pixel(9, 5)), 0);
}

TEST(DrawingShortcuts, ReadingTheBitmapBetweenDrawingsKeepsWhatWasRead)
{
    GraphicsContext c(30, 30);
    c.clipToRect(Rect(0, 0, 20, 30));
    c.setFillColor(Color{1, 0, 0, 1});
    c.fillPath(rectPath(Rect(0, 0, 30, 10)));
    const QImage first = c.bitmap();
    c.setFillColor(Color{0, 0, 1, 1});
    c.fillPath(rectPath(Rect(0, 20, 30, 10)));

    GraphicsContext firstOnly(30, 30);
    firstOnly.clipToRect(Rect(0, 0, 20, 30));
    firstOnly.setFillColor(Color{1, 0, 0, 1});
    firstOnly.fillPath(rectPath(Rect(0, 0, 30, 10)));
    EXPECT_EQ(first, firstOnly.bitmap());
    EXPECT_EQ(QColor(c.bitmap().pixel(5, 5)), QColor(Qt::blue));
    EXPECT_EQ(QColor(c.bitmap().pixel(5, 25)), QColor(Qt::red));
    EXPECT_EQ(qAlpha(c.bitmap().pixel(25, 25)), 0);
}

TEST(DrawingShortcuts, BlurOfAnImageIsThatOfItWithTransparentPixelsAdded)
{
    // 70 x 90 takes a wide strip and narrow ones each way; padded to 128 x 192, wide strips only.
    // Pixels beyond an image count as transparent, so the padding changes nothing.
    for (const QImage::Format format : {QImage::Format_Alpha8, QImage::Format_RGBA8888_Premultiplied}) {
        QImage image(70, 90, format);
        image.fill(Qt::transparent);
        GraphicsContext shapes(70, 90);
        shapes.setFillColor(Color{0.2, 0.6, 1, 0.9});
        shapes.fillPath(ovalPath(Rect(5, 10, 55, 70)));
        image = format == QImage::Format_Alpha8 ? shapes.bitmap().convertToFormat(QImage::Format_Alpha8)
                                                : shapes.bitmap();
        QImage padded(128, 192, format);
        padded.fill(Qt::transparent);
        const int rowBytes = image.width() * image.depth() / 8;
        for (int y = 0; y < image.height(); ++y)
            std::copy_n(image.constScanLine(y), rowBytes, padded.scanLine(y));

        gaussianBlur(image, 3.5);
        gaussianBlur(padded, 3.5);
        EXPECT_EQ(padded.copy(0, 0, 70, 90), image) << "format " << int(format);
    }
}

} // namespace
} // namespace lk
