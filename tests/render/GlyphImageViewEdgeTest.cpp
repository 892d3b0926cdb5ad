// Where an effect meets the fill at the glyph's anti-aliased edge: no
// see-through seam under an outside outline, and no fill colour mixed into an
// inside outline or an inner shadow.

#include "GlyphImageViewTestSupport.h"

#include "platform/FontService.h"

#include <gtest/gtest.h>

#include <functional>

namespace lk {
namespace {

using test::Pixel;
using test::pixelAt;
using test::plainFill;
using test::setColor;
using test::setGradient;

const Color kWhite{1, 1, 1, 1};
const Color kNavy{0, 0, 128.0 / 255, 1};

Font dejaVuSans(double size)
{
    const QList<Font> fonts =
        FontService::fontsFromFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), size);
    return fonts.isEmpty() ? Font() : fonts.first();
}

Image renderedGlyph(const Font& font, char16_t c, const SettingsDictionary& d)
{
    GlyphImageView record(font.glyphIndexForCharacter(c), quint16(c), QString(QChar(c)), font);
    record.updateGlyphInfo();
    record.generateGlyphImageWithAttributes(d);
    return record.render.scratchImage;
}

// White fill under a navy outline of the given style, anti-aliased, as a project would have it.
SettingsDictionary filledWithOutline(int style, float width)
{
    SettingsDictionary d = plainFill();
    d.setIntValue(1, QStringLiteral("glyphPadding"));
    setColor(d, "fillColor", kWhite);
    d.setBoolValue(true, QStringLiteral("outline"));
    d.setIntValue(style, QStringLiteral("outlineStyle"));
    d.setIntValue(1, QStringLiteral("outlineJoinStyle"));
    d.setFloatValue(width, QStringLiteral("outlineWidth"));
    setColor(d, "outlineColor", kNavy);
    setGradient(d, "outlineGradient", test::twoStopGradient(kNavy, Color{0, 0.4, 0.2, 1}));
    return d;
}

// The pixels the glyph's edge cuts: partly covered by the fill alone, drawn where the styled
// render draws it (an invisible outline keeps the glyph's place).
std::vector<std::pair<int, int>> edgePixels(const Font& font, char16_t c, SettingsDictionary d)
{
    setColor(d, "outlineColor", Color{0, 0, 0, 0});
    setGradient(d, "outlineGradient", Gradient({{0.0, Color{0, 0, 0, 0}}}));
    const Image fillOnly = renderedGlyph(font, c, d);
    std::vector<std::pair<int, int>> edge;
    for (int y = 0; y < fillOnly.pixelHeight(); ++y)
        for (int x = 0; x < fillOnly.pixelWidth(); ++x) {
            const int a = pixelAt(fillOnly, x, y).a;
            if (a > 25 && a < 230)
                edge.emplace_back(x, y);
        }
    return edge;
}

TEST(GlyphImageViewEdges, AnOutsideOutlineMeetsTheFillWithoutASeam)
{
    const Font font = dejaVuSans(48);
    ASSERT_FALSE(font.isNull());
    for (int outlineFillType : {0, 1})
        for (char16_t c : {u'O', u'g', u'&'}) {
            SettingsDictionary d = filledWithOutline(2, 2);
            d.setIntValue(outlineFillType, QStringLiteral("outlineFillType"));
            const Image styled = renderedGlyph(font, c, d);
            const auto edge = edgePixels(font, c, d);
            ASSERT_GT(edge.size(), 50u);
            int seams = 0, smooth = 0;
            for (const auto& [x, y] : edge) {
                const Pixel p = pixelAt(styled, x, y);
                seams += p.a < 253;
                // Fill and outline share the pixel: its colour lies between white and the band's.
                smooth += p.r > 25 && p.r < 230;
            }
            EXPECT_EQ(seams, 0) << char(c) << " outline fill type " << outlineFillType;
            EXPECT_GT(smooth, int(edge.size()) / 2) << char(c) << " outline fill type " << outlineFillType;
        }
}

TEST(GlyphImageViewEdges, AnAliasedProjectKeepsEveryEdgePixelWhole)
{
    const Font font = dejaVuSans(48);
    SettingsDictionary d = filledWithOutline(2, 2);
    d.setBoolValue(false, QStringLiteral("textureAntiAliasing"));
    const Image styled = renderedGlyph(font, u'O', d);
    for (int y = 0; y < styled.pixelHeight(); ++y)
        for (int x = 0; x < styled.pixelWidth(); ++x) {
            const Pixel p = pixelAt(styled, x, y);
            ASSERT_TRUE(p.a == 0 || p.a == 255) << x << "," << y;
            ASSERT_TRUE(p == (Pixel{255, 255, 255, 255}) || p == (Pixel{0, 0, 128, 255}) || p.a == 0) << x << "," << y;
        }
}

// Colour of a pixel with the alpha divided out.
std::array<double, 3> unpremultiplied(const Pixel& p)
{
    return {255.0 * p.r / p.a, 255.0 * p.g / p.a, 255.0 * p.b / p.a};
}

TEST(GlyphImageViewEdges, AnInsideOutlineKeepsItsColourToTheGlyphsEdge)
{
    const Font font = dejaVuSans(48);
    for (int outlineFillType : {0, 1})
        for (char16_t c : {u'O', u'g'}) {
            SettingsDictionary d = filledWithOutline(1, 3);
            d.setIntValue(outlineFillType, QStringLiteral("outlineFillType"));
            setGradient(d, "outlineGradient", Gradient({{0.0, kNavy}}));
            const Image styled = renderedGlyph(font, c, d);
            const auto edge = edgePixels(font, c, d);
            ASSERT_GT(edge.size(), 50u);
            double worst = 0;
            for (const auto& [x, y] : edge) {
                const auto rgb = unpremultiplied(pixelAt(styled, x, y));
                worst = std::max({worst, rgb[0], rgb[1], std::abs(rgb[2] - 128)});
            }
            EXPECT_LE(worst, 6) << char(c) << " outline fill type " << outlineFillType;
        }
}

TEST(GlyphImageViewEdges, AnInnerShadowKeepsItsColourToTheGlyphsEdge)
{
    // A trapezoid whose top edge cuts its top row of pixels; the shadow of the region above, moved
    // down by 4 without blur, covers its top 4 pixels.
    auto record = std::make_unique<GlyphImageView>(quint16(1), quint16('a'), QStringLiteral("a"), Font());
    record->setGlyphOutline(test::polygonOutline({{0, 0}, {20, 0}, {19, 20.4}, {1, 20.4}}), Rect(0, 0, 20, 20.4), 20);
    SettingsDictionary d = plainFill();
    setColor(d, "fillColor", kWhite);
    d.setBoolValue(true, QStringLiteral("innerShadow"));
    d.setFloatValue(-4, QStringLiteral("innerShadowOffsetY"));
    setColor(d, "innerShadowColor", Color{0, 0, 0, 1});
    record->generateGlyphImageWithAttributes(d);
    // The trapezoid spans rows 1 to 21.4.
    for (int x = 3; x < 19; ++x) {
        const Pixel top = pixelAt(record->render.scratchImage, x, 21);
        EXPECT_NEAR(top.a, 102, 3) << x;
        EXPECT_LE(top.r, 3) << x;
        EXPECT_EQ(pixelAt(record->render.scratchImage, x, 18), (Pixel{0, 0, 0, 255})) << x;
        EXPECT_EQ(pixelAt(record->render.scratchImage, x, 16), (Pixel{255, 255, 255, 255})) << x;
    }
}

// Glyphs that are plain rectangles ("I", "-", "|") keep their partly covered rows and columns under
// every effect drawn through the glyph's shape: each edge pixel is as opaque as the fill alone
// makes it.
TEST(GlyphImageViewEdges, ARectangularGlyphKeepsItsPartlyCoveredEdgesUnderEveryEffect)
{
    const Font font = dejaVuSans(48);
    ASSERT_FALSE(font.isNull());
    struct Effect {
        const char* name;
        std::function<void(SettingsDictionary&)> apply;
    };
    const Effect effects[] = {
        {"inside outline", [](SettingsDictionary&) {}},
        {"inside gradient outline", [](SettingsDictionary& d) { d.setIntValue(1, QStringLiteral("outlineFillType")); }},
        {"inner shadow",
         [](SettingsDictionary& d) {
             d.setBoolValue(false, QStringLiteral("outline"));
             d.setBoolValue(true, QStringLiteral("innerShadow"));
             d.setFloatValue(-2, QStringLiteral("innerShadowOffsetY"));
             d.setFloatValue(1, QStringLiteral("innerShadowBlurRadius"));
             setColor(d, "innerShadowColor", Color{0, 0, 0, 1});
         }},
        {"gradient fill",
         [](SettingsDictionary& d) {
             d.setBoolValue(false, QStringLiteral("outline"));
             d.setIntValue(1, QStringLiteral("fillType"));
             setGradient(d, "fillGradient", test::twoStopGradient(kWhite, kNavy));
         }},
    };
    for (const Effect& effect : effects)
        for (char16_t c : {u'I', u'-', u'|'}) {
            SettingsDictionary d = filledWithOutline(1, 1);
            effect.apply(d);
            const Image styled = renderedGlyph(font, c, d);
            const Image fillOnly = renderedGlyph(font, c, [&] {
                SettingsDictionary plain = d;
                plain.setBoolValue(false, QStringLiteral("outline"));
                plain.setBoolValue(false, QStringLiteral("innerShadow"));
                plain.setIntValue(0, QStringLiteral("fillType"));
                return plain;
            }());
            ASSERT_EQ(styled.pixelWidth(), fillOnly.pixelWidth());
            ASSERT_EQ(styled.pixelHeight(), fillOnly.pixelHeight());
            int edges = 0, worst = 0;
            for (int y = 0; y < fillOnly.pixelHeight(); ++y)
                for (int x = 0; x < fillOnly.pixelWidth(); ++x) {
                    const int a = pixelAt(fillOnly, x, y).a;
                    if (a > 0 && a < 250) {
                        ++edges;
                        worst = std::max(worst, std::abs(pixelAt(styled, x, y).a - a));
                    }
                }
            EXPECT_GT(edges, 0) << effect.name << " " << char(c);
            EXPECT_LE(worst, 3) << effect.name << " " << char(c);
        }
}

} // namespace
} // namespace lk
