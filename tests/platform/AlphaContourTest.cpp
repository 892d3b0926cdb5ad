// The outline traced around a picture's opaque part: squares, holes and the two corners that
// only touch, filled with the non-zero rule as the renderer fills it.

#include "platform/AlphaContour.h"

#include <QPainterPath>
#include <cstring>
#include <gtest/gtest.h>

namespace lk {
namespace {

// A picture from rows of text: '#' opaque, '.' transparent, top row first.
QImage picture(std::initializer_list<const char*> rows)
{
    const int h = int(rows.size()), w = int(std::strlen(*rows.begin()));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, row[x] == '#' ? qRgba(255, 0, 0, 255) : qRgba(0, 0, 0, 0));
        ++y;
    }
    return image;
}

TEST(AlphaContour, fillsWhatIsOpaqueAndLeavesHolesAndGapsOpen)
{
    const struct {
        const char* name;
        QImage image;
        std::vector<Point> inside, outside; // in pixels, y up from the bottom-left corner
    } cases[] = {
        {"square", picture({"......", ".####.", ".####.", ".####.", ".####.", "......"}),
         {{3, 3}, {1.2, 3}, {4.8, 3}}, {{0.5, 3}, {5.5, 3}, {3, 0.5}, {3, 5.5}}},
        {"ring", picture({".....", ".###.", ".#.#.", ".###.", "....."}), {{1.5, 2.5}, {3.5, 2.5}}, {{2.5, 2.5}, {0.3, 0.3}}},
        // Diagonal neighbours meet at a corner only, and stay two shapes.
        {"corners", picture({"....", ".#..", "..#.", "...."}), {{1.5, 2.5}, {2.5, 1.5}}, {{1.5, 1.5}, {2.5, 2.5}}},
        {"empty", picture({"...", "..."}), {}, {{1.5, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect placed(0, 0, c.image.width(), c.image.height());
        QPainterPath path = alphaContour(c.image, placed).toQPainterPath();
        path.setFillRule(Qt::WindingFill);
        for (const Point& p : c.inside)
            EXPECT_TRUE(path.contains(QPointF(p.x, p.y))) << p.x << "," << p.y;
        for (const Point& p : c.outside)
            EXPECT_FALSE(path.contains(QPointF(p.x, p.y))) << p.x << "," << p.y;
    }

    // The whole picture is placed where asked: a picture of 4 pixels over 8 points.
    const Rect bounds = alphaContour(picture({"####", "####"}), Rect(10, 20, 8, 4)).bounds();
    EXPECT_NEAR(bounds.minX(), 10, 0.1);
    EXPECT_NEAR(bounds.maxX(), 18, 0.1);
    EXPECT_NEAR(bounds.minY(), 20, 0.1);
    EXPECT_NEAR(bounds.maxY(), 24, 0.1);
}

} // namespace
} // namespace lk
