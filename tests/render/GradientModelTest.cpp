/*
 * Checks how a gradient is painted through a path and how one is rebuilt from a stop dictionary.
 * The painting tests draw a red-to-blue gradient into a small bitmap context and read single
 * pixels back with y counted upwards, so an expected colour follows from the distance between a
 * row's centre and the ends of the span. The remaining tests compare Gradient values directly and
 * need no context.
 */
#include "render/GradientModel.h"

#include "project/GradientColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lk {
namespace {

// Pixels are addressed y-up, as the context draws: row 0 is the bitmap's bottom row.
QRgb pixelAt(const GraphicsContext& c, int x, int y)
{
    return c.bitmap().pixel(x, c.pixelHeight() - 1 - y);
}

BezierPath rectPath(const Rect& r)
{
    BezierPath path;
    path.appendRect(r);
    return path;
}

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Gradient kRedToBlue({{0, kRed}, {1, kBlue}});

TEST(GradientModel, AngleSettingPlacesTheFirstStop)
{
    // The drawn angle is 630 minus the setting: 0 gives 630, which is 270 after a full turn and
    // points straight down, so red lies at the top.
    struct Case {
        double setting;
        double drawn;
        std::pair<int, int> first, last; // pixels of a 20 x 20 square
    };
    for (const Case& k : {Case{0, 630, {10, 19}, {10, 0}}, Case{90, 540, {19, 10}, {0, 10}},
                          Case{180, 450, {10, 0}, {10, 19}}, Case{270, 360, {0, 10}, {19, 10}},
                          Case{45, 585, {19, 19}, {0, 0}}}) { // raising the setting turns clockwise
        SCOPED_TRACE(k.setting);
        EXPECT_EQ(gradientDrawingAngle(k.setting), k.drawn);
        GraphicsContext c(20, 20);
        drawGradientInPath(c, kRedToBlue, rectPath(Rect(0, 0, 20, 20)), k.setting, 0);
        EXPECT_GT(qRed(pixelAt(c, k.first.first, k.first.second)), 240);
        EXPECT_GT(qBlue(pixelAt(c, k.last.first, k.last.second)), 240);
    }
}

TEST(GradientModel, GradientSpansThePathsBoundsGrownAndPaintsOnlyInsideThePath)
{
    // A square from y 5 to 15; grown by 1 the span runs from 16 down to 4, so the top row (centre
    // 14.5) sits an eighth of the way from red to blue.
    const BezierPath square = rectPath(Rect(5, 5, 10, 10));
    GraphicsContext c(20, 20);
    drawGradientInPath(c, kRedToBlue, square, 0, 1);
    EXPECT_NEAR(qRed(pixelAt(c, 10, 14)), 255 * 7 / 8, 3);
    EXPECT_NEAR(qBlue(pixelAt(c, 10, 5)), 255 * 7 / 8, 3);
    EXPECT_EQ(qAlpha(pixelAt(c, 10, 15)), 0);
    EXPECT_EQ(qAlpha(pixelAt(c, 4, 10)), 0);

    GraphicsContext tight(20, 20);
    // Without growth the span runs from 15 to 5, so the centre at 14.5 is 0.5 / 10, a twentieth,
    // of the way to blue.
    drawGradientInPath(tight, kRedToBlue, square, 0, 0);
    EXPECT_NEAR(qRed(pixelAt(tight, 10, 14)), 255 * 19 / 20, 3);
}

TEST(GradientModel, AbsentGradientPaintsNothingAndLeavesNoClip)
{
    GraphicsContext c(10, 10);
    // Both calls use a path in the bottom-left corner. If either left its clip behind, the later
    // fill at (8, 8) would not show.
    drawGradientInPath(c, std::nullopt, rectPath(Rect(0, 0, 2, 2)), 0, 1);
    drawGradientInPath(c, kRedToBlue, rectPath(Rect(0, 0, 2, 2)), 0, 1);
    c.fillPath(rectPath(Rect(8, 8, 2, 2)));
    EXPECT_EQ(qAlpha(pixelAt(c, 5, 5)), 0);
    EXPECT_EQ(qAlpha(pixelAt(c, 9, 9)), 255);
}

TEST(GradientModel, StopDictionaryRebuildsByLocationWhateverTheEntryOrder)
{
    // The map iterates by key, so blue at location 1 comes before red at 0 and the result must be
    // ordered by location. An entry of another type and one with a NaN location are dropped.
    const QVariantMap stops{
        {QStringLiteral("color0"), QVariant::fromValue(GradientColor{1.0f, kBlue})},
        {QStringLiteral("color1"), QVariant::fromValue(GradientColor{0.0f, kRed})},
        {QStringLiteral("color2"), QStringLiteral("not a stop")},
        {QStringLiteral("color3"), QVariant::fromValue(GradientColor{std::numeric_limits<float>::quiet_NaN(), kRed})},
    };
    const Gradient gradient = gradientFromStopDictionary(stops);
    EXPECT_EQ(gradient, Gradient({{0, kRed}, {1, kBlue}}));
    EXPECT_EQ(gradient.colorSpace(), QStringLiteral("genericRGB"));
    EXPECT_EQ(gradientFromStopDictionary(QVariantMap()).numberOfColorStops(), 0);
}

TEST(GradientModel, ATranslucentStopMakesTheGradientTranslucent)
{
    EXPECT_TRUE(kRedToBlue.isOpaque());
    EXPECT_TRUE(Gradient().isOpaque());
    EXPECT_FALSE(Gradient({{0, kRed}, {0.5, Color{0, 1, 0, 0.99}}, {1, kBlue}}).isOpaque());
}

} // namespace
} // namespace lk
