// Hinted glyphs: the records draw FreeType's grid-fitted outline, so their coverage is FreeType's
// own rendering of it and full hinting puts vertical stems on whole pixels.

#include "GlyphImageViewTestSupport.h"

#include "platform/FontService.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <gtest/gtest.h>
#include <string>

namespace lk {
namespace {

using test::plainFill;

const QString kDejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// FreeType's coverage bitmap of a character, hinted as `hinting` asks, and where it sits.
struct FreeTypeBitmap {
    int left = 0; // pixel column of the glyph origin's space where the bitmap starts
    int top = 0;  // the row above the bitmap's first row, counted up from the baseline
    int width = 0, rows = 0;
    std::vector<uint8_t> coverage; // top row first
    int at(int x, int y) const // y counted up from the baseline
    {
        const int column = x - left, row = top - 1 - y;
        if (column < 0 || column >= width || row < 0 || row >= rows)
            return 0;
        return coverage[size_t(row) * size_t(width) + size_t(column)];
    }
};

FreeTypeBitmap freeTypeRendering(char16_t c, int size, Hinting hinting)
{
    FreeTypeBitmap bitmap;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return bitmap;
    FT_UInt fullInstructions = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(library, "truetype", "interpreter-version", &fullInstructions);
    FT_Face face = nullptr;
    const FT_Int32 target = hinting == Hinting::Light ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_NORMAL;
    if (FT_New_Face(library, kDejaVuSans.toUtf8().constData(), 0, &face) == 0
        && FT_Set_Char_Size(face, 0, size * 64, 72, 72) == 0
        && FT_Load_Char(face, c, FT_LOAD_NO_BITMAP | target) == 0
        && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& b = face->glyph->bitmap;
        bitmap.left = face->glyph->bitmap_left;
        bitmap.top = face->glyph->bitmap_top;
        bitmap.width = int(b.width);
        bitmap.rows = int(b.rows);
        for (int row = 0; row < bitmap.rows; ++row)
            bitmap.coverage.insert(bitmap.coverage.end(), b.buffer + row * b.pitch, b.buffer + row * b.pitch + b.width);
    }
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return bitmap;
}

std::unique_ptr<GlyphImageView> renderedGlyph(char16_t c, int size, Hinting hinting)
{
    const QList<Font> fonts = FontService::fontsFromFile(kDejaVuSans, size);
    if (fonts.isEmpty())
        return nullptr;
    const Font font = fonts.first().withHinting(hinting);
    auto record = std::make_unique<GlyphImageView>(font.glyphIndexForCharacter(c), quint16(c), QString(QChar(c)), font);
    record->updateGlyphInfo();
    record->generateGlyphImageWithAttributes(plainFill());
    return record;
}

// Coverage of the record's picture at (x, y) of the glyph origin's space, y up: the picture puts
// the rounded box corner one pixel in from its bottom-left corner (no padding).
int renderedCoverage(const GlyphImageView& record, int x, int y)
{
    const Image& image = record.render.scratchImage;
    const int column = x - int(record.box.xOffset) + 1, row = y - int(record.box.yOffset) + 1;
    if (column < 0 || column >= image.pixelWidth() || row < 0 || row >= image.pixelHeight())
        return 0;
    return test::pixelAt(image, column, row).a;
}

const char* modeName(Hinting hinting) { return hinting == Hinting::Light ? "light" : "full"; }

// Straight edges match FreeType's rendering to 2 levels. Curves differ by up to a fourteenth of a
// pixel's coverage: FreeType flattens curves coarsely as it renders, the renderer flattens them
// within a thirty-second of a pixel.
TEST(GlyphImageViewHinting, CoverageIsFreeTypesOwnRenderingOfTheHintedOutline)
{
    const std::u16string straight = u"EFHILTil-_|[]+=#";
    for (const Hinting hinting : {Hinting::Full, Hinting::Light})
        for (const int size : {10, 12, 16})
            for (char16_t c = u'!'; c <= u'~'; ++c) {
                const std::string label =
                    std::string(1, char(c)) + " at " + std::to_string(size) + " in " + modeName(hinting);
                const FreeTypeBitmap reference = freeTypeRendering(c, size, hinting);
                auto record = renderedGlyph(c, size, hinting);
                ASSERT_TRUE(record) << label;
                ASSERT_GT(reference.width, 0) << label;
                const Image& image = record->render.scratchImage;
                // Every pixel either picture covers, with a margin of one around FreeType's.
                const int x0 = std::min(reference.left, int(record->box.xOffset) - 1) - 1;
                const int y0 = std::min(reference.top - reference.rows, int(record->box.yOffset) - 1) - 1;
                const int x1 = std::max(reference.left + reference.width, int(record->box.xOffset) - 1 + image.pixelWidth()) + 1;
                const int y1 = std::max(reference.top, int(record->box.yOffset) - 1 + image.pixelHeight()) + 1;
                int worst = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        worst = std::max(worst, std::abs(renderedCoverage(*record, x, y) - reference.at(x, y)));
                EXPECT_LE(worst, straight.find(c) != std::u16string::npos ? 2 : 20) << label;
            }
}

TEST(GlyphImageViewHinting, FullHintingPutsVerticalStemsOnWholePixels)
{
    for (const int size : {10, 12, 16})
        for (const char16_t c : {u'l', u'I', u'H'}) {
            const std::string label = std::string(1, char(c)) + " at " + std::to_string(size);
            auto record = renderedGlyph(c, size, Hinting::Full);
            ASSERT_TRUE(record) << label;
            // A row a quarter of the way up crosses only the stems (below the H's bar).
            const Image& image = record->render.scratchImage;
            const int row = 1 + int(record->box.height / 4);
            int fullColumns = 0;
            for (int x = 0; x < image.pixelWidth(); ++x) {
                const int a = test::pixelAt(image, x, row).a;
                EXPECT_TRUE(a == 0 || a == 255) << label << ", column " << x << " covers " << a;
                fullColumns += a == 255;
            }
            EXPECT_GE(fullColumns, c == u'H' ? 2 : 1) << label;
        }
}

TEST(GlyphImageViewHinting, FullHintingRoundsAdvancesAndLightKeepsThemExact)
{
    const QList<Font> fonts = FontService::fontsFromFile(kDejaVuSans, 11);
    ASSERT_FALSE(fonts.isEmpty());
    const Font exact = fonts.first();
    for (const char16_t c : {u'a', u'm', u'W'}) {
        const quint16 glyph = exact.glyphIndexForCharacter(c);
        const double advance = exact.glyphAdvance(glyph);
        EXPECT_EQ(exact.withHinting(Hinting::Light).glyphAdvance(glyph), advance);
        const double full = exact.withHinting(Hinting::Full).glyphAdvance(glyph);
        EXPECT_EQ(full, std::round(full));
        // The instructions may narrow or widen a glyph by a pixel or two at small sizes.
        EXPECT_NEAR(full, advance, 2.0);
    }
    // A copy opened for one thread draws as the font it copies.
    EXPECT_EQ(exact.withHinting(Hinting::Mono).withFaceOfItsOwn().hinting(), Hinting::Mono);
    EXPECT_EQ(exact.withHinting(Hinting::Mono).withSize(20).hinting(), Hinting::Mono);
}

} // namespace
} // namespace lk
