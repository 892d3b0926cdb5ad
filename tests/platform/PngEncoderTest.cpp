// The PNG writer: what a decoder reads back, whatever the level and the number of workers, for
// pictures of one band and of many, down to bands of a single row.

#include "platform/PngEncoder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>

namespace lk {
namespace {

// Premultiplied pixels with every kind of alpha, in runs and gradients that compress like an atlas
// does, and noise that does not.
QImage premultipliedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int region = (x / 16 + y / 16) % 4;
            const uchar alpha = region == 0 ? 0 : region == 1 ? 255 : region == 2 ? uchar(x + y) : uchar(noise >> 24);
            const auto within = [&](int v) { return uchar(v * alpha / 255); };
            line[4 * x + 0] = within(x * 7);
            line[4 * x + 1] = within(y * 3);
            line[4 * x + 2] = within(int(noise >> 16) & 0xFF);
            line[4 * x + 3] = alpha;
        }
    }
    return image;
}

// What a reader sees: straight alpha, as Qt converts premultiplied pixels for every writer.
QImage asRead(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGBA8888);
}

struct PictureCase {
    const char* name;
    int width;
    int height;
};

class PngEncoderTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PngEncoderTest, ReadsBackAsThePixelsWithTheSameBytesForAnyNumberOfWorkers)
{
    const QImage picture = premultipliedPicture(GetParam().width, GetParam().height);
    for (const int level : {0, 1, 4, 9}) {
        const QByteArray alone = encodePng(picture, level, 1);
        const QImage decoded = QImage::fromData(alone, "PNG");
        ASSERT_FALSE(decoded.isNull()) << "level " << level;
        EXPECT_EQ(asRead(decoded), asRead(picture)) << "level " << level;
        EXPECT_EQ(encodePng(picture, level, 8), alone) << "level " << level;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngEncoderTest,
                         ::testing::Values(PictureCase{"OnePixel", 1, 1}, PictureCase{"OneBand", 40, 30},
                                           // About a thousand rows to a band: five bands, each
                                           // primed with the rows before it.
                                           PictureCase{"ManyBands", 64, 5000},
                                           // A row longer than a band: every row a band of its own.
                                           PictureCase{"RowLongerThanABand", 70000, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngEncoder, HigherLevelsWriteSmallerFiles)
{
    const QImage picture = premultipliedPicture(256, 256);
    const qsizetype stored = encodePng(picture, 0, 4).size();
    const qsizetype fast = encodePng(picture, 1, 4).size();
    const qsizetype usual = encodePng(picture, 4, 4).size();
    const qsizetype smallest = encodePng(picture, 9, 4).size();
    EXPECT_GT(stored, 256 * 256 * 4);
    EXPECT_LT(fast, stored);
    EXPECT_LT(usual, fast);
    EXPECT_LE(smallest, usual);
}

TEST(PngEncoder, KeepsTheResolutionAndTheTexts)
{
    QImage picture = premultipliedPicture(8, 8);
    picture.setDotsPerMeterX(3937);
    picture.setDotsPerMeterY(7874);
    picture.setText(QStringLiteral("Title"), QStringLiteral("HUD font"));
    picture.setText(QStringLiteral("Comment"), QStringLiteral("caf\u00e9 \u2713"));
    const QImage decoded = QImage::fromData(encodePng(picture, 4, 2), "PNG");
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.dotsPerMeterX(), 3937);
    EXPECT_EQ(decoded.dotsPerMeterY(), 7874);
    EXPECT_EQ(decoded.text(QStringLiteral("Title")), QStringLiteral("HUD font"));
    EXPECT_EQ(decoded.text(QStringLiteral("Comment")), QStringLiteral("caf\u00e9 \u2713"));
}

TEST(PngEncoder, OtherFormatsAreWrittenAsTheirPremultipliedPixels)
{
    QImage straight(5, 4, QImage::Format_ARGB32);
    straight.fill(QColor(200, 100, 50, 128));
    const QImage decoded = QImage::fromData(encodePng(straight, 4, 1), "PNG");
    EXPECT_EQ(asRead(decoded), asRead(straight.convertToFormat(QImage::Format_RGBA8888_Premultiplied)));
    EXPECT_TRUE(encodePng(QImage(), 4, 1).isEmpty());
}

} // namespace
} // namespace lk
