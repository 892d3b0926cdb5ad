// Records of real glyphs: outlines read from a font, and renders that give the
// same bitmaps on one thread and on many.

#include "GlyphImageViewTestSupport.h"

#include "platform/FontService.h"
#include "platform/Rounding.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <QPainter>
#include <QPainterPath>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace lk {
namespace {

using test::plainFill;
using test::setColor;
using test::setGradient;

// Both the font service and exactRasterisation read this same file, so the render and its
// reference start from the same outlines. Pointing one of them at another font would make the
// comparison meaningless.
const QString kDejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// Gives a null Font when the file yields no font. Tests that need a real glyph assert on isNull
// first, so a machine without the font fails there and not later with puzzling numbers.
Font dejaVuSans(double size)
{
    const QList<Font> fonts = FontService::fontsFromFile(kDejaVuSans, size);
    return fonts.isEmpty() ? Font() : fonts.first();
}

// Reads the outline and metrics but does not render, so a caller can still choose its settings.
// updateGlyphInfo has to come before generateGlyphImageWithAttributes, which draws the outline it
// stored.
std::unique_ptr<GlyphImageView> glyphRecord(const Font& font, char16_t c)
{
    auto record = std::make_unique<GlyphImageView>(font.glyphIndexForCharacter(c), quint16(c),
                                                   QString(QChar(c)), font);
    record->updateGlyphInfo();
    return record;
}

TEST(GlyphImageViewFont, RendersARealGlyphAtItsOwnSize)
{
    const Font font = dejaVuSans(32);
    ASSERT_FALSE(font.isNull());
    auto record = glyphRecord(font, u'A');
    const Rect box = font.glyphBoundingRect(record->source.glyph);
    ASSERT_GT(box.width(), 10);
    EXPECT_EQ(record->box.metrics, box);
    // The advance is rounded to whole pixels, while box.metrics above keeps the font's fractions.
    EXPECT_EQ(record->box.xAdvance, roundHalfAwayFromZero(font.glyphAdvance(record->source.glyph)));

    record->generateGlyphImageWithAttributes(plainFill());
    record->updateGlyphImage();
    // The bitmap is the box plus 1.5, rounded: a box 9 wide gives 10.5 and so 11 pixels.
    // updateGlyphImage must have run, since box.width holds the bitmap's size only after it.
    EXPECT_EQ(record->box.width, roundHalfAwayFromZeroF(box.width() + 1.5));
    EXPECT_EQ(record->box.height, roundHalfAwayFromZeroF(box.height() + 1.5));
    ASSERT_FALSE(record->render.image.isNull());
    EXPECT_EQ(record->render.image.pixelWidth(), record->box.width);

    int covered = 0;
    for (int y = 0; y < record->render.image.pixelHeight(); ++y)
        for (int x = 0; x < record->render.image.pixelWidth(); ++x)
            covered += test::pixelAt(record->render.image, x, y).a > 0;
    // The letter's strokes cover a good part of its box, but far from all of it.
    const double area = record->box.width * record->box.height;
    EXPECT_GT(covered, area / 4);
    EXPECT_LT(covered, area * 0.75);
    // The apex is at the top, the feet at the bottom: the middle of the top row is inked, its corners not.
    const int top = record->render.image.pixelHeight() - 2;
    // pixelAt counts rows from the bottom and the glyph starts one pixel in. In a 14-pixel bitmap
    // for a box 12 high, height - 2 is row 12, the highest row the box fills.
    EXPECT_GT(test::pixelAt(record->render.image, record->render.image.pixelWidth() / 2, top).a, 0);
    EXPECT_EQ(test::pixelAt(record->render.image, 1, top).a, 0);
}

TEST(GlyphImageViewFont, AGlyphTheFontLacksKeepsItsStateAndRendersNothing)
{
    // Built by hand because glyphRecord would already have called updateGlyphInfo, and the advance
    // below has to be set before that call.
    auto record = std::make_unique<GlyphImageView>(quint16(0), quint16(0xE000), QStringLiteral("\uE000"),
                                                   dejaVuSans(32));
    // A marker value: finding 7 again afterwards shows that the failed lookup wrote nothing over
    // it.
    record->box.xAdvance = 7;
    record->updateGlyphInfo();
    EXPECT_EQ(record->box.metrics, Rect());
    EXPECT_EQ(record->box.xAdvance, 7);
    record->generateGlyphImageWithAttributes(plainFill());
    record->updateGlyphImage();
    EXPECT_EQ(record->box.width, 0);
    EXPECT_TRUE(record->render.image.isNull());
}

// The font's outline as FreeType reads it, each quadratic segment evaluated at 256 points, in
// points scaled from font units.
struct PolygonOutline {
    // Holds the outline with y pointing up, as in the font. The flip to image rows is left to the
    // painter's transform.
    QPainterPath path;
    // Must be set before the outline is decomposed, because at 0 every point falls on the origin.
    // With 2048 units per em and size 200, one unit is about 0.098 points.
    double scale = 0;
    // FreeType hands a curve callback only the control and end points, so each callback leaves its
    // end point here as the start of the next segment.
    QPointF last;
    QPointF at(const FT_Vector* v) const { return QPointF(double(v->x) * scale, double(v->y) * scale); }

    // FreeType passes the user pointer through untouched, so it must be the PolygonOutline given
    // to FT_Outline_Decompose.
    static PolygonOutline& of(void* user) { return *static_cast<PolygonOutline*>(user); }
    // Returning 0 lets the decomposition go on; any other value stops it and becomes its result,
    // which is how cubicTo reports failure.
    static int moveTo(const FT_Vector* to, void* user)
    {
        PolygonOutline& o = of(user);
        o.last = o.at(to);
        o.path.moveTo(o.last);
        return 0;
    }
    static int lineTo(const FT_Vector* to, void* user)
    {
        PolygonOutline& o = of(user);
        o.last = o.at(to);
        o.path.lineTo(o.last);
        return 0;
    }
    static int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        PolygonOutline& o = of(user);
        const QPointF start = o.last, q = o.at(control), end = o.at(to);
        // Starts at 1 because the path already stands on the start point, and ends at t = 1,
        // exactly on the end point. Halfway, t = 0.5 weighs start, control and end by 0.25, 0.5
        // and 0.25.
        for (int i = 1; i <= 256; ++i) {
            const double t = i / 256.0, u = 1 - t;
            o.path.lineTo(u * u * start + 2 * u * t * q + t * t * end);
        }
        o.last = end;
        return 0;
    }
    // TrueType outlines have no cubic segments.
    static int cubicTo(const FT_Vector*, const FT_Vector*, const FT_Vector*, void*) { return 1; }
};

// An exact rasterisation of the font's own outline (Qt gives polygons exact area coverage), placed
// where the render placed the glyph: the box corner rounded, then the padding and the one-pixel
// lead. Coverage values, top row first, in a bitmap of the render's size; empty on failure.
std::vector<uint8_t> exactRasterisation(char16_t c, double size, const GlyphImageView& record, int padding)
{
    std::vector<uint8_t> coverage;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return coverage;
    // Stays null if the face cannot be opened, which tells the cleanup below whether there is a
    // face to release.
    FT_Face face = nullptr;
    PolygonOutline outline;
    bool read = false;
    // Unscaled loading gives whole font units without hinting, so no grid fitting shifts the
    // reference curves.
    if (FT_New_Face(library, kDejaVuSans.toUtf8().constData(), 0, &face) == 0
        && FT_Load_Char(face, c, FT_LOAD_NO_SCALE) == 0) {
        outline.scale = size / face->units_per_EM;
        // The two zeros are FreeType's shift and delta, which leave the coordinates as they are.
        const FT_Outline_Funcs funcs{PolygonOutline::moveTo, PolygonOutline::lineTo, PolygonOutline::conicTo,
                                     PolygonOutline::cubicTo, 0, 0};
        // The outline belongs to the face's glyph slot, so it has to be copied into the path
        // before the face is released.
        read = FT_Outline_Decompose(&face->glyph->outline, &funcs, &outline) == 0;
    }
    // The face goes before the library, since FT_Done_FreeType also destroys faces still open and
    // would leave this pointer dangling.
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!read)
        return coverage;

    const int width = record.render.scratchImage.pixelWidth(), height = record.render.scratchImage.pixelHeight();
    QImage image(width, height, QImage::Format_Alpha8);
    image.fill(0);
    {
        // The inner block ends the painter before the image's rows are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Only the rounded corner is taken off, so the fraction survives. With x = 2.7 and padding
        // 2 the shift is -3 + 2 + 1 = 0, and the left edge lands at 2.7, 0.3 before pixel 3.
        const double shiftX = -roundHalfAwayFromZeroF(record.source.originalMetrics.x()) + padding + 1;
        const double shiftY = -roundHalfAwayFromZeroF(record.source.originalMetrics.y()) + padding + 1;
        // Turns y over: with height 14 and shiftY 1, the baseline y = 0 lands on 13 and y = 12
        // lands on 1, counted from the top.
        painter.setTransform(QTransform(1, 0, 0, -1, shiftX, height - shiftY));
        // QPainterPath fills odd-even by default, so an inner contour cuts a hole, as in the
        // counter of O.
        painter.fillPath(outline.path, Qt::black);
    }
    // Copied row by row because QImage pads each scan line to a multiple of four bytes, and the
    // caller indexes by y * width.
    for (int y = 0; y < height; ++y)
        coverage.insert(coverage.end(), image.constScanLine(y), image.constScanLine(y) + width);
    return coverage;
}

// Round letters are the font's exact curves: the same ink as an exact rasterisation of the font's
// outline, and no pixel's coverage off by more than an edge moved a tenth of a pixel would change.
TEST(GlyphImageViewFont, RoundGlyphsKeepTheFontsExactOutline)
{
    struct Case {
        char16_t character;
        double size;
    };
    const Case cases[] = {{u'O', 200}, {u'O', 48}, {u'g', 200}, {u'S', 120}};
    constexpr int kPadding = 2;
    for (const Case& c : cases) {
        const Font font = dejaVuSans(c.size);
        ASSERT_FALSE(font.isNull());
        auto record = glyphRecord(font, c.character);
        SettingsDictionary d = plainFill();
        d.setIntValue(kPadding, QStringLiteral("glyphPadding"));
        record->generateGlyphImageWithAttributes(d);
        const std::vector<uint8_t> reference = exactRasterisation(c.character, c.size, *record, kPadding);
        ASSERT_FALSE(reference.empty());

        const QImage& pixels = record->render.scratchImage.pixels();
        double ink = 0, referenceInk = 0;
        int worstDifference = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) {
                // Four bytes per pixel with alpha last. Both images are read top row first here,
                // unlike with pixelAt.
                const int alpha = pixels.constScanLine(y)[4 * x + 3];
                const int expected = reference[size_t(y) * size_t(pixels.width()) + size_t(x)];
                ink += alpha;
                referenceInk += expected;
                worstDifference = std::max(worstDifference, std::abs(alpha - expected));
            }
        const std::string label = std::string(1, char(c.character)) + " at " + std::to_string(int(c.size));
        // Summed ink catches a slight thickening or thinning all round the glyph that stays under
        // the limit for a single pixel.
        EXPECT_NEAR(ink / referenceInk, 1.0, 0.005) << label;
        // A tenth of full coverage: a difference of 25 levels passes, 26 fails.
        EXPECT_LE(worstDifference / 255.0, 0.1) << label;
    }
}

// Turns on gradient fill, outside outline, shadow and inner shadow together, so that one render
// passes through all of these stages and state shared between threads has the most chances to
// show.
SettingsDictionary everyEffect()
{
    SettingsDictionary d = plainFill();
    d.setIntValue(2, QStringLiteral("glyphPadding"));
    d.setIntValue(1, QStringLiteral("fillType"));
    d.setFloatValue(30, QStringLiteral("fillAngle"));
    setGradient(d, "fillGradient", test::twoStopGradient(Color{1, 0.8, 0.2, 1}, Color{0.8, 0.1, 0.1, 1}));
    d.setBoolValue(true, QStringLiteral("outline"));
    d.setIntValue(2, QStringLiteral("outlineStyle"));
    d.setIntValue(1, QStringLiteral("outlineJoinStyle"));
    d.setFloatValue(2.5f, QStringLiteral("outlineWidth"));
    d.setBoolValue(true, QStringLiteral("shadow"));
    d.setFloatValue(2, QStringLiteral("shadowOffsetX"));
    d.setFloatValue(-3, QStringLiteral("shadowOffsetY"));
    d.setFloatValue(3, QStringLiteral("shadowBlurRadius"));
    setColor(d, "shadowColor", Color{0, 0, 0, 0.6});
    d.setBoolValue(true, QStringLiteral("innerShadow"));
    d.setFloatValue(1, QStringLiteral("innerShadowOffsetX"));
    d.setFloatValue(-2, QStringLiteral("innerShadowOffsetY"));
    d.setFloatValue(1.6f, QStringLiteral("innerShadowBlurRadius"));
    setColor(d, "innerShadowColor", Color{0.2, 0, 0.4, 0.8});
    return d;
}

TEST(GlyphImageViewFont, RendersTheSameBitmapsOnOneThreadAndOnMany)
{
    const Font font = dejaVuSans(40);
    ASSERT_FALSE(font.isNull());
    const QString text = QStringLiteral("AgR@&%Wqy8{}ßé");
    // Every character gets two separate records, all prepared on this thread, so only the
    // rendering itself runs concurrently.
    std::vector<std::unique_ptr<GlyphImageView>> serial, parallel;
    for (QChar c : text) {
        serial.push_back(glyphRecord(font, c.unicode()));
        parallel.push_back(glyphRecord(font, c.unicode()));
    }
    const SettingsDictionary attributes = everyEffect();
    for (auto& record : serial)
        record->generateGlyphImageWithAttributes(attributes);

    // Hands out glyph indices: each increment returns a different value, so no record is rendered
    // by two threads.
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 6; ++t)
        workers.emplace_back([&] {
            // A worker stops at its first index past the end. With 14 glyphs and 6 workers the
            // counter finishes at 20.
            for (size_t i = next++; i < parallel.size(); i = next++)
                parallel[i]->generateGlyphImageWithAttributes(attributes);
        });
    // All workers must be joined before the images are compared, and before the attributes and
    // records they refer to go out of scope.
    for (std::thread& worker : workers)
        worker.join();

    for (size_t i = 0; i < serial.size(); ++i) {
        // Two null images would compare equal, so a render that produced nothing has to be ruled
        // out first.
        ASSERT_FALSE(serial[i]->render.scratchImage.isNull()) << i;
        EXPECT_EQ(serial[i]->render.scratchImage.pixels(), parallel[i]->render.scratchImage.pixels()) << "glyph " << i;
    }
}

} // namespace
} // namespace lk
