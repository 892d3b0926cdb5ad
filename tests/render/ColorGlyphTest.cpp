// Glyphs with colours of their own: the two-layer glyphs of Kiln Layers (COLR and CPAL) and a
// colour emoji of Noto Color Emoji (a CBDT picture strike), each rendered at 64 points and
// held against FreeType's own colour rendering of the same glyph; the fill does not recolour
// them, the outline and the shadow go around their shape, and the project setting draws them as
// plain shapes in the fill.

#include "GlyphImageViewTestSupport.h"

#include "platform/CodePoints.h"
#include "platform/FontService.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <QFile>
#include <cstring>
#include <gtest/gtest.h>

namespace lk {
namespace {

using test::Pixel;
using test::pixelAt;
using test::setColor;

const QString kLayersFont = QStringLiteral(LETTERKILN_FIXTURE_DIR "/fonts/KilnLayers.ttf");
const QString kEmojiFont = QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
constexpr double kSize = 64;

Font fontFrom(const QString& path)
{
    const QList<Font> fonts = FontService::fontsFromFile(path, kSize);
    return fonts.isEmpty() ? Font() : fonts.first();
}

std::unique_ptr<GlyphImageView> rendered(const Font& font, char32_t code, const SettingsDictionary& attributes)
{
    auto record = std::make_unique<GlyphImageView>(font.glyphIndexForCharacter(code), code, textOfCodePoint(code), font);
    record->updateGlyphInfo();
    record->generateGlyphImageWithAttributes(attributes);
    record->updateGlyphImage();
    return record;
}

// A white fill: what the glyph's own colours must not take on.
SettingsDictionary whiteFill()
{
    SettingsDictionary d = test::plainFill();
    setColor(d, "fillColor", Color{1, 1, 1, 1});
    return d;
}

// FreeType's own rendering of the glyph in colour, as premultiplied ARGB; for a picture strike
// the strike's picture, which FreeType does not scale.
QImage freeTypeColorRendering(const QString& path, char32_t code, bool strike)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    QImage picture;
    if (FT_Init_FreeType(&library) != 0)
        return picture;
    if (FT_New_Face(library, QFile::encodeName(path).constData(), 0, &face) == 0) {
        const bool sized = strike ? FT_Select_Size(face, 0) == 0 : FT_Set_Pixel_Sizes(face, 0, FT_UInt(kSize)) == 0;
        if (sized && FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_COLOR) == 0
            && (face->glyph->format == FT_GLYPH_FORMAT_BITMAP || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0)
            && face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            picture = QImage(int(bitmap.width), int(bitmap.rows), QImage::Format_ARGB32_Premultiplied);
            for (unsigned row = 0; row < bitmap.rows; ++row)
                std::memcpy(picture.scanLine(int(row)), bitmap.buffer + qsizetype(row) * bitmap.pitch, bitmap.width * 4);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return picture;
}

Pixel pixelOf(const QImage& picture, int x, int yFromBottom)
{
    const QRgb c = picture.pixel(x, picture.height() - 1 - yFromBottom);
    return Pixel{qRed(c), qGreen(c), qBlue(c), qAlpha(c)};
}

bool near(const Pixel& a, const Pixel& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance
        && std::abs(a.a - b.a) <= tolerance;
}

std::string text(const Pixel& p)
{
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," + std::to_string(p.a);
}

TEST(ColorGlyph, fontsSayWhetherTheyHaveColourGlyphsAndGiveTheirLayers)
{
    const Font layers = fontFrom(kLayersFont);
    ASSERT_FALSE(layers.isNull());
    EXPECT_TRUE(layers.hasColorGlyphs());
    EXPECT_FALSE(fontFrom(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")).hasColorGlyphs());

    const std::shared_ptr<const ColorGlyph> square = layers.colorGlyph(layers.glyphIndexForCharacter(0x25A0));
    ASSERT_TRUE(square);
    ASSERT_EQ(square->layers.size(), 2u);
    EXPECT_EQ(square->layers[0].color, (Color{204 / 255.0, 0, 0, 1}));
    EXPECT_EQ(square->layers[1].color, (Color{0, 51 / 255.0, 1, 1}));
    EXPECT_EQ(square->shape.bounds(), layers.glyphBoundingRect(layers.glyphIndexForCharacter(0x25A0)));
    // A glyph without layers has no colours; nor has one past the font's glyphs.
    EXPECT_FALSE(layers.colorGlyph(layers.glyphIndexForCharacter('H')));
    EXPECT_FALSE(layers.colorGlyph(60000));

    const Font emoji = fontFrom(kEmojiFont);
    ASSERT_FALSE(emoji.isNull()) << "fonts-noto-color-emoji is installed by tools/install-deps";
    EXPECT_TRUE(emoji.hasColorGlyphs());
    const std::shared_ptr<const ColorGlyph> face = emoji.colorGlyph(emoji.glyphIndexForCharacter(0x1F600));
    ASSERT_TRUE(face);
    EXPECT_TRUE(face->layers.empty());
    // The strike's picture, placed at the size asked: the ascender is the strike's, scaled.
    EXPECT_GT(face->bitmap.pixelWidth(), 100);
    EXPECT_NEAR(face->bitmapRect.width(), face->bitmap.pixelWidth() * kSize / emoji.unitsPerEm(), 1e-9);
    EXPECT_NEAR(emoji.glyphAdvance(emoji.glyphIndexForCharacter(0x1F600)), face->bitmapRect.width(), 1.0);
    EXPECT_GT(emoji.ascender(), kSize * 0.7);
}

// The two-layer square: red all over, blue in its middle, as FreeType blends the layers.
TEST(ColorGlyph, layersKeepThePalettesColoursUnderAnyFillAsFreeTypeDrawsThem)
{
    const Font font = fontFrom(kLayersFont);
    const QImage reference = freeTypeColorRendering(kLayersFont, 0x25A0, false);
    ASSERT_FALSE(reference.isNull());
    const auto record = rendered(font, 0x25A0, whiteFill());
    const Image& image = record->render.image;
    ASSERT_FALSE(image.isNull());

    // The glyph's place in the bitmap: the shape's bounds, moved where the render put them.
    const Rect placed = record->render.currentGlyphPath.bounds();
    const struct {
        const char* where;
        double fx, fy; // fractions of the glyph's bounds from its bottom left
        Pixel expected;
    } samples[] = {
        {"middle, the front layer", 0.5, 0.5, {0, 51, 255, 255}},
        {"corner, the back layer", 0.1, 0.1, {204, 0, 0, 255}},
        {"edge, the back layer", 0.9, 0.5, {204, 0, 0, 255}},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.where);
        const Pixel ours = pixelAt(image, int(placed.x() + s.fx * placed.width()), int(placed.y() + s.fy * placed.height()));
        const Pixel freeType = pixelOf(reference, int(s.fx * reference.width()), int(s.fy * reference.height()));
        EXPECT_TRUE(near(ours, s.expected, 2)) << text(ours);
        EXPECT_TRUE(near(ours, freeType, 2)) << text(ours) << " against FreeType's " << text(freeType);
    }

    // Drawn as plain shapes, the glyph is its shape in the fill colour.
    SettingsDictionary plain = whiteFill();
    plain.setBoolValue(true, QStringLiteral("colorGlyphsAsShapes"));
    const auto shape = rendered(font, 0x25A0, plain);
    const Rect at = shape->render.currentGlyphPath.bounds();
    EXPECT_EQ(pixelAt(shape->render.image, int(at.x() + at.width() / 2), int(at.y() + at.height() / 2)),
              (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(shape->render.image.pixelWidth(), image.pixelWidth());
}

// Around the shape: an outside outline of 3 pixels, and a drop shadow below and to the right.
TEST(ColorGlyph, outlineAndShadowGoAroundTheColourShape)
{
    SettingsDictionary d = whiteFill();
    d.setBoolValue(true, QStringLiteral("outline"));
    d.setIntValue(2, QStringLiteral("outlineStyle"));
    d.setIntValue(0, QStringLiteral("outlineFillType"));
    d.setFloatValue(3, QStringLiteral("outlineWidth"));
    setColor(d, "outlineColor", Color{0, 0, 0, 1});
    d.setBoolValue(true, QStringLiteral("shadow"));
    d.setFloatValue(6, QStringLiteral("shadowOffsetX"));
    d.setFloatValue(-6, QStringLiteral("shadowOffsetY"));
    d.setFloatValue(0, QStringLiteral("shadowBlurRadius"));
    setColor(d, "shadowColor", Color{0, 0, 1, 1});

    const struct {
        const char* name;
        QString file;
        char32_t code;
    } glyphs[] = {{"layers", kLayersFont, 0x25A0}, {"emoji", kEmojiFont, 0x1F600}};
    for (const auto& g : glyphs) {
        SCOPED_TRACE(g.name);
        const auto record = rendered(fontFrom(g.file), g.code, d);
        const Image& image = record->render.image;
        ASSERT_FALSE(image.isNull());
        const Rect placed = record->render.currentGlyphPath.bounds();
        const int midY = int(placed.y() + placed.height() / 2);
        // Left of the shape at mid height: the outline's band, opaque black. (A picture's edge is
        // soft, so what is drawn there is a few levels short of opaque.)
        const Pixel band = pixelAt(image, int(placed.minX() - 1.5), midY);
        EXPECT_TRUE(near(band, Pixel{0, 0, 0, 255}, 6)) << text(band);
        // Far right of the shape, past the outline: the shadow, moved 6 pixels right.
        const Pixel shadow = pixelAt(image, int(placed.maxX() + 5), midY - 6);
        EXPECT_TRUE(near(shadow, Pixel{0, 0, 255, 255}, 6)) << text(shadow);
        // The middle keeps the glyph's own colour, not the fill's white.
        const Pixel middle = pixelAt(image, int(placed.x() + placed.width() / 2), midY);
        EXPECT_FALSE(near(middle, Pixel{255, 255, 255, 255}, 40)) << text(middle);
    }

    // Two bars that cross: the outline goes around both together, never across where they overlap,
    // so the crossing keeps the green of the bar on top.
    const auto bars = rendered(fontFrom(kLayersFont), 0x1F7E5, d);
    const Rect placed = bars->render.currentGlyphPath.bounds();
    const Pixel crossing = pixelAt(bars->render.image, int(placed.x() + placed.width() / 2), int(placed.y() + placed.height() / 2));
    EXPECT_TRUE(near(crossing, Pixel{0, 153, 51, 255}, 2)) << text(crossing);
}

// The emoji's strike scaled to 64 points with area averaging: the same colours as FreeType's
// strike picture shrunk alike, pixel for pixel within a few levels.
TEST(ColorGlyph, aPictureStrikeIsScaledToTheSizeAskedWithItsColours)
{
    const Font font = fontFrom(kEmojiFont);
    ASSERT_FALSE(font.isNull());
    const auto record = rendered(font, 0x1F600, whiteFill());
    const Image& image = record->render.image;
    ASSERT_FALSE(image.isNull());
    const Rect placed = record->source.colorGlyph->bitmapRect;
    EXPECT_NEAR(placed.width(), 136 * kSize / 109, 1.0) << "Debian's Noto Color Emoji has one 109-pixel strike";

    const QImage strike = freeTypeColorRendering(kEmojiFont, 0x1F600, true);
    ASSERT_FALSE(strike.isNull());
    const QImage expected = strike.scaled(int(std::lround(placed.width())), int(std::lround(placed.height())),
                                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Where the picture landed in the bitmap: the shape's bounds moved there, less their inset.
    const Rect shape = record->render.currentGlyphPath.bounds();
    const Rect from = record->source.colorGlyph->shape.bounds();
    const double left = shape.x() - from.x() + placed.x(), bottom = shape.y() - from.y() + placed.y();
    long long difference = 0, yellow = 0, samples = 0;
    for (int y = 4; y < expected.height() - 4; ++y) {
        for (int x = 4; x < expected.width() - 4; ++x) {
            const Pixel ours = pixelAt(image, int(std::lround(left)) + x, int(std::lround(bottom)) + (expected.height() - 1 - y));
            const QRgb theirs = expected.pixel(x, y);
            difference += std::abs(ours.r - qRed(theirs)) + std::abs(ours.g - qGreen(theirs)) + std::abs(ours.b - qBlue(theirs))
                        + std::abs(ours.a - qAlpha(theirs));
            yellow += ours.r > 200 && ours.g > 150 && ours.b < 100 ? 1 : 0;
            ++samples;
        }
    }
    // The picture sits at a fraction of a pixel, so its edges blend a little; the rest agrees.
    EXPECT_LT(double(difference) / double(samples * 4), 6.0);
    EXPECT_GT(double(yellow) / double(samples), 0.3) << "a grinning face is mostly yellow";
}

} // namespace
} // namespace lk
