/*
 * Runs gaussianBlur over small synthetic images and checks the result in two ways: against a slow
 * reference computed in doubles, and against properties a blur must keep, such as its reach,
 * unchanged pixels at zero sigma and colour that stays equal to alpha. The blur works in place, so
 * tests that need the input afterwards blur a copy.
 */
#include "platform/GraphicsContext.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <vector>

namespace lk {
namespace {

// A filled square and a one-pixel line: a wide area and a thin detail.
QImage shapes(int side)
{
    // One byte per pixel, so x indexes a scan line directly. At side 96 the square covers 24 to 47
    // both ways and the line is column 72, rows 24 to 71.
    QImage image(side, side, QImage::Format_Alpha8);
    // A new QImage has uninitialised pixels.
    image.fill(0);
    for (int y = side / 4; y < side / 2; ++y)
        for (int x = side / 4; x < side / 2; ++x)
            image.scanLine(y)[x] = 255;
    for (int y = side / 4; y < 3 * side / 4; ++y)
        image.scanLine(y)[3 * side / 4] = 200;
    return image;
}

// The blur written out directly: the sampled Gaussian kernel, normalised, out to 5 sigma.
std::vector<double> directGaussian(const QImage& image, double sigma)
{
    const int w = image.width(), h = image.height();
    // Sigma 0.3 gives radius 2 and five weights; sigma 150 gives 750, far wider than the image,
    // which the range checks below allow for.
    const int radius = int(std::ceil(5 * sigma));
    std::vector<double> kernel(size_t(2 * radius + 1));
    double total = 0;
    for (int k = -radius; k <= radius; ++k)
        total += kernel[size_t(k + radius)] = std::exp(-k * k / (2 * sigma * sigma));
    for (double& v : kernel)
        v /= total;
    // A 2-D Gaussian is separable, so rows are blurred first, then columns. The sums stay in
    // doubles, with no rounding between passes. Pixels outside the image count as zero and the
    // weights are not renormalised, so values fade near the borders.
    std::vector<double> rows(size_t(w * h)), out(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = -radius; k <= radius; ++k)
                if (x + k >= 0 && x + k < w)
                    rows[size_t(y * w + x)] += kernel[size_t(k + radius)] * image.constScanLine(y)[x + k];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = -radius; k <= radius; ++k)
                if (y + k >= 0 && y + k < h)
                    out[size_t(y * w + x)] += kernel[size_t(k + radius)] * rows[size_t((y + k) * w + x)];
    return out;
}

TEST(GaussianBlur, MatchesADirectGaussianKernel)
{
    for (double sigma : {0.3, 0.5, 1.0, 2.5, 3.0, 6.0, 40.0, 150.0}) {
        SCOPED_TRACE(sigma);
        const QImage original = shapes(96);
        QImage blurred = original;
        gaussianBlur(blurred, sigma);
        const std::vector<double> expected = directGaussian(original, sigma);
        double worst = 0;
        for (int y = 0; y < blurred.height(); ++y)
            for (int x = 0; x < blurred.width(); ++x)
                worst = std::max(worst, std::fabs(blurred.constScanLine(y)[x] - expected[size_t(y * 96 + x)]));
        // The reference is unrounded: rounding to whole bytes alone can cost 0.5, leaving 0.1 for
        // the blur's own error.
        EXPECT_LE(worst, 0.6);
    }
}

TEST(GaussianBlur, SpreadsAboutThreeSigma)
{
    const double sigma = 4;
    // A straight edge, tall enough that its middle row sees no top or bottom.
    QImage image(101, 81, QImage::Format_Alpha8);
    image.fill(0);
    for (int y = 0; y < 81; ++y)
        for (int x = 0; x <= 50; ++x)
            image.scanLine(y)[x] = 255;
    gaussianBlur(image, sigma);
    const uchar* row = image.constScanLine(40);
    // Beyond the edge at x = 50.5 a Gaussian still shows about 1 % of the step at 2.5 sigma.
    EXPECT_GT(row[50 + int(2.5 * sigma)], 0);
    EXPECT_GE(gaussianBlurReach(sigma), int(3 * sigma));
    // Column 50 is the last one set, so column 50 + reach is the furthest that may be touched.
    EXPECT_EQ(row[50 + gaussianBlurReach(sigma) + 1], 0);
    EXPECT_EQ(gaussianBlurReach(0), 0);
}

TEST(GaussianBlur, ZeroSigmaLeavesThePixels)
{
    const QImage original = shapes(32);
    for (double sigma : {0.0, -1.0}) {
        QImage image = original;
        gaussianBlur(image, sigma);
        EXPECT_EQ(image, original);
    }
}

TEST(GaussianBlur, PremultipliedColourBlursWithItsAlphaAndStaysWithinIt)
{
    QImage image(40, 40, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) {
            uchar* p = image.scanLine(y) + 4 * x;
            p[0] = 255; // opaque red: colour equals alpha
            p[3] = 255;
        }
    gaussianBlur(image, 2.7);
    // An image left unblurred would also pass the equality checks, so some alpha must appear left
    // of the square.
    bool spread = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const uchar* p = image.constScanLine(y) + 4 * x;
            EXPECT_EQ(p[0], p[3]) << x << "," << y;
            EXPECT_EQ(p[1], 0);
            EXPECT_EQ(p[2], 0);
            spread = spread || (x < 10 && p[3] > 0);
        }
    EXPECT_TRUE(spread);
}

} // namespace
} // namespace lk
