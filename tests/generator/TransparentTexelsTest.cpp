// How a page's low-alpha colours are written. A straight-alpha engine filtering a glyph's edge
// blends the colours of the texels around it: black transparent texels darken a white glyph's
// edge, bled ones do not. Premultiplied pages are the straight page times alpha, and no mode
// changes a texel's alpha.

#include "generator/TransparentTexels.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace lk {
namespace {

// A page of 24 by 24 texels, transparent but for an antialiased disc of `colour` and, when asked,
// a second disc of `other` far from it.
QImage page(QColor colour, std::optional<QColor> other = std::nullopt)
{
    QImage image(24, 24, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(7.3, 7.6), 4.2, 4.2);
    if (other) {
        painter.setBrush(*other);
        painter.drawEllipse(QPointF(18.2, 18.4), 3.1, 3.1);
    }
    return image;
}

using Texel = std::array<double, 4>; // straight r, g, b, a

Texel texel(const QImage& straight, int x, int y)
{
    const uchar* p = straight.constScanLine(y) + size_t(x) * 4;
    return {double(p[0]), double(p[1]), double(p[2]), double(p[3])};
}

// What an engine's bilinear filter of a straight-alpha page gives at (x, y), in texel centres:
// each channel blended on its own, colour without regard to alpha.
Texel bilinear(const QImage& straight, double x, double y)
{
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    Texel sum{};
    for (const auto& [dx, dy, w] : {std::tuple{0, 0, (1 - fx) * (1 - fy)}, std::tuple{1, 0, fx * (1 - fy)},
                                    std::tuple{0, 1, (1 - fx) * fy}, std::tuple{1, 1, fx * fy}}) {
        const Texel t = texel(straight, std::clamp(x0 + dx, 0, straight.width() - 1),
                              std::clamp(y0 + dy, 0, straight.height() - 1));
        for (size_t c = 0; c < 4; ++c)
            sum[c] += w * t[c];
    }
    return sum;
}

// The darkest colour channel of every visible sample, taken a quarter texel apart across the page.
double darkestVisibleSample(const QImage& straight)
{
    double darkest = 255;
    for (double y = 0; y < straight.height() - 1; y += 0.25) {
        for (double x = 0; x < straight.width() - 1; x += 0.25) {
            const Texel s = bilinear(straight, x, y);
            if (s[3] > 0)
                darkest = std::min({darkest, s[0], s[1], s[2]});
        }
    }
    return darkest;
}

TEST(TransparentTexels, aBledWhiteGlyphHasNoDarkFringeWhereABlackOneHas)
{
    const QImage white = page(Qt::white);
    EXPECT_LT(darkestVisibleSample(pageWithTransparentTexels(white, TransparentTexels::Black)
                                       .convertToFormat(QImage::Format_RGBA8888)),
              128);
    const QImage bled = pageWithTransparentTexels(white, TransparentTexels::Bleed);
    ASSERT_EQ(bled.format(), QImage::Format_RGBA8888);
    EXPECT_GE(darkestVisibleSample(bled), 254.0);
}

TEST(TransparentTexels, eachTransparentTexelTakesTheColourOfTheNearestInk)
{
    const QImage bled = pageWithTransparentTexels(page(Qt::red, QColor(Qt::blue)), TransparentTexels::Bleed);
    const struct {
        int x, y;
        Texel colour;
    } cases[] = {
        {0, 0, {255, 0, 0, 0}},   // beside the red disc
        {13, 6, {255, 0, 0, 0}},
        {23, 23, {0, 0, 255, 0}}, // beside the blue one
        {18, 12, {0, 0, 255, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(texel(bled, c.x, c.y), c.colour);
    }
    // A page without ink stays as it is.
    QImage empty(4, 4, QImage::Format_RGBA8888_Premultiplied);
    empty.fill(Qt::transparent);
    EXPECT_EQ(pageWithTransparentTexels(empty, TransparentTexels::Bleed), empty.convertToFormat(QImage::Format_RGBA8888));
}

TEST(TransparentTexels, premultipliedIsTheStraightPageTimesAlphaAndNoModeChangesAlpha)
{
    const QImage drawn = page(QColor(250, 180, 40), QColor(30, 200, 255, 170));
    const QImage straight = drawn.convertToFormat(QImage::Format_RGBA8888);
    const QImage premultiplied = pageWithTransparentTexels(drawn, TransparentTexels::Premultiplied);
    const QImage bled = pageWithTransparentTexels(drawn, TransparentTexels::Bleed);
    ASSERT_EQ(premultiplied.format(), QImage::Format_RGBA8888);
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const Texel s = texel(straight, x, y), p = texel(premultiplied, x, y);
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            for (size_t c = 0; c < 3; ++c)
                EXPECT_NEAR(p[c], s[c] * s[3] / 255, 1.0);
            EXPECT_EQ(p[3], s[3]);
            EXPECT_EQ(texel(bled, x, y)[3], s[3]);
            // Where there is ink, bleeding keeps the colour as drawn.
            if (s[3] > 0) {
                EXPECT_EQ(texel(bled, x, y), s);
            }
        }
    }
}

TEST(TransparentTexels, onlyTheThreeNamesAreModesAndNoNameIsBlack)
{
    const struct {
        const char* name;
        std::optional<TransparentTexels> mode;
    } cases[] = {
        {"", TransparentTexels::Black},          {"black", TransparentTexels::Black},
        {"bleed", TransparentTexels::Bleed},     {"premultiplied", TransparentTexels::Premultiplied},
        {"Bleed", std::nullopt},                 {"straight", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(transparentTexelsNamed(QString::fromLatin1(c.name)), c.mode) << c.name;
}

} // namespace
} // namespace lk
