// Glyph outlines against a reference outline of the same glyph: FreeType's walk of the outline it
// scales to 200 pixels itself, every point, the on-curve points a TrueType contour implies between
// two off-curve ones included, to 1/64 of a pixel. Both are filled the same way and compared
// pixel by pixel. The implied points must be taken exactly: rounded to whole font units, a round
// glyph's edge moves by up to half a unit, a tenth of a pixel's coverage or more at this size.

#include "FontFileFixtures.h"

#include "platform/Font.h"
#include "platform/FontService.h"
#include "platform/GraphicsContext.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace lk {
namespace {

constexpr int kPixels = 200;

struct Walk {
    BezierPath path;
    bool open = false;
    static Walk& of(void* user) { return *static_cast<Walk*>(user); }
    static Point at(const FT_Vector* v) { return {double(v->x) / 64, double(v->y) / 64}; }
};

// FreeType's unhinted outline of the glyph at kPixels pixels per em, in pixels.
BezierPath referenceOutline(const QString& path, char32_t character)
{
    Walk walk;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return walk.path;
    if (FT_New_Face(library, QFile::encodeName(path).constData(), 0, &face) == 0
        && FT_Set_Pixel_Sizes(face, 0, kPixels) == 0
        && FT_Load_Char(face, character, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector* to, void* user) {
            Walk& w = Walk::of(user);
            if (w.open)
                w.path.closePath();
            w.path.moveTo(Walk::at(to));
            w.open = true;
            return 0;
        };
        funcs.line_to = [](const FT_Vector* to, void* user) {
            Walk::of(user).path.lineTo(Walk::at(to));
            return 0;
        };
        funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) {
            Walk::of(user).path.quadTo(Walk::at(control), Walk::at(to));
            return 0;
        };
        funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
            Walk::of(user).path.curveTo(Walk::at(to), Walk::at(c1), Walk::at(c2));
            return 0;
        };
        if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &walk) == 0 && walk.open)
            walk.path.closePath();
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return walk.path;
}

// The path's coverage over a bitmap that holds it with a pixel to spare, placed at `origin`.
QImage filled(BezierPath path, Point origin, int width, int height)
{
    path.translate(origin.x, origin.y);
    path.setFlatness(0); // curves flattened within a 32nd of a pixel
    GraphicsContext context(width, height);
    context.setShouldAntialias(true);
    context.setFillColor(Color{1, 1, 1, 1});
    context.fillPath(path);
    return context.bitmap();
}

struct OutlineCase {
    const char* name;
    QString path;
    char32_t character;
};

TEST(FontOutline, RoundTrueTypeGlyphsCoverThePixelsOfTheExactOutline)
{
    const OutlineCase cases[] = {
        {"DejaVuSans_o", test::dejaVuSansPath(), U'o'},
        {"DejaVuSans_S", test::dejaVuSansPath(), U'S'},
        {"Comfortaa_O", QStringLiteral("/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf"), U'O'},
        {"LiberationSans_at", test::liberationSansPath(), U'@'},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Font> fonts = FontService::fontsFromFile(c.path, kPixels);
        ASSERT_FALSE(fonts.isEmpty());
        const Font& font = fonts.first();
        const BezierPath ours = font.glyphOutline(font.glyphIndexForCharacter(char16_t(c.character)));
        const BezierPath reference = referenceOutline(c.path, c.character);
        const Rect bounds = reference.bounds();
        ASSERT_GT(bounds.width(), 10);
        const Point origin{2 - std::floor(bounds.x()), 2 - std::floor(bounds.y())};
        const int width = int(std::ceil(bounds.width())) + 4, height = int(std::ceil(bounds.height())) + 4;
        const QImage a = filled(ours, origin, width, height), b = filled(reference, origin, width, height);
        int worst = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                worst = std::max(worst, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
        // The reference's points are within 1/128 of a pixel of the exact ones, and each path is
        // flattened within a 32nd; whole font units made 0.07 to 0.16 of these.
        EXPECT_LE(worst / 255.0, 0.04);
        std::printf("[ worst    ] %s: %.3f\n", c.name, worst / 255.0);
    }
}

} // namespace
} // namespace lk
