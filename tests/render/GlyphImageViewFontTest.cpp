// Records of real glyphs: outlines read from a font, and renders that give the
// same bitmaps on one thread and on many.

#include "GlyphImageViewTestSupport.h"

#include "platform/FontService.h"
#include "platform/Rounding.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace lk {
namespace {

using test::plainFill;
using test::setColor;
using test::setGradient;

const QString kDejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

Font dejaVuSans(double size)
{
    const QList<Font> fonts = FontService::fontsFromFile(kDejaVuSans, size);
    return fonts.isEmpty() ? Font() : fonts.first();
}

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
    const Rect box = font.glyphBoundingRect(record->glyph);
    ASSERT_GT(box.width(), 10);
    EXPECT_EQ(record->metrics, box);
    EXPECT_EQ(record->xAdvance, roundHalfAwayFromZero(font.glyphAdvance(record->glyph)));

    record->generateGlyphImageWithAttributes(plainFill());
    record->updateGlyphImage();
    EXPECT_EQ(record->width, roundHalfAwayFromZeroF(box.width() + 1.5));
    EXPECT_EQ(record->height, roundHalfAwayFromZeroF(box.height() + 1.5));
    ASSERT_FALSE(record->image.isNull());
    EXPECT_EQ(record->image.pixelWidth(), record->width);

    int covered = 0;
    for (int y = 0; y < record->image.pixelHeight(); ++y)
        for (int x = 0; x < record->image.pixelWidth(); ++x)
            covered += test::pixelAt(record->image, x, y).a > 0;
    // The letter's strokes cover a good part of its box, but far from all of it.
    const double area = record->width * record->height;
    EXPECT_GT(covered, area / 4);
    EXPECT_LT(covered, area * 0.75);
    // The apex is at the top, the feet at the bottom: the middle of the top row is inked, its corners not.
    const int top = record->image.pixelHeight() - 2;
    EXPECT_GT(test::pixelAt(record->image, record->image.pixelWidth() / 2, top).a, 0);
    EXPECT_EQ(test::pixelAt(record->image, 1, top).a, 0);
}

TEST(GlyphImageViewFont, AGlyphTheFontLacksKeepsItsStateAndRendersNothing)
{
    auto record = std::make_unique<GlyphImageView>(quint16(0), quint16(0xE000), QStringLiteral("\uE000"),
                                                   dejaVuSans(32));
    record->xAdvance = 7;
    record->updateGlyphInfo();
    EXPECT_EQ(record->metrics, Rect());
    EXPECT_EQ(record->xAdvance, 7);
    record->generateGlyphImageWithAttributes(plainFill());
    record->updateGlyphImage();
    EXPECT_EQ(record->width, 0);
    EXPECT_TRUE(record->image.isNull());
}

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
    std::vector<std::unique_ptr<GlyphImageView>> serial, parallel;
    for (QChar c : text) {
        serial.push_back(glyphRecord(font, c.unicode()));
        parallel.push_back(glyphRecord(font, c.unicode()));
    }
    const SettingsDictionary attributes = everyEffect();
    for (auto& record : serial)
        record->generateGlyphImageWithAttributes(attributes);

    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 6; ++t)
        workers.emplace_back([&] {
            for (size_t i = next++; i < parallel.size(); i = next++)
                parallel[i]->generateGlyphImageWithAttributes(attributes);
        });
    for (std::thread& worker : workers)
        worker.join();

    for (size_t i = 0; i < serial.size(); ++i) {
        ASSERT_FALSE(serial[i]->scratchImage.isNull()) << i;
        EXPECT_EQ(serial[i]->scratchImage.pixels(), parallel[i]->scratchImage.pixels()) << "glyph " << i;
    }
}

} // namespace
} // namespace lk
