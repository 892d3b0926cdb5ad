// A Gaussian blur made of three extended box filters in each direction.
//
// An extended box is a box of 2r + 1 equal taps with one more tap of fractional
// weight at each end; the fraction is chosen so that three passes have exactly
// the Gaussian's variance, for any sigma and not only for those that happen to
// give odd box widths. Each pass is a running sum, so the cost per pixel does not
// grow with sigma, and three passes spread the image about 3 sigma, as far as a
// Gaussian visibly reaches. Samples outside the image count as transparent.

#include "platform/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lk {

namespace {

constexpr int kPasses = 6;
// Columns blurred side by side in the vertical direction: enough lanes for the compiler to use
// vector instructions, few enough to stay in the first-level cache.
constexpr size_t kVerticalLanes = 64;
// Between the two directions values are kept with 8 fractional bits, so that rounding happens
// once, at the end.
constexpr double kIntermediateScale = 256.0;

struct ExtendedBox {
    int radius = 0;       // r: the equal taps are -r .. r
    double endWeight = 0; // weight of the taps at -(r + 1) and r + 1
    double weight = 0;    // weight of each of the equal taps
};

ExtendedBox extendedBoxFor(double sigma)
{
    const double variance = sigma * sigma / kPasses;
    const int r = int(std::floor(0.5 * std::sqrt(12.0 * variance + 1.0) - 0.5));
    const double rr = r;
    const double alpha = (2 * rr + 1) * (rr * (rr + 1) - 3 * variance) / (6 * (variance - (rr + 1) * (rr + 1)));
    const double weight = 1.0 / (2 * rr + 1 + 2 * alpha);
    return ExtendedBox{r, alpha * weight, weight};
}

// Signals of `lanes` interleaved channels, sample-major, with zero samples around the data so
// that every pass can read r + 1 samples beyond the widest extent the earlier passes produced.
class LaneBuffer {
public:
    LaneBuffer(int samples, int lanes, const ExtendedBox& box)
        : m_lanes(lanes)
        , m_box(box)
        , m_margin(kPasses * (box.radius + 1) + box.radius + 1)
        , m_total(samples + 2 * m_margin)
        , m_a(size_t(m_total) * size_t(lanes))
        , m_b(m_a.size())
        , m_sums(size_t(lanes))
    {
    }

    double* sample(int i) { return &m_a[size_t(i + m_margin) * size_t(m_lanes)]; }
    void clear() { std::fill(m_a.begin(), m_a.end(), 0.0); }

    void blur()
    {
        for (int pass = 0; pass < kPasses; ++pass) {
            boxPass(m_a.data(), m_b.data());
            m_a.swap(m_b);
        }
    }

private:
    void boxPass(const double* in, double* out)
    {
        const int r = m_box.radius;
        const size_t lanes = size_t(m_lanes);
        const int first = r + 1, last = m_total - r - 1; // outputs [first, last) read [0, m_total)
        std::fill(m_sums.begin(), m_sums.end(), 0.0);
        for (int k = first - r; k <= first + r; ++k)
            for (size_t l = 0; l < lanes; ++l)
                m_sums[l] += in[size_t(k) * lanes + l];
        for (int i = first; i < last; ++i) {
            const double* before = in + size_t(i - r - 1) * lanes;
            const double* after = in + size_t(i + r + 1) * lanes;
            const double* leaving = in + size_t(i - r) * lanes;
            double* o = out + size_t(i) * lanes;
            for (size_t l = 0; l < lanes; ++l) {
                o[l] = m_box.weight * m_sums[l] + m_box.endWeight * (before[l] + after[l]);
                m_sums[l] += after[l] - leaving[l];
            }
        }
    }

    int m_lanes;
    ExtendedBox m_box;
    int m_margin;
    int m_total;
    std::vector<double> m_a, m_b;
    std::vector<double> m_sums;
};

uchar toByte(double v)
{
    return uchar(std::clamp(std::lround(v), 0L, 255L));
}

// Premultiplied colour never exceeds its alpha; rounding must not make it.
void keepColourWithinAlpha(uchar* pixel, int alphaIndex)
{
    for (int c = 0; c < 4; ++c)
        if (c != alphaIndex)
            pixel[c] = std::min(pixel[c], pixel[alphaIndex]);
}

int alphaByteIndex(QImage::Format format)
{
    if (format == QImage::Format_ARGB32_Premultiplied)
        return Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;
    return 3; // RGBA8888: bytes in that order on every machine
}

} // namespace

int gaussianBlurReach(double sigma)
{
    if (!(sigma > 0))
        return 0;
    return kPasses * (extendedBoxFor(sigma).radius + 1);
}

void gaussianBlur(QImage& image, double sigma)
{
    if (!(sigma > 0) || image.isNull())
        return;
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGBA8888_Premultiplied && format != QImage::Format_ARGB32_Premultiplied
        && format != QImage::Format_Alpha8)
        image = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int channels = image.depth() / 8;
    const int alphaIndex = alphaByteIndex(image.format());
    const int width = image.width(), height = image.height();
    const ExtendedBox box = extendedBoxFor(sigma);
    const size_t rowValues = size_t(width) * size_t(channels);
    std::vector<uint16_t> intermediate(rowValues * size_t(height));

    LaneBuffer rows(width, channels, box);
    for (int y = 0; y < height; ++y) {
        const uchar* line = image.constScanLine(y);
        rows.clear();
        double* data = rows.sample(0);
        for (size_t v = 0; v < rowValues; ++v)
            data[v] = line[v];
        rows.blur();
        data = rows.sample(0);
        uint16_t* out = &intermediate[size_t(y) * rowValues];
        for (size_t v = 0; v < rowValues; ++v)
            out[v] = uint16_t(std::clamp(std::lround(data[v] * kIntermediateScale), 0L, 65535L));
    }

    // Each byte of a row blurs down its own column, whatever channel it belongs to.
    for (size_t stripStart = 0; stripStart < rowValues; stripStart += kVerticalLanes) {
        const int lanes = int(std::min(size_t(kVerticalLanes), rowValues - stripStart));
        LaneBuffer columns(height, lanes, box);
        for (int y = 0; y < height; ++y) {
            const uint16_t* in = &intermediate[size_t(y) * rowValues + stripStart];
            double* s = columns.sample(y);
            for (int l = 0; l < lanes; ++l)
                s[l] = in[l] / kIntermediateScale;
        }
        columns.blur();
        for (int y = 0; y < height; ++y) {
            uchar* line = image.scanLine(y) + stripStart;
            const double* s = columns.sample(y);
            for (int l = 0; l < lanes; ++l)
                line[l] = toByte(s[l]);
        }
    }

    if (channels == 4)
        for (int y = 0; y < height; ++y) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < width; ++x)
                keepColourWithinAlpha(line + 4 * x, alphaIndex);
        }
}

} // namespace lk
