// Bitmap size, glyph placement and published offsets of a render, on synthetic
// outlines whose numbers are exact.

#include "GlyphImageViewTestSupport.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lk {
namespace {

using test::plainFill;
using test::rectangleGlyph;

// One row of settings with the results expected from them. A side is the box, twice the padding,
// the outline's room and 1.5, rounded, and then the shadow's room: padding 2 gives 9 + 4 + 1.5 =
// 14.5, so 15.
struct GeometryCase {
    const char* name;
    int padding;
    bool outline;
    int outlineStyle;
    // A centred outline needs half its width on each side: 9 + 3 + 1.5 = 13.5 gives 14. An outside
    // one takes its width and half a pixel more on each side: 9 + 7 + 1.5 = 17.5 gives 18. An
    // inside one needs none.
    double outlineWidth;
    bool shadow;
    // A negative y moves the shadow down. Each side needs the offset towards it plus the blur, if
    // that is positive: (-4, 2) with blur 1 takes 5 on the left and 3 at the top, nothing on the
    // right or below.
    double shadowX, shadowY, shadowBlur;
    double bitmapWidth, bitmapHeight;
    Point glyphCorner; // where the glyph box's lower-left corner lands in the bitmap
    // Published offsets. Room on the left makes x negative, while room at the bottom makes y
    // positive, so the two signs differ. Padding and outlines leave both at 0.
    double xOffset, yOffset;
};

// A 9 x 12 glyph box at the origin.
const GeometryCase kGeometryCases[] = {
    {"plain", 0, false, 0, 0, false, 0, 0, 0, 11, 14, {1, 1}, 0, 0},
    {"padding2", 2, false, 0, 0, false, 0, 0, 0, 15, 18, {3, 3}, 0, 0},
    {"centredOutline3", 0, true, 0, 3, false, 0, 0, 0, 14, 17, {2.5, 2.5}, 0, 0},
    {"insideOutline3", 0, true, 1, 3, false, 0, 0, 0, 11, 14, {1, 1}, 0, 0},
    {"outsideOutline3", 0, true, 2, 3, false, 0, 0, 0, 18, 21, {4.5, 4.5}, 0, 0},
    // Offset (3, -3) with blur 2 needs 5 more on the right and 5 more at the bottom.
    {"shadowOn", 0, false, 0, 0, true, 3, -3, 2, 16, 19, {1, 6}, 0, 5},
    // With the shadow off its stored settings make no room, and the offsets count none.
    {"shadowOffLeavesTheOffsets", 0, false, 0, 0, false, 3, -3, 2, 11, 14, {1, 1}, 0, 0},
    // Room on the left: the x offset takes it.
    {"shadowUpLeft", 0, false, 0, 0, true, -4, 2, 1, 16, 17, {6, 1}, -5, 0},
    // An unknown style plans no room, but the shadow it draws gets what it needs.
    {"unknownStyleGrowsForItsShadow", 0, true, 7, 3, true, 3, -3, 2, 16, 19, {1, 6}, 0, 5},
    {"outsideOutline2", 0, true, 2, 2, false, 0, 0, 0, 16, 19, {3.5, 3.5}, 0, 0},
    {"outsideOutline2WithShadow", 0, true, 2, 2, true, 3, -3, 2, 21, 24, {3, 8}, 0, 5},
    {"centredOutlineWithShadow", 1, true, 0, 2, true, 3, -3, 2, 20, 23, {3, 8}, 0, 5},
};

// Adds nothing to the fixture; it only ties the table's row type to the test below, which runs
// once for every row.
class GlyphImageViewGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GlyphImageViewGeometry, SizesAndPlacesTheBitmap)
{
    const GeometryCase& c = GetParam();
    // Both sides are whole numbers and the corner is at the origin, so any fraction in the results
    // comes from the settings.
    auto record = rectangleGlyph(0, 0, 9, 12);
    SettingsDictionary d = plainFill();
    d.setIntValue(c.padding, QStringLiteral("glyphPadding"));
    d.setBoolValue(c.outline, QStringLiteral("outline"));
    d.setIntValue(c.outlineStyle, QStringLiteral("outlineStyle"));
    d.setFloatValue(float(c.outlineWidth), QStringLiteral("outlineWidth"));
    d.setBoolValue(c.shadow, QStringLiteral("shadow"));
    d.setFloatValue(float(c.shadowX), QStringLiteral("shadowOffsetX"));
    d.setFloatValue(float(c.shadowY), QStringLiteral("shadowOffsetY"));
    d.setFloatValue(float(c.shadowBlur), QStringLiteral("shadowBlurRadius"));

    // Fills the render part only; the box part is checked after updateGlyphImage has published it.
    record->generateGlyphImageWithAttributes(d);
    EXPECT_FALSE(record->render.refusedAsTooLarge);
    EXPECT_EQ(record->render.requiredSizeWidth, c.bitmapWidth);
    EXPECT_EQ(record->render.requiredSizeHeight, c.bitmapHeight);
    EXPECT_EQ(record->render.clippedRect, Rect(0, 0, c.bitmapWidth, c.bitmapHeight));
    EXPECT_EQ(record->render.scratchImage.pixelWidth(), c.bitmapWidth);
    EXPECT_EQ(record->render.scratchImage.pixelHeight(), c.bitmapHeight);
    // Element 1 is the contour's first corner, the box's lower-left.
    EXPECT_EQ(record->render.currentGlyphPath.elementAt(0).points[0], c.glyphCorner);

    record->updateGlyphImage();
    EXPECT_EQ(record->box.width, c.bitmapWidth);
    EXPECT_EQ(record->box.height, c.bitmapHeight);
    EXPECT_EQ(record->box.xOffset, c.xOffset);
    EXPECT_EQ(record->box.yOffset, c.yOffset);
    // The metrics go on describing the glyph's own box, whatever padding, outline or shadow added
    // to the bitmap.
    EXPECT_EQ(record->box.metrics.size, (Size{9, 12}));
    EXPECT_EQ(record->render.image.pixelWidth(), c.bitmapWidth);
    EXPECT_TRUE(record->placement.sizeChanged);
}

// Uses the row's name in the test's name. GoogleTest accepts only letters, digits and underscores
// there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, GlyphImageViewGeometry, ::testing::ValuesIn(kGeometryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphImageViewGlyphInfo, RoundsTheBoxCornerInSinglePrecision)
{
    // 2.4999999999 is 2.5 as a float, so it rounds to 3 where double rounding would give 2.
    auto record = rectangleGlyph(2.4999999999, -3.5, 9, 12, 10.5);
    // Halves round away from zero on both axes, so -3.5 becomes -4. The baseline is the corner's y
    // with its sign turned, unrounded.
    EXPECT_EQ(record->box.xOffset, 3);
    EXPECT_EQ(record->box.yOffset, -4);
    EXPECT_EQ(record->source.baseline, 3.5);
    EXPECT_EQ(record->source.originalXOffset, 2.5f);
    EXPECT_EQ(record->box.width, 9);
    EXPECT_EQ(record->box.height, 12);
    EXPECT_EQ(record->box.xAdvance, 11);
    EXPECT_EQ(record->source.originalMetrics, Rect(2.4999999999, -3.5, 9, 12));
    // The outline keeps its fraction relative to the rounded corner.
    EXPECT_NEAR(record->source.glyphPath.elementAt(0).points[0].x, -0.5, 1e-9);
    // -3.5 less the rounded -4 leaves 0.5, which is exact in binary; the x value above is not,
    // hence its tolerance.
    EXPECT_EQ(record->source.glyphPath.elementAt(0).points[0].y, 0.5);

    record->generateGlyphImageWithAttributes(test::plainFill());
    record->updateGlyphImage();
    // Publishing turns y over: the -3.5 and -4 read from the outline are now 3.5 and 4, while x
    // keeps 2.5 and 3.
    EXPECT_EQ(record->box.metrics.origin, (Point{2.5, 3.5}));
    EXPECT_EQ(record->box.xOffset, 3);
    EXPECT_EQ(record->box.yOffset, 4);
}

// The expected origin is the room added on the left and at the bottom, and the expected size is
// the whole grown bitmap. Offset (1, 1) with blur 4 adds 3 left and below, 5 right and above, so
// 10 becomes 18.
struct ShadowRoomCase {
    float x, y, blur;
    Size size;
    Rect expected;
};

TEST(GlyphImageViewShadowRoom, GrowsByTheRoomOnEverySide)
{
    const ShadowRoomCase cases[] = {
        {3, -3, 2, {10, 10}, Rect(0, 5, 15, 15)},
        {-4, 2, 1, {10, 10}, Rect(5, 0, 15, 13)},
        {0, 0, 0, {10, 10}, Rect(0, 0, 10, 10)},
        {1, 1, 4, {10, 10}, Rect(3, 3, 18, 18)},
        // An empty bitmap takes no part: the room is the shadow's own area.
        {3, -3, 2, {0, 0}, Rect(-1, 5, 4, 4)},
        {3, -3, 0, {0, 0}, Rect()},
    };
    // The calculation is static and takes all it needs as arguments, so no record or render is
    // involved.
    for (const ShadowRoomCase& c : cases)
        EXPECT_EQ(GlyphImageView::calculateShadowWithXoffset(c.x, c.y, c.blur, c.size), c.expected)
            << c.x << "," << c.y << " blur " << c.blur;
}

TEST(GlyphImageViewGeometry, StoresTheShadowBlurRoundedWhetherOrNotTheShadowIsOn)
{
    auto record = rectangleGlyph(0, 0, 9, 12);
    SettingsDictionary d = plainFill();
    // A half shows the rounding: 2.5 is stored as 3, while the offset of -1.5 is stored unrounded.
    d.setFloatValue(2.5f, QStringLiteral("shadowBlurRadius"));
    d.setFloatValue(-1.5f, QStringLiteral("shadowOffsetY"));
    record->generateGlyphImageWithAttributes(d);
    EXPECT_FALSE(record->render.glyphShadow);
    EXPECT_EQ(record->render.shadowBlurRadius, 3.0f);
    EXPECT_EQ(record->render.shadowOffsetY, -1.5f);
}

TEST(GlyphImageViewGeometry, AGlyphWithoutOutlineRendersNothing)
{
    auto space = std::make_unique<GlyphImageView>(quint16(3), quint16(' '), QStringLiteral(" "), Font());
    // A lone moveTo makes a path that is not empty but encloses nothing, so a check for an empty
    // path alone would not catch it.
    BezierPath origin;
    origin.moveTo({0, 0});
    space->setGlyphOutline(origin, Rect(), 10.4);
    space->generateGlyphImageWithAttributes(plainFill());
    EXPECT_EQ(space->render.clippedRect, Rect());
    // No bitmap was made: the scratch image is still the initial empty one.
    EXPECT_TRUE(space->render.scratchImage.isNull());
    // Publishing still has to run without a bitmap. It leaves the advance, 10.4 rounded to 10,
    // since a space moves the pen even though it draws nothing.
    space->updateGlyphImage();
    EXPECT_EQ(space->box.width, 0);
    EXPECT_EQ(space->box.height, 0);
    EXPECT_TRUE(space->render.image.isNull());
    EXPECT_EQ(space->box.xAdvance, 10);
    EXPECT_FALSE(space->placement.sizeChanged);
}

TEST(GlyphImageViewGeometry, ARenderThatEndsEarlyKeepsThePreviousSizes)
{
    auto record = rectangleGlyph(0, 0, 9, 12);
    record->generateGlyphImageWithAttributes(plainFill());
    record->updateGlyphImage();
    BezierPath origin;
    origin.moveTo({0, 0});
    // Swaps the drawable outline for one without area on the same record, so leftovers of the
    // first render can show.
    record->setGlyphOutline(origin, Rect(), 5);
    record->generateGlyphImageWithAttributes(plainFill());
    // The empty clippedRect is what marks the render as having no result. The required size and
    // scratch image still hold the old 11 pixels, so neither may be taken as a sign of success.
    EXPECT_EQ(record->render.clippedRect, Rect());
    EXPECT_EQ(record->render.requiredSizeWidth, 11);
    EXPECT_EQ(record->render.scratchImage.pixelWidth(), 11);
    record->updateGlyphImage();
    EXPECT_EQ(record->box.width, 0);
    EXPECT_TRUE(record->render.image.isNull());
}

// The limits apply to each side and to the area. A side of 16384 is allowed at 12 rows, about 197
// thousand pixels, but 9002 by 9002 is refused though both sides are shorter.
struct TooLargeCase {
    const char* name;
    double boxWidth, boxHeight;
    double shadowBlur;
    bool refused;
};

TEST(GlyphImageViewGeometry, RefusesBitmapsBeyondTheLimits)
{
    const TooLargeCase cases[] = {
        {"widest allowed", 16382, 10, 0, false},    // 16382 + 1.5 rounds to 16384
        {"one side too wide", 16383, 10, 0, true},  // 16385
        {"too many pixels", 9000, 9000, 0, true},   // 81 million
        {"huge shadow blur", 10, 10, 1e7, true},
        {"infinite shadow blur", 10, 10, INFINITY, true},
    };
    for (const TooLargeCase& c : cases) {
        auto record = rectangleGlyph(0, 0, c.boxWidth, c.boxHeight);
        SettingsDictionary d = plainFill();
        // Switched on for every case so that one setup serves them all; with blur 0 it adds no
        // room, as the first case's width of 16384 shows.
        d.setBoolValue(true, QStringLiteral("shadow"));
        d.setFloatValue(float(c.shadowBlur), QStringLiteral("shadowBlurRadius"));
        record->generateGlyphImageWithAttributes(d);
        EXPECT_EQ(record->render.refusedAsTooLarge, c.refused) << c.name;
        // Called for refused renders too: publishing must then clear the width and the image and
        // not keep the outline's size.
        record->updateGlyphImage();
        if (c.refused) {
            EXPECT_EQ(record->render.clippedRect, Rect()) << c.name;
            EXPECT_EQ(record->box.width, 0) << c.name;
            EXPECT_TRUE(record->render.image.isNull()) << c.name;
        } else {
            EXPECT_EQ(record->render.image.pixelWidth(), 16384) << c.name;
        }
    }
}

TEST(GlyphImageViewGeometry, ANegativePaddingThatLeavesNoBitmapRendersNothing)
{
    auto record = rectangleGlyph(0, 0, 9, 12);
    SettingsDictionary d = plainFill();
    // 9 - 20 + 1.5 is -9.5 and 12 - 20 + 1.5 is -6.5, so neither side is positive.
    d.setIntValue(-10, QStringLiteral("glyphPadding"));
    record->generateGlyphImageWithAttributes(d);
    // Having nothing to draw is told apart from being too large; only the latter sets this flag.
    EXPECT_FALSE(record->render.refusedAsTooLarge);
    EXPECT_EQ(record->render.clippedRect, Rect());
    record->updateGlyphImage();
    EXPECT_TRUE(record->render.image.isNull());
}

TEST(GlyphImageViewManualImage, TakesThePictureSizeWhateverItsResolution)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(20, 30, QImage::Format_RGBA8888);
    picture.fill(Qt::red);
    // 144 dots per inch: a 10 x 15 point picture to a program that honours resolution.
    picture.setDotsPerMeterX(5669);
    picture.setDotsPerMeterY(5669);
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(path));

    // The corner and advance differ from what the picture should give, so the zero offsets and the
    // advance of 20 below can only come from loading it.
    auto record = rectangleGlyph(1, -2, 9, 12, 10);
    ASSERT_TRUE(record->loadImageNamed(path));
    EXPECT_TRUE(record->adjustments.manualImage);
    EXPECT_EQ(record->box.width, 20);
    EXPECT_EQ(record->box.height, 30);
    // A picture has no advance of its own, so its width serves as one.
    EXPECT_EQ(record->box.xAdvance, 20);
    EXPECT_EQ(record->box.xOffset, 0);
    EXPECT_EQ(record->box.yOffset, 0);
    EXPECT_EQ(record->render.clippedRect, Rect(0, 0, 20, 30));
    EXPECT_EQ(record->box.metrics, Rect(0, 0, 20, 30));
    EXPECT_EQ(record->placement.frame.size, (Size{20, 30}));
    EXPECT_TRUE(record->placement.sizeChanged);

    // Publishing leaves a manual picture as it is; reading the glyph info again keeps it too.
    record->updateGlyphImage();
    // Without the manualImage guard this call would bring back the outline's 9 x 12 box and its
    // offsets.
    record->updateGlyphInfo();
    EXPECT_EQ(record->box.width, 20);
    EXPECT_EQ(record->source.originalMetrics, Rect(0, 0, 20, 30));
    EXPECT_EQ(record->render.image.size(), (Size{20, 30}));
}

TEST(GlyphImageViewManualImage, AnUnreadablePictureLeavesTheRenderedGlyph)
{
    for (const char* name : {"/render/not-a-picture.png", "/render/does-not-exist.png"}) {
        auto record = rectangleGlyph(0, 0, 9, 12);
        record->generateGlyphImageWithAttributes(plainFill());
        EXPECT_FALSE(record->loadImageNamed(QStringLiteral(LETTERKILN_FIXTURE_DIR) + QLatin1String(name))) << name;
        EXPECT_FALSE(record->adjustments.manualImage) << name;
        // The test never calls updateGlyphImage, yet expects the bitmap's 11 and not the outline's
        // 9, so the render has been published by the time the failed load returns.
        EXPECT_EQ(record->box.width, 11) << name;
        EXPECT_EQ(record->render.image.pixelWidth(), 11) << name;
    }
}

} // namespace
} // namespace lk
