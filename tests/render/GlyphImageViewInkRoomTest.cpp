// Everything a render draws fits its bitmap: mitre spikes, blurred shadows and
// glyph edges are never cut off, and a bitmap that grows for them publishes
// offsets that put the glyph where it would have been.

#include "GlyphImageViewTestSupport.h"

#include "platform/FontService.h"
#include "platform/Rounding.h"

#include <gtest/gtest.h>

namespace lk {
namespace {

using test::plainFill;
using test::setColor;

Font dejaVuSans(double size)
{
    const QList<Font> fonts =
        FontService::fontsFromFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), size);
    return fonts.isEmpty() ? Font() : fonts.first();
}

std::unique_ptr<GlyphImageView> renderedGlyph(const Font& font, char16_t c, const SettingsDictionary& d)
{
    auto record = std::make_unique<GlyphImageView>(font.glyphIndexForCharacter(c), quint16(c), QString(QChar(c)), font);
    record->updateGlyphInfo();
    record->generateGlyphImageWithAttributes(d);
    record->updateGlyphImage();
    return record;
}

int alphaAt(const QImage& image, int x, int yUp)
{
    return image.constScanLine(image.height() - 1 - yUp)[4 * x + 3];
}

// The glyph rendered with ample padding holds everything the style draws. The render under test
// must hold the same pixels where its offsets place them (within the few levels by which Qt's
// rasterisation varies with position), and nothing of the ample render may lie outside it.
struct Comparison {
    double lostInk = 0; // alpha of the ample render outside the bitmap under test, in pixels
    int differing = 0;  // pixels inside it that differ by more than rounding
    bool outerRingInked = false;
};

Comparison againstAmplePadding(const Font& font, char16_t c, SettingsDictionary d)
{
    constexpr int kExtra = 40;
    const qint64 padding = d.intValueForKey(QStringLiteral("glyphPadding"));
    const auto tight = renderedGlyph(font, c, d);
    d.setIntValue(padding + kExtra, QStringLiteral("glyphPadding"));
    const auto ample = renderedGlyph(font, c, d);
    Comparison result;
    if (ample->render.image.isNull())
        return result;
    const QImage& t = tight->render.image.pixels();
    const QImage& a = ample->render.image.pixels();
    // Where the tight bitmap's corner lies in the ample one: the padding difference, less the room
    // the tight render added on its own (which its offsets carry).
    const int shiftX = kExtra + int(tight->box.xOffset - ample->box.xOffset);
    const int shiftY = kExtra - int(tight->box.yOffset - ample->box.yOffset);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int inAmple = alphaAt(a, x, y);
            const int tx = x - shiftX, ty = y - shiftY;
            if (tx < 0 || ty < 0 || tx >= t.width() || ty >= t.height()) {
                result.lostInk += inAmple / 255.0;
                continue;
            }
            const int inTight = alphaAt(t, tx, ty);
            result.differing += std::abs(inTight - inAmple) > 4;
            const bool onRing = tx == 0 || ty == 0 || tx == t.width() - 1 || ty == t.height() - 1;
            result.outerRingInked = result.outerRingInked || (onRing && inTight > 0);
        }
    return result;
}

// Letters whose corners make long mitres.
const char16_t kSpikyLetters[] = u"AKMVWkvwxz4";

TEST(GlyphImageViewInkRoom, EveryOutlineFitsItsBitmapAndKeepsThePaddingClear)
{
    const Font font = dejaVuSans(32);
    ASSERT_FALSE(font.isNull());
    int grown = 0;
    for (int style : {0, 1, 2})
        for (int join : {0, 1, 2})
            for (float width : {1.5f, 4.0f})
                for (const char16_t* c = kSpikyLetters; *c; ++c) {
                    SettingsDictionary d = plainFill();
                    d.setIntValue(2, QStringLiteral("glyphPadding"));
                    d.setBoolValue(true, QStringLiteral("outline"));
                    d.setIntValue(style, QStringLiteral("outlineStyle"));
                    d.setIntValue(join, QStringLiteral("outlineJoinStyle"));
                    d.setIntValue(10, QStringLiteral("outlineMitreLimit"));
                    d.setFloatValue(width, QStringLiteral("outlineWidth"));
                    const std::string label = "style " + std::to_string(style) + " join " + std::to_string(join)
                        + " width " + std::to_string(width) + " '" + char(*c) + "'";
                    const Comparison seen = againstAmplePadding(font, *c, d);
                    EXPECT_EQ(seen.lostInk, 0) << label;
                    EXPECT_EQ(seen.differing, 0) << label;
                    EXPECT_FALSE(seen.outerRingInked) << label;

                    // Round and bevel joins stay within the room the style plans: the size is
                    // the planned one.
                    const auto record = renderedGlyph(font, *c, d);
                    const double outlineRoom = style == 0 ? width : (style == 2 ? 2 * width + 1 : 0);
                    const double plannedWidth
                        = roundHalfAwayFromZeroF(record->source.originalMetrics.width() + 5.5 + outlineRoom);
                    if (join != 0) {
                        EXPECT_EQ(record->box.width, plannedWidth) << label;
                    }
                    grown += record->box.width > plannedWidth;
                }
    // Mitre spikes do need more room than planned.
    EXPECT_GT(grown, 20);
}

TEST(GlyphImageViewInkRoom, ShadowsAndBareGlyphEdgesFitTheirBitmaps)
{
    const Font font = dejaVuSans(32);
    ASSERT_FALSE(font.isNull());
    struct Case {
        const char* name;
        int padding;
        bool shadow;
        float offsetX, offsetY, blur;
    };
    const Case cases[] = {
        // Without padding a glyph's edge can pass the bitmap's top and right by half a pixel.
        {"bareGlyph", 0, false, 0, 0, 0},
        // The blur spreads past the room of one radius.
        {"blur3", 0, true, 2, -2, 3},
        {"blur6", 1, true, 2, -2, 6},
        {"blur5UpLeft", 0, true, -3, 4, 5},
        {"hardShadow", 0, true, 3, 3, 0},
    };
    for (const Case& c : cases)
        for (char16_t letter : {u'O', u'g', u'|', u'W'}) {
            SettingsDictionary d = plainFill();
            d.setIntValue(c.padding, QStringLiteral("glyphPadding"));
            d.setBoolValue(c.shadow, QStringLiteral("shadow"));
            d.setFloatValue(c.offsetX, QStringLiteral("shadowOffsetX"));
            d.setFloatValue(c.offsetY, QStringLiteral("shadowOffsetY"));
            d.setFloatValue(c.blur, QStringLiteral("shadowBlurRadius"));
            setColor(d, "shadowColor", Color{0, 0, 0, 1});
            const Comparison seen = againstAmplePadding(font, letter, d);
            EXPECT_EQ(seen.lostInk, 0) << c.name << " '" << char(letter) << "'";
            EXPECT_EQ(seen.differing, 0) << c.name << " '" << char(letter) << "'";
        }
}

TEST(GlyphImageViewInkRoom, AnOutlineStyleWithoutRoomStillHoldsItsShadow)
{
    // An unknown style draws no outline and plans no room, but the shadow is still drawn.
    const Font font = dejaVuSans(32);
    SettingsDictionary d = plainFill();
    d.setBoolValue(true, QStringLiteral("outline"));
    d.setIntValue(7, QStringLiteral("outlineStyle"));
    d.setBoolValue(true, QStringLiteral("shadow"));
    d.setFloatValue(4, QStringLiteral("shadowOffsetX"));
    d.setFloatValue(-4, QStringLiteral("shadowOffsetY"));
    d.setFloatValue(2, QStringLiteral("shadowBlurRadius"));
    setColor(d, "shadowColor", Color{0, 0, 0, 1});
    const Comparison seen = againstAmplePadding(font, u'H', d);
    EXPECT_EQ(seen.lostInk, 0);
    EXPECT_EQ(seen.differing, 0);
}

} // namespace
} // namespace lk
