// What a render paints, read back from the bitmap: outline bands, gradient
// direction, the fill's anti-aliasing, shadows, backgrounds and patterns.

#include "GlyphImageViewTestSupport.h"

#include <gtest/gtest.h>

namespace lk {
namespace {

using test::Pixel;
using test::pixelAt;
using test::plainFill;
using test::rectangleGlyph;
using test::setColor;
using test::setGradient;

// Fill, outline and background are red, blue and green in these tests, so one pixel's channels
// tell which layer painted it. The solid cases that set no outlineColor rely on the outline colour
// in effect already being this blue.
constexpr Color kBlue{0, 0, 1, 1};

// One character per pixel of a row: c clear, f opaque fill red, o opaque outline blue, - not checked.
void expectRow(const Image& image, int y, const std::string& expected, const std::string& label)
{
    // The width must match before the loop, because x indexes the string. A failed ASSERT returns
    // from this helper only, so the calling test carries on with its next row or case.
    ASSERT_EQ(image.pixelWidth(), int(expected.size())) << label;
    for (int x = 0; x < image.pixelWidth(); ++x) {
        const Pixel p = pixelAt(image, x, y);
        // Comparisons are exact, so a pixel that an edge only partly covers has to be marked '-',
        // which falls through to the default and checks nothing.
        switch (expected[size_t(x)]) {
        case 'c': EXPECT_EQ(p, (Pixel{0, 0, 0, 0})) << label << " x=" << x; break;
        case 'f': EXPECT_EQ(p, (Pixel{255, 0, 0, 255})) << label << " x=" << x; break;
        case 'o': EXPECT_EQ(p, (Pixel{0, 0, 255, 255})) << label << " x=" << x; break;
        default: break;
        }
    }
}

// The parentheses matter: with braces, std::string would take the two values as a list of
// characters instead of a count and a character. n must not be negative, as the cast to size_t
// would turn it into a huge length.
std::string repeated(char c, int n) { return std::string(size_t(n), c); }

// One outline setup and the row it must give. Style 0 centres the band on the edge, 1 keeps it
// inside and 2 outside; fillType 0 is a solid colour and 1 a gradient. The length of middleRow
// doubles as the expected bitmap width.
struct OutlineBandCase {
    const char* name;
    bool fill;
    int style;
    int fillType; // of the outline
    std::string middleRow;
};

// A 20 x 20 square under an outline of width 4; the row through its middle.
TEST(GlyphImageViewPainting, OutlineBandsStraddleCoverInsideOrCoverOutside)
{
    // The widths follow from 20 plus 1.5 plus the outline's room, with a half rounded up. Centred,
    // the room is 4: 25.5 gives 26. Inside it is 0: 21.5 gives 22. Outside it is 2 x 4 + 1 = 9:
    // 30.5 gives 31. The outside square starts on a half pixel, so pixels 1, 5, 25 and 29 are
    // partly covered and left unchecked.
    const OutlineBandCase cases[] = {
        // Square at 3..23 of 26: the band runs from 1 to 5.
        {"centred", true, 0, 0, "c" + repeated('o', 4) + repeated('f', 16) + repeated('o', 4) + "c"},
        {"centredGradient", true, 0, 1, "c" + repeated('o', 4) + repeated('f', 16) + repeated('o', 4) + "c"},
        {"centredWithoutFill", false, 0, 0, "c" + repeated('o', 4) + repeated('c', 16) + repeated('o', 4) + "c"},
        // Square at 1..21 of 22: the band runs from 1 to 5 inside it.
        {"inside", true, 1, 0, "c" + repeated('o', 4) + repeated('f', 12) + repeated('o', 4) + "c"},
        {"insideGradient", true, 1, 1, "c" + repeated('o', 4) + repeated('f', 12) + repeated('o', 4) + "c"},
        // Square at 5.5..25.5 of 31: the band runs from 1.5 to 5.5 outside it.
        {"outside", true, 2, 0, "c-ooo-" + repeated('f', 19) + "-ooo-c"},
        {"outsideGradient", true, 2, 1, "c-ooo-" + repeated('f', 19) + "-ooo-c"},
    };
    for (const OutlineBandCase& c : cases) {
        auto record = rectangleGlyph(0, 0, 20, 20);
        SettingsDictionary d = plainFill();
        d.setBoolValue(c.fill, QStringLiteral("fill"));
        d.setBoolValue(true, QStringLiteral("outline"));
        d.setIntValue(c.style, QStringLiteral("outlineStyle"));
        d.setIntValue(c.fillType, QStringLiteral("outlineFillType"));
        d.setFloatValue(4, QStringLiteral("outlineWidth"));
        // A single stop makes the gradient blue throughout, so gradient and solid cases can share
        // the same expected letters. The solid cases carry this gradient too, but outlineFillType
        // 0 leaves it unused.
        setGradient(d, "outlineGradient", Gradient({{0.0, kBlue}}));
        record->generateGlyphImageWithAttributes(d);
        // The middle row (13 of 26, 11 of 22, 15 of 31) lies clear of the top and bottom bands, so
        // it crosses only the left and right ones.
        const int middle = int(record->render.requiredSizeHeight) / 2;
        expectRow(record->render.scratchImage, middle, c.middleRow, c.name);
        // The bitmap's bottom row lies outside every band.
        expectRow(record->render.scratchImage, 0, repeated('c', int(c.middleRow.size())), c.name);
    }
}

TEST(GlyphImageViewPainting, OutsideGradientOutlineReachesFurtherThanTheSolidOne)
{
    // The gradient band is 4.2 wide, from 1.3: it covers 0.7 of pixel 1, the solid band 0.5 of it.
    int alpha[2];
    // The fill type is also the index into alpha, so the loop values must stay 0 and 1.
    for (int fillType : {0, 1}) {
        auto record = rectangleGlyph(0, 0, 20, 20);
        SettingsDictionary d = plainFill();
        d.setBoolValue(true, QStringLiteral("outline"));
        d.setIntValue(2, QStringLiteral("outlineStyle"));
        d.setIntValue(fillType, QStringLiteral("outlineFillType"));
        d.setFloatValue(4, QStringLiteral("outlineWidth"));
        setGradient(d, "outlineGradient", Gradient({{0.0, kBlue}}));
        record->generateGlyphImageWithAttributes(d);
        alpha[fillType] = pixelAt(record->render.scratchImage, 1, 15).a;
    }
    // Half of 255 is about 128 and 0.7 of it about 179. The tolerance of 12 is far below the 51
    // levels between them, so neither band can pass for the other.
    EXPECT_NEAR(alpha[0], 128, 12);
    EXPECT_NEAR(alpha[1], 179, 12);
}

TEST(GlyphImageViewPainting, GradientFillRunsAlongTheProjectAngle)
{
    // Angle 0 puts the first stop on top, and growing angles carry it clockwise: 180 is the bottom
    // and 270 the left.
    const Color red{1, 0, 0, 1};
    struct Case {
        float fillAngle;
        Point redEnd, blueEnd; // pixels near the two ends of the gradient
    };
    // Square at 1..21 of 22.
    const Case cases[] = {
        {0, {11, 20}, {11, 1}},   // red on top
        {270, {1, 11}, {20, 11}}, // red on the left
        {180, {11, 1}, {11, 20}}, // red at the bottom
    };
    for (const Case& c : cases) {
        auto record = rectangleGlyph(0, 0, 20, 20);
        SettingsDictionary d = plainFill();
        d.setIntValue(1, QStringLiteral("fillType"));
        d.setFloatValue(c.fillAngle, QStringLiteral("fillAngle"));
        setGradient(d, "fillGradient", test::twoStopGradient(red, kBlue));
        record->generateGlyphImageWithAttributes(d);
        const Pixel redEnd = pixelAt(record->render.scratchImage, int(c.redEnd.x), int(c.redEnd.y));
        const Pixel blueEnd = pixelAt(record->render.scratchImage, int(c.blueEnd.x), int(c.blueEnd.y));
        // The sampled pixels are the outermost ones of the square, not the exact ends of the
        // gradient. Their centres lie half a pixel in, where a linear run over 20 pixels gives
        // about 249 and 6, so limits of 200 and 55 leave room for sampling differences while still
        // catching a reversed or turned gradient.
        EXPECT_GT(redEnd.r, 200) << c.fillAngle;
        EXPECT_LT(redEnd.b, 55) << c.fillAngle;
        EXPECT_GT(blueEnd.b, 200) << c.fillAngle;
        EXPECT_LT(blueEnd.r, 55) << c.fillAngle;
        EXPECT_EQ(redEnd.a, 255);
    }
}

TEST(GlyphImageViewPainting, AnAbsentFillGradientPaintsNothingButTheOutline)
{
    auto record = rectangleGlyph(0, 0, 20, 20);
    SettingsDictionary d = plainFill();
    // The gradient type is chosen but no fillGradient is stored. The interior must then stay
    // clear: falling back to the solid fill colour would show as red in the 12 middle pixels.
    d.setIntValue(1, QStringLiteral("fillType"));
    d.setBoolValue(true, QStringLiteral("outline"));
    d.setIntValue(1, QStringLiteral("outlineStyle"));
    d.setFloatValue(4, QStringLiteral("outlineWidth"));
    record->generateGlyphImageWithAttributes(d);
    expectRow(record->render.scratchImage, 11, "c" + repeated('o', 4) + repeated('c', 12) + repeated('o', 4) + "c",
              "absent");
}

// A project setting, an outline, and whether the fill's edge is expected to be hard. outlineAlpha
// applies both to the solid outline colour and to the second gradient stop, so one field serves
// either outlineFillType.
struct AntialiasCase {
    const char* name;
    bool textureAntiAliasing;
    int outlineStyle;
    int outlineFillType;
    double outlineAlpha;
    float outlineWidth;
    bool fillAliased;
};

// The fill's smooth edge shows as red levels between none and full: an outside band is added to
// the fill where they share a pixel, so the red there is the fill's own coverage.
TEST(GlyphImageViewPainting, TheFillIsSmoothUnlessTheProjectIsAliased)
{
    const AntialiasCase cases[] = {
        {"opaqueOutside", true, 2, 0, 1.0, 1.0f, false},
        {"translucentOutside", true, 2, 0, 0.99, 1.0f, false},
        {"thinOutside", true, 2, 0, 1.0, 0.9f, false},
        {"opaqueOutsideGradient", true, 2, 1, 1.0, 1.0f, false},
        // A translucent stop turns anti-aliasing on even where the project has it off.
        {"translucentOutsideGradient", false, 2, 1, 0.5, 1.0f, false},
        {"aliasedProject", false, 0, 0, 1.0, 1.0f, true},
        {"aliasedProjectOutside", false, 2, 0, 1.0, 1.0f, true},
    };
    for (const AntialiasCase& c : cases) {
        auto record = std::make_unique<GlyphImageView>(quint16(1), quint16('a'), QStringLiteral("a"), Font());
        // The triangle's slanted side is what makes the test work: it crosses around 30 pixels and
        // covers them partly wherever the outline's room shifts the glyph. A square's edges could
        // land on whole pixels and look hard even with anti-aliasing on.
        record->setGlyphOutline(test::polygonOutline({{0, 0}, {30, 0}, {0, 30}}), Rect(0, 0, 30, 30), 30);
        SettingsDictionary d = plainFill();
        d.setBoolValue(c.textureAntiAliasing, QStringLiteral("textureAntiAliasing"));
        d.setBoolValue(true, QStringLiteral("outline"));
        d.setIntValue(c.outlineStyle, QStringLiteral("outlineStyle"));
        d.setIntValue(c.outlineFillType, QStringLiteral("outlineFillType"));
        d.setFloatValue(c.outlineWidth, QStringLiteral("outlineWidth"));
        setColor(d, "outlineColor", kBlue.withAlpha(c.outlineAlpha));
        setGradient(d, "outlineGradient", test::twoStopGradient(kBlue, kBlue.withAlpha(c.outlineAlpha)));
        record->generateGlyphImageWithAttributes(d);

        int partial = 0;
        for (int y = 0; y < record->render.scratchImage.pixelHeight(); ++y)
            for (int x = 0; x < record->render.scratchImage.pixelWidth(); ++x) {
                // Only red is read because the outline is blue and adds none. The bounds leave out
                // levels within about a tenth of none or full, so small rounding differences do
                // not count as smooth edges.
                const int red = pixelAt(record->render.scratchImage, x, y).r;
                partial += red > 25 && red < 230;
            }
        // An aliased fill may not have even one intermediate pixel, while a smooth one must show
        // clearly more than a stray few.
        if (c.fillAliased)
            EXPECT_EQ(partial, 0) << c.name;
        else
            EXPECT_GT(partial, 10) << c.name;
    }
}

// The shadow has to come from the glyph's shape alone. If the opaque background were part of what
// casts it, the black would spread over the green area instead of forming a 10 x 10 square.
TEST(GlyphImageViewPainting, TheBackgroundCastsNoDropShadow)
{
    auto record = rectangleGlyph(0, 0, 10, 10);
    SettingsDictionary d = plainFill();
    d.setBoolValue(true, QStringLiteral("nonTransparentGlyphs"));
    d.setBoolValue(true, QStringLiteral("shadow"));
    d.setFloatValue(3, QStringLiteral("shadowOffsetX"));
    d.setFloatValue(-3, QStringLiteral("shadowOffsetY"));
    record->generateGlyphImageWithAttributes(d);
    // 15 x 15: the square at (1, 4)..(11, 14), its shadow at (4, 1)..(14, 11).
    const Image& image = record->render.scratchImage;
    ASSERT_EQ(image.pixelWidth(), 15);
    const Pixel background{0, 255, 0, 255};
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) {
            // The glyph is tested first because the fill lies over its shadow: pixel (5, 5)
            // belongs to both squares and must be red. The shadow's bounds are the glyph's moved
            // by (3, -3), y counting upwards.
            const bool inGlyph = x >= 1 && x < 11 && y >= 4 && y < 14;
            const bool inShadow = x >= 4 && x < 14 && y >= 1 && y < 11;
            const Pixel p = pixelAt(image, x, y);
            if (inGlyph)
                EXPECT_EQ(p, (Pixel{255, 0, 0, 255})) << x << "," << y;
            else if (inShadow)
                EXPECT_EQ(p, (Pixel{0, 0, 0, 255})) << x << "," << y;
            else
                EXPECT_EQ(p, background) << x << "," << y;
        }
}

// Unlike a missing gradient, which still leaves the outline, a missing image suppresses the
// outline and the inner shadow as well. Both are switched on here so that either would show if it
// were drawn.
TEST(GlyphImageViewPainting, AnImageFillWithoutImageLeavesOnlyTheBackground)
{
    for (bool nonTransparent : {false, true}) {
        auto record = rectangleGlyph(0, 0, 20, 20);
        SettingsDictionary d = plainFill();
        d.setIntValue(2, QStringLiteral("fillType"));
        d.setBoolValue(nonTransparent, QStringLiteral("nonTransparentGlyphs"));
        d.setBoolValue(true, QStringLiteral("outline"));
        d.setFloatValue(3, QStringLiteral("outlineWidth"));
        d.setBoolValue(true, QStringLiteral("innerShadow"));
        d.setFloatValue(-2, QStringLiteral("innerShadowOffsetY"));
        setColor(d, "innerShadowColor", Color::black());
        record->generateGlyphImageWithAttributes(d);
        const Image& image = record->render.scratchImage;
        // 20 + 1.5 + 3 for the centred outline is 24.5, which rounds to 25.
        ASSERT_EQ(image.pixelWidth(), 25); // the outline's room is still made
        const Pixel expected = nonTransparent ? Pixel{0, 255, 0, 255} : Pixel{};
        for (int y = 0; y < image.pixelHeight(); ++y)
            for (int x = 0; x < image.pixelWidth(); ++x)
                ASSERT_EQ(pixelAt(image, x, y), expected) << x << "," << y;
    }
}

TEST(GlyphImageViewPainting, PatternTilesStartAtTheBitmapCorner)
{
    // A 4 x 4 tile, red in its lower-left quarter, blue elsewhere.
    QImage tile(4, 4, QImage::Format_RGBA8888);
    tile.fill(Qt::blue);
    // QImage counts rows from the top, so rows 2 and 3 are the lower half of the tile. The
    // rendered picture is read with y upwards, where the same quarter has y % 4 below 2.
    for (int row = 2; row < 4; ++row)
        for (int col = 0; col < 2; ++col)
            tile.setPixelColor(col, row, Qt::red);
    auto record = rectangleGlyph(0, 0, 20, 20);
    SettingsDictionary d = plainFill();
    d.setIntValue(2, QStringLiteral("fillType"));
    d.setValue(QStringLiteral("fillImage"), QVariant::fromValue(Image(tile)));
    record->generateGlyphImageWithAttributes(d);
    // The square covers pixels 1 to 20 on both axes.
    for (int y = 1; y <= 20; ++y)
        for (int x = 1; x <= 20; ++x) {
            // The phase counts from pixel (0, 0) of the bitmap, not from the square's corner at
            // (1, 1). Pixel (2, 2) tells them apart: it is blue here, but would be red if the
            // tiles started at the square.
            const bool red = x % 4 < 2 && y % 4 < 2;
            ASSERT_EQ(pixelAt(record->render.scratchImage, x, y),
                      red ? (Pixel{255, 0, 0, 255}) : (Pixel{0, 0, 255, 255}))
                << x << "," << y;
        }
    // The tile is red at this corner, so a clear pixel shows that the pattern is clipped to the
    // glyph.
    EXPECT_EQ(pixelAt(record->render.scratchImage, 0, 0), Pixel{});
}

TEST(GlyphImageViewPainting, InnerShadowFallsInsideTheGlyph)
{
    // Offset (0, -3) without blur: a 3-pixel band along the inside of the top edge.
    for (bool fill : {true, false}) {
        auto record = rectangleGlyph(0, 0, 20, 20);
        SettingsDictionary d = plainFill();
        d.setBoolValue(fill, QStringLiteral("fill"));
        d.setBoolValue(true, QStringLiteral("outline"));
        // An outside outline leaves the inside of the edge free, so the band does not hide the
        // inner shadow.
        d.setIntValue(2, QStringLiteral("outlineStyle"));
        d.setFloatValue(2, QStringLiteral("outlineWidth"));
        d.setBoolValue(true, QStringLiteral("innerShadow"));
        d.setFloatValue(-3, QStringLiteral("innerShadowOffsetY"));
        setColor(d, "innerShadowColor", Color::black());
        record->generateGlyphImageWithAttributes(d);
        // 27 x 27, the square at 3.5..23.5: the shadow covers 20.5..23.5, the outline 23.5..25.5.
        const Image& image = record->render.scratchImage;
        ASSERT_EQ(image.pixelHeight(), 27);
        // Rows 20 and 23 are only half covered by the shadow, so just the two full rows between
        // them are checked.
        for (int y : {21, 22})
            EXPECT_EQ(pixelAt(image, 13, y), (Pixel{0, 0, 0, 255})) << "fill " << fill << " y=" << y;
        // The centre lies below the shadow. Without a fill it must be clear even though the shadow
        // above it is still drawn.
        EXPECT_EQ(pixelAt(image, 13, 13), fill ? (Pixel{255, 0, 0, 255}) : Pixel{}) << "fill " << fill;
        // Row 24 is the one row the outline covers fully, as 23 and 25 are each half covered; row
        // 26 lies beyond it and must stay clear.
        EXPECT_EQ(pixelAt(image, 13, 24), (Pixel{0, 0, 255, 255})) << "fill " << fill;
        EXPECT_EQ(pixelAt(image, 13, 26), Pixel{}) << "fill " << fill;
    }
}

} // namespace
} // namespace lk
