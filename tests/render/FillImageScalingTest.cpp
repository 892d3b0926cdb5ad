/*
 * Checks how a fill picture is turned into a repeating tile by a scale factor. A small picture
 * with one quarter in a different colour is passed to scaledBy, and the size and pixels of the
 * result show what was kept, padded or cropped. The tests read pixels from the bottom left,
 * because that is the corner the picture stays anchored to. A result carries either an image or a
 * refusal text, so the image is asserted before it is dereferenced.
 */
#include "render/FillImageScaling.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A 10 x 10 picture whose lower-left quarter is red and the rest blue. QImage rows run
// downwards, so the lower-left quarter is rows 5 to 9.
lk::Image quarterPicture()
{
    QImage pixels(10, 10, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            pixels.setPixelColor(x, y, x < 5 && y >= 5 ? Qt::red : Qt::blue);
    return lk::Image(pixels);
}

QColor pixelFromBottomLeft(const lk::Image& image, int x, int y)
{
    // QImage counts rows from the top, so y is flipped: in a picture 10 high, y = 0 reads row 9.
    return image.pixels().pixelColor(x, image.pixelHeight() - 1 - y);
}

TEST(FillImageScaling, TheScaleSetsTheTileAndThePictureKeepsItsSizeAtTheLowerLeft)
{
    const lk::Image picture = quarterPicture();

    const lk::ScaledFillImage doubled = lk::scaledBy(picture, 2);
    ASSERT_TRUE(doubled.image);
    EXPECT_EQ(doubled.image->pixelWidth(), 20);
    EXPECT_EQ(doubled.image->pixelHeight(), 20);
    // The picture still covers 10 x 10 of the 20 x 20 tile, so (9, 9) is its top right pixel and
    // 10 in either direction is already transparent padding.
    EXPECT_EQ(pixelFromBottomLeft(*doubled.image, 0, 0), QColor(Qt::red));
    EXPECT_EQ(pixelFromBottomLeft(*doubled.image, 9, 9), QColor(Qt::blue));
    EXPECT_EQ(pixelFromBottomLeft(*doubled.image, 10, 0).alpha(), 0);
    EXPECT_EQ(pixelFromBottomLeft(*doubled.image, 0, 10).alpha(), 0);

    const lk::ScaledFillImage halved = lk::scaledBy(picture, 0.5);
    ASSERT_TRUE(halved.image);
    EXPECT_EQ(halved.image->pixelWidth(), 5);
    EXPECT_EQ(halved.image->pixelHeight(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(pixelFromBottomLeft(*halved.image, x, y), QColor(Qt::red)) << x << "," << y;

    // Factors that give no usable size return the picture unchanged instead of a refusal.
    for (double itself : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        const lk::ScaledFillImage same = lk::scaledBy(picture, itself);
        ASSERT_TRUE(same.image);
        EXPECT_EQ(*same.image, picture);
    }
}

TEST(FillImageScaling, TilesOverTheSideLimitAreRefusedWithoutBeingMade)
{
    const lk::Image picture = quarterPicture();
    // 10 * 819.2 is exactly 8192, the largest side accepted, while 820 would give 8200.
    const lk::ScaledFillImage atLimit = lk::scaledBy(picture, 819.2);
    ASSERT_TRUE(atLimit.image);
    EXPECT_EQ(atLimit.image->pixelWidth(), lk::kMaxFillImageSide);

    for (double tooLarge : {820.0, 1e300, std::numeric_limits<double>::infinity()}) {
        const lk::ScaledFillImage refused = lk::scaledBy(picture, tooLarge);
        EXPECT_FALSE(refused.image) << tooLarge;
        EXPECT_TRUE(refused.refusal.contains(QStringLiteral("8192"))) << refused.refusal.toStdString();
    }
}

} // namespace
