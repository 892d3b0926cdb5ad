// The atlas bitmap: glyph pixels at their frames, transparent gaps, the outline variant.

#include "AtlasTestSupport.h"

#include "platform/GraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lk {
namespace {

using test::addRecord;
using test::paintRecord;

// The bitmap's rows count from the top; frames count from the bottom.
QRgb pixelAt(const QImage& bitmap, int x, int yUp)
{
    return bitmap.pixel(x, bitmap.height() - 1 - yUp);
}

bool insideAnyFrame(const GlyphGenerator& generator, int x, int yUp)
{
    for (const auto& record : generator.glyphArray) {
        if (record->placement.frame.contains(Point{x + 0.5, yUp + 0.5}))
            return true;
    }
    return false;
}

// Two glyphs laid out in a 64 x 32 atlas with spacing 2: red 10 x 20 and green 12 x 8.
std::unique_ptr<GlyphGenerator> twoGlyphAtlas(Color background)
{
    auto generator = test::makeGenerator();
    generator->renderAttributes.textureAtlasBackgroundColor = background;
    generator->textureAtlasSpacing = 2;
    generator->textureAtlasSize = Size{64, 32};
    paintRecord(addRecord(*generator, 'A', 10, 20), QColor(255, 0, 0));
    paintRecord(addRecord(*generator, 'B', 12, 8), QColor(0, 255, 0));
    generator->layoutTextureAtlas();
    return generator;
}

TEST(AtlasImage, GlyphPixelsLandOnTheirFramesAndGapsStayTransparent)
{
    for (const Color background : {Color{0, 0, 1, 1}, Color{1, 1, 1, 1}, Color{0.3, 0.6, 0.2, 0.5}}) {
        auto generator = twoGlyphAtlas(background);
        const QImage bitmap = generator->generateTextureAtlasWithOutline(false);
        ASSERT_EQ(bitmap.size(), QSize(64, 32));
        ASSERT_EQ(generator->glyphArray[0]->placement.frame, Rect(2, 10, 10, 20));
        ASSERT_EQ(generator->glyphArray[1]->placement.frame, Rect(14, 22, 12, 8));
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) {
                const QRgb pixel = pixelAt(bitmap, x, y);
                if (generator->glyphArray[0]->placement.frame.contains(Point{x + 0.5, y + 0.5}))
                    EXPECT_EQ(pixel, qRgba(255, 0, 0, 255)) << x << "," << y;
                else if (generator->glyphArray[1]->placement.frame.contains(Point{x + 0.5, y + 0.5}))
                    EXPECT_EQ(pixel, qRgba(0, 255, 0, 255)) << x << "," << y;
                else
                    EXPECT_EQ(qAlpha(pixel), 0) << x << "," << y;
            }
        }
    }
}

// The atlas is composed in bands of rows side by side; a glyph crossing a band's edge is drawn in
// each. Every pixel must be what one drawing of the whole atlas leaves: whole-pixel frames, a
// picture scaled into a frame off the pixel grid (smoothed across the edge), overlapping frames
// in set order, and a cut-off atlas whose frames move down.
TEST(AtlasImage, BandsComposedSideBySideMatchOneDrawingOfTheWholeAtlas)
{
    for (const double atlasHeight : {300.0, 250.5}) {
        SCOPED_TRACE(atlasHeight);
        auto generator = test::makeGenerator();
        generator->textureAtlasSize = Size{40, atlasHeight};
        // Heights in the atlas's drawing units of the bitmap's row 128, where the second band begins.
        const double bandEdge = atlasHeight - 128;
        paintRecord(addRecord(*generator, 'A', 20, 150), QColor(255, 0, 0));
        generator->glyphArray.back()->placement.frame = Rect(2, bandEdge - 75, 20, 150);
        GlyphImageView& scaled = addRecord(*generator, 'B', 7, 9);
        scaled.render.image = Image(test::solidImage(3, 4, QColor(0, 128, 255, 200)).pixels(), Size{7, 9});
        scaled.placement.frame = Rect(10.25, bandEdge - 8.4, 13.5, 17.3);
        scaled.placement.glyphImageBounds = Rect(0, 0, 7, 9);
        paintRecord(addRecord(*generator, 'C', 30, 40), QColor(0, 255, 0, 128));
        generator->glyphArray.back()->placement.frame = Rect(5, bandEdge - 20.5, 30, 40);

        const QImage banded = generator->generateTextureAtlasWithOutline(false);
        const Size size = generator->atlasBitmapSize();
        GraphicsContext whole(int(size.width), int(size.height), size);
        whole.setShouldAntialias(true);
        const double shift = atlasHeight - size.height;
        for (const auto& record : generator->glyphArray)
            whole.drawImage(record->render.image, record->placement.frame.offsetBy(0, -shift),
                            record->placement.glyphImageBounds);
        ASSERT_EQ(banded.size(), whole.bitmap().size());
        EXPECT_EQ(banded, whole.bitmap());
        EXPECT_EQ(banded.dotsPerMeterX(), whole.bitmap().dotsPerMeterX());
    }
}

TEST(AtlasImage, OutlineVariantAddsHardRedFramesAlsoAroundGlyphsWithoutImage)
{
    auto generator = twoGlyphAtlas(Color{0, 0, 1, 1});
    // A space: no image, but a place in the atlas.
    GlyphImageView& space = addRecord(*generator, ' ', 6, 6);
    space.placement.frame = Rect(40, 4, 6, 6);
    // A glyph of no size still gets a mark where it sits.
    GlyphImageView& empty = addRecord(*generator, '\t', 0, 0);
    empty.placement.frame = Rect(55, 20, 0, 0);
    const QImage plain = generator->generateTextureAtlasWithOutline(false);
    const QImage outlined = generator->generateTextureAtlasWithOutline(true);
    ASSERT_EQ(outlined.size(), plain.size());

    int changed = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            const QRgb before = pixelAt(plain, x, y);
            const QRgb after = pixelAt(outlined, x, y);
            // Drawn without anti-aliasing: every pixel is fully covered or untouched.
            EXPECT_TRUE(qAlpha(after) == 0 || qAlpha(after) == 255) << x << "," << y;
            // Every pixel of a frame stays exactly as the plain atlas has it.
            for (const auto& record : generator->glyphArray) {
                if (record->placement.frame.contains(Point{x + 0.5, y + 0.5})) {
                    EXPECT_EQ(after, before) << "glyph pixel " << x << "," << y;
                }
            }
            if (after == before)
                continue;
            ++changed;
            EXPECT_EQ(after, qRgba(255, 0, 0, 255)) << x << "," << y;
            // Only pixels at a frame's edge change.
            bool nearEdge = false;
            for (const auto& record : generator->glyphArray) {
                const Rect f = record->placement.frame;
                const bool inXRange = x >= f.minX() - 1 && x <= f.maxX();
                const bool inYRange = y >= f.minY() - 1 && y <= f.maxY();
                const bool onVertical = inYRange && (std::abs(x - f.minX()) <= 1 || std::abs(x - f.maxX()) <= 1);
                const bool onHorizontal = inXRange && (std::abs(y - f.minY()) <= 1 || std::abs(y - f.maxY()) <= 1);
                nearEdge = nearEdge || onVertical || onHorizontal;
            }
            EXPECT_TRUE(nearEdge) << x << "," << y;
        }
    }
    EXPECT_GT(changed, 0);
    // The space's rectangle is there: red on all four sides of its frame, nothing inside.
    auto redNear = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (pixelAt(outlined, x, y) == qRgba(255, 0, 0, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(redNear(39, 40, 5, 9));  // left edge x = 40
    EXPECT_TRUE(redNear(45, 46, 5, 9));  // right edge x = 46
    EXPECT_TRUE(redNear(41, 45, 3, 4));  // bottom edge y = 4
    EXPECT_TRUE(redNear(41, 45, 9, 10)); // top edge y = 10
    EXPECT_FALSE(redNear(42, 43, 6, 7));
    EXPECT_TRUE(redNear(54, 55, 19, 20));
    // A glyph with an image gets its rectangle too: the green glyph's left edge at x = 14.
    EXPECT_TRUE(redNear(13, 14, 23, 28));
}

TEST(AtlasImage, FractionalAtlasKeepsItsWholePixelsDrawnOneToOne)
{
    auto generator = test::makeGenerator();
    generator->textureAtlasSize = Size{153.6, 20};
    // The picture is the atlas's whole pixels, the size the control file states; glyphs are
    // drawn at their frames pixel for pixel, not squeezed.
    GlyphImageView& left = addRecord(*generator, 'A', 51, 10);
    left.render.image = test::solidImage(51, 10, QColor(255, 0, 0));
    left.placement.frame = Rect(0, 0, 51, 10);
    GlyphImageView& right = addRecord(*generator, 'B', 51, 10);
    right.render.image = test::solidImage(51, 10, QColor(0, 255, 0));
    right.placement.frame = Rect(102, 10, 51, 10);

    const QImage bitmap = generator->generateTextureAtlasWithOutline(false);
    ASSERT_EQ(bitmap.size(), QSize(153, 20));
    EXPECT_EQ(generator->atlasBitmapSize(), (Size{153, 20}));
    EXPECT_EQ(pixelAt(bitmap, 0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(bitmap, 50, 9), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(pixelAt(bitmap, 51, 5)), 0);
    EXPECT_EQ(qAlpha(pixelAt(bitmap, 101, 15)), 0);
    EXPECT_EQ(pixelAt(bitmap, 102, 10), qRgba(0, 255, 0, 255));
    // The last unit of the drawing space reaches the bitmap's last column.
    EXPECT_EQ(pixelAt(bitmap, 152, 19), qRgba(0, 255, 0, 255));
}

TEST(AtlasImage, GlyphsBelowTheAtlasAreClipped)
{
    auto generator = test::makeGenerator();
    generator->textureAtlasSize = Size{16, 16};
    GlyphImageView& record = addRecord(*generator, 'A', 8, 10);
    paintRecord(record, QColor(0, 0, 255));
    record.placement.frame = Rect(4, -6, 8, 10);

    const QImage bitmap = generator->generateTextureAtlasWithOutline(false);
    ASSERT_EQ(bitmap.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool covered = x >= 4 && x < 12 && y < 4;
            EXPECT_EQ(qAlpha(pixelAt(bitmap, x, y)), covered ? 255 : 0) << x << "," << y;
        }
    }
}

TEST(AtlasImage, ManualPictureIsScaledIntoItsFrame)
{
    auto generator = test::makeGenerator();
    generator->textureAtlasSize = Size{16, 16};
    generator->scale = 0.5f;
    GlyphImageView& record = addRecord(*generator, 'A', 20, 20);
    record.adjustments.manualImage = true;
    paintRecord(record, QColor(255, 255, 0));
    generator->layoutTextureAtlas();
    ASSERT_EQ(record.placement.frame, Rect(0, 6, 10, 10));

    const QImage bitmap = generator->generateTextureAtlasWithOutline(false);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(qAlpha(pixelAt(bitmap, x, y)), insideAnyFrame(*generator, x, y) ? 255 : 0) << x << "," << y;
}

} // namespace
} // namespace lk
