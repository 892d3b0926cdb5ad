// Fields of outlines that are not what a font should give: no outline, contours of one point,
// segments of no length, a contour that crosses itself, contours on top of each other and
// contours wound the wrong way. Each gives a sound field: the inside and outside of the non-zero
// rule at every texel centre, no NaN, work bounded by the outline.

#include "render/DistanceField.h"
#include "render/MultiChannelCorrection.h"
#include "render/OutlineDistance.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace lk {
namespace {

constexpr int kSize = 24;

BezierPath polygon(std::initializer_list<Point> corners, bool reversed = false)
{
    std::vector<Point> points(corners);
    if (reversed)
        std::reverse(points.begin(), points.end());
    BezierPath path;
    path.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    path.closePath();
    return path;
}

// Every texel's distance (the median for multi-channel fields) lies on the side the non-zero
// rule gives its centre, or within a quantisation step of the edge.
void expectSidesOfTheNonZeroRule(const BezierPath& outline, const char* name)
{
    const OutlineDistance shape(OutlineDistance::contoursOf(outline), 2);
    for (DistanceFieldType type : {DistanceFieldType::Sdf, DistanceFieldType::Psdf, DistanceFieldType::Msdf,
                                   DistanceFieldType::Mtsdf}) {
        SCOPED_TRACE(std::string(name) + " " + distanceFieldTypeName(type).toStdString());
        const QImage field = renderDistanceField(outline, type, 4, kSize, kSize);
        ASSERT_EQ(field.size(), QSize(kSize, kSize));
        const bool multiChannel = type == DistanceFieldType::Msdf || type == DistanceFieldType::Mtsdf;
        for (int y = 0; y < kSize; ++y) {
            const RowWinding winding = shape.rowWinding(kSize - y - 0.5);
            for (int x = 0; x < kSize; ++x) {
                const uchar* t = field.constScanLine(y) + 4 * x;
                const int v = multiChannel ? int(medianOf(t[0], t[1], t[2])) : t[3];
                const bool inside = winding.at(x + 0.5) != 0;
                EXPECT_TRUE(inside ? v >= 126 : v <= 129) << x << "," << y << " holds " << v;
            }
        }
    }
}

TEST(DistanceFieldShapes, BrokenOutlinesGiveSoundFields)
{
    BezierPath empty;
    BezierPath points;
    points.moveTo({5, 5});
    points.closePath();
    points.moveTo({9, 9});
    points.lineTo({9, 9});
    BezierPath zeroLength = polygon({{4, 4}, {4, 4}, {20, 4}, {20, 4}, {20, 20}, {4, 20}});
    zeroLength.curveTo({4, 20}, {4, 20}, {4, 20});
    // A pentagram: its middle winds twice, and the non-zero rule fills it.
    const BezierPath star = polygon({{12, 22}, {18, 3}, {2, 15}, {22, 15}, {6, 3}});
    BezierPath twice = polygon({{4, 4}, {20, 4}, {20, 20}, {4, 20}});
    twice.appendPath(polygon({{4, 4}, {20, 4}, {20, 20}, {4, 20}}));
    // A square and the same square wound back: the windings cancel and nothing is inside.
    BezierPath cancelled = polygon({{4, 4}, {20, 4}, {20, 20}, {4, 20}});
    cancelled.appendPath(polygon({{4, 4}, {20, 4}, {20, 20}, {4, 20}}, true));
    // Two overlapping squares, the second wound the other way than fonts wind their outlines.
    BezierPath overlapping = polygon({{3, 3}, {15, 3}, {15, 15}, {3, 15}});
    overlapping.appendPath(polygon({{9, 9}, {21, 9}, {21, 21}, {9, 21}}, true));
    overlapping.appendPath(polygon({{9, 9}, {21, 9}, {21, 21}, {9, 21}}));
    overlapping.appendPath(polygon({{9, 9}, {21, 9}, {21, 21}, {9, 21}}));

    const std::pair<const BezierPath*, const char*> cases[] = {
        {&empty, "no outline"},       {&points, "contours of one point"}, {&zeroLength, "segments of no length"},
        {&star, "a self-crossing contour"}, {&twice, "a contour drawn twice"}, {&cancelled, "contours that cancel"},
        {&overlapping, "overlapping contours"},
    };
    for (const auto& [outline, name] : cases)
        expectSidesOfTheNonZeroRule(*outline, name);
}

TEST(DistanceFieldShapes, OverlapsAddNoEdgeInsideTheInk)
{
    // Where two squares overlap, the edges of each inside the other are no edge of the shape: the
    // true distance there is to the union's outline.
    BezierPath overlapping = polygon({{2, 2}, {16, 2}, {16, 16}, {2, 16}});
    overlapping.appendPath(polygon({{8, 8}, {22, 8}, {22, 22}, {8, 22}}));
    const QImage field = renderDistanceField(overlapping, DistanceFieldType::Sdf, 8, kSize, kSize);
    // The texel at (12.5, 12.5) lies on the first square's right edge and the second's bottom edge
    // taken inside the other (3.5 and 4.5 away); the union's outline is 5.7 away, beyond the
    // field's reach of 4, so the texel is as far inside as the field can say.
    EXPECT_EQ(field.constScanLine(kSize - 13)[4 * 12 + 3], 255);
}

} // namespace
} // namespace lk
