// A Gaussian blur by Deriche's fourth-order recursive filter.
//
// Deriche fits the Gaussian, for x >= 0, with the sum of two damped oscillations,
//   (a0 cos(w0 x / s) + a1 sin(w0 x / s)) exp(-b0 x / s) + (c0 cos(w1 x / s) + c1 sin(w1 x / s)) exp(-b1 x / s),
// and each term is an infinite impulse response of a second-order recursion. One pass forward
// gives the kernel's right half, one pass backward its left half, so the cost per pixel does not
// grow with sigma; normalised to a total weight of 1 the kernel stays within 0.05 % of the peak
// of a sampled Gaussian for every sigma. Each recursion keeps its own second-order section (the
// parallel form), which stays well conditioned for wide kernels where the poles come close to 1;
// that is what lets the lines run in single precision (twice the vector width) and still land
// within half a level of the exact blur for blur radii of hundreds of pixels.
//
// Samples outside the image count as transparent. Both passes start from rest at the ends of a
// line, which is exact for zero samples beyond them.

#include "platform/GraphicsContext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lk {

namespace {

// Signals blurred side by side: enough for the compiler to use vector instructions and to hide
// the recursions' latency, few enough for the lines to stay in cache. What is left of an image
// after the wide strips goes through narrow ones, so that a small glyph's image does not pay for
// a wide strip of empty lanes. Each lane is computed the same whatever the strip's width.
constexpr size_t kWideLanes = 64;
constexpr size_t kNarrowLanes = 16;
// Between the two directions values keep 8 fractional bits, so that rounding happens once.
constexpr double kIntermediateScale = 256.0;
// Zero samples kept before and after a line, so that the recursions read their history without
// checking where the line starts.
constexpr int kHistory = 2;

// s[n] = p0 x[n] + p1 x[n - 1] - q1 s[n - 1] - q2 s[n - 2], and its mirror image for the left half,
// which leaves out the centre tap: s'[n] = r1 x[n + 1] + r2 x[n + 2] - q1 s'[n + 1] - q2 s'[n + 2].
// The weights p and r already include the scale that makes the whole kernel add up to 1.
struct Section {
    double p0, p1, q1, q2;
    double r1, r2;
};

using Filter = std::array<Section, 2>;

Filter filterFor(double sigma)
{
    struct Term {
        double a, c, b, w;
    };
    static constexpr std::array<Term, 2> kTerms{{{1.680, 3.735, 1.783, 0.6318}, {-0.6803, -0.2598, 1.723, 1.997}}};
    Filter filter;
    double total = 0;
    for (size_t i = 0; i < kTerms.size(); ++i) {
        const Term& t = kTerms[i];
        const double decay = std::exp(-t.b / sigma);
        const double cw = std::cos(t.w / sigma), sw = std::sin(t.w / sigma);
        Section& s = filter[i];
        s.p0 = t.a;
        s.p1 = decay * (t.c * sw - t.a * cw);
        s.q1 = -2 * decay * cw;
        s.q2 = decay * decay;
        s.r1 = s.p1 - s.p0 * s.q1;
        s.r2 = -s.p0 * s.q2;
        const double rightHalf = (s.p0 + s.p1) / (1 + s.q1 + s.q2); // centre tap included
        total += 2 * rightHalf - s.p0;
    }
    for (Section& s : filter) {
        s.p0 /= total;
        s.p1 /= total;
        s.r1 /= total;
        s.r2 /= total;
    }
    return filter;
}

// The last two results of a section, per lane.
template <size_t Lanes>
struct History {
    alignas(64) float last[Lanes];
    alignas(64) float beforeLast[Lanes];
};

// The weights of one step of both sections: wx and wy for the two input samples the step reads
// (x[n] and x[n - 1] going forward, x[n + 1] and x[n + 2] going back), q1 and q2 for the section's
// last two results.
struct StepWeights {
    float wxa, wya, q1a, q2a;
    float wxb, wyb, q1b, q2b;
};

// One step of both sections on every lane. The restrict-qualified arguments and plain weights
// tell the compiler that nothing overlaps, so the loop becomes vector instructions.
template <size_t Lanes, bool accumulate>
void step(const float* __restrict x, const float* __restrict y, StepWeights w, History<Lanes>* __restrict ha,
          History<Lanes>* __restrict hb, float* __restrict out)
{
    for (size_t l = 0; l < Lanes; ++l) {
        const float ya = w.wxa * x[l] + w.wya * y[l] - w.q1a * ha->last[l] - w.q2a * ha->beforeLast[l];
        const float yb = w.wxb * x[l] + w.wyb * y[l] - w.q1b * hb->last[l] - w.q2b * hb->beforeLast[l];
        ha->beforeLast[l] = ha->last[l];
        ha->last[l] = ya;
        hb->beforeLast[l] = hb->last[l];
        hb->last[l] = yb;
        out[l] = accumulate ? out[l] + ya + yb : ya + yb;
    }
}

// Lanes interleaved signals of `samples` samples each, sample-major; unused lanes stay zero. Many
// lanes side by side keep the processor busy while each recursion waits for its previous result.
template <size_t Lanes>
class LaneBlur {
public:
    LaneBlur(int samples, const Filter& filter)
        : m_samples(samples)
        , m_filter(filter)
        , m_input(size_t(samples + 2 * kHistory) * Lanes)
        , m_output(size_t(samples) * Lanes)
    {
    }

    float* input() { return &m_input[size_t(kHistory) * Lanes]; }
    void clearInput() { std::fill(m_input.begin(), m_input.end(), 0.0f); }
    const float* output() const { return m_output.data(); }

    void run()
    {
        const Section& a = m_filter[0];
        const Section& b = m_filter[1];
        const StepWeights forward{float(a.p0), float(a.p1), float(a.q1), float(a.q2),
                                  float(b.p0), float(b.p1), float(b.q1), float(b.q2)};
        const StepWeights backward{float(a.r1), float(a.r2), float(a.q1), float(a.q2),
                                   float(b.r1), float(b.r2), float(b.q1), float(b.q2)};
        History<Lanes> ha{}, hb{};
        for (int n = 0; n < m_samples; ++n) {
            const float* x0 = input() + size_t(n) * Lanes;
            step<Lanes, false>(x0, x0 - Lanes, forward, &ha, &hb, &m_output[size_t(n) * Lanes]);
        }
        ha = History<Lanes>{};
        hb = History<Lanes>{};
        for (int n = m_samples - 1; n >= 0; --n) {
            const float* x1 = input() + size_t(n + 1) * Lanes;
            step<Lanes, true>(x1, x1 + Lanes, backward, &ha, &hb, &m_output[size_t(n) * Lanes]);
        }
    }

private:
    int m_samples;
    Filter m_filter;
    std::vector<float> m_input;
    std::vector<float> m_output;
};

// Values are never negative by much (the kernel's ripples are tiny), so adding a half and cutting
// off rounds them to nearest.
uchar toByte(float v)
{
    return uchar(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

uint16_t toIntermediate(float v)
{
    return uint16_t(std::clamp(v * float(kIntermediateScale), 0.0f, 65535.0f) + 0.5f);
}

// A whole strip of lanes goes through loops of fixed length, which become vector instructions;
// only the last, narrower strip of an image takes the general loop.
template <size_t Lanes>
void fromIntermediate(const uint16_t* in, float* samples, size_t lanes)
{
    constexpr float kUnit = float(1 / kIntermediateScale);
    if (lanes == Lanes)
        for (size_t l = 0; l < Lanes; ++l)
            samples[l] = in[l] * kUnit;
    else
        for (size_t l = 0; l < lanes; ++l)
            samples[l] = in[l] * kUnit;
}

template <size_t Lanes>
void toBytes(const float* blurred, uchar* out, size_t lanes)
{
    if (lanes == Lanes)
        for (size_t l = 0; l < Lanes; ++l)
            out[l] = toByte(blurred[l]);
    else
        for (size_t l = 0; l < lanes; ++l)
            out[l] = toByte(blurred[l]);
}

// Rows from stripTop, as many as the strip holds, blurred along the row into the intermediate
// values; each row's channels are lanes of their own.
template <size_t Lanes>
void blurRowStrip(const QImage& image, int channels, int stripTop, LaneBlur<Lanes>& rows,
                  std::vector<uint16_t>& intermediate)
{
    const int width = image.width(), height = image.height();
    const size_t rowValues = size_t(width) * size_t(channels);
    const int stripRows = int(Lanes) / channels;
    const int rowCount = std::min(stripRows, height - stripTop);
    if (rowCount < stripRows)
        rows.clearInput();
    for (int r = 0; r < rowCount; ++r) {
        const uchar* line = image.constScanLine(stripTop + r);
        float* samples = rows.input() + size_t(r * channels);
        if (channels == 4)
            for (int x = 0; x < width; ++x, samples += Lanes, line += 4)
                std::copy_n(line, 4, samples);
        else
            for (int x = 0; x < width; ++x, samples += Lanes)
                *samples = line[x];
    }
    rows.run();
    for (int r = 0; r < rowCount; ++r) {
        uint16_t* out = &intermediate[size_t(stripTop + r) * rowValues];
        const float* blurred = rows.output() + size_t(r * channels);
        for (int x = 0; x < width; ++x, blurred += Lanes, out += channels)
            for (int c = 0; c < channels; ++c)
                out[c] = toIntermediate(blurred[c]);
    }
}

// The row values from stripStart, as many as the strip holds, blurred down their columns into the
// image; each byte of a row blurs down its own column, whatever channel it belongs to.
template <size_t Lanes>
void blurColumnStrip(QImage& image, size_t rowValues, size_t stripStart, LaneBlur<Lanes>& columns,
                     const std::vector<uint16_t>& intermediate)
{
    const int height = image.height();
    uchar* const pixels = image.bits();
    const size_t bytesPerLine = size_t(image.bytesPerLine());
    const size_t lanes = std::min(Lanes, rowValues - stripStart);
    if (lanes < Lanes)
        columns.clearInput();
    float* samples = columns.input();
    for (int y = 0; y < height; ++y, samples += Lanes)
        fromIntermediate<Lanes>(&intermediate[size_t(y) * rowValues + stripStart], samples, lanes);
    columns.run();
    const float* blurred = columns.output();
    for (int y = 0; y < height; ++y, blurred += Lanes)
        toBytes<Lanes>(blurred, pixels + size_t(y) * bytesPerLine + stripStart, lanes);
}

int alphaByteIndex(QImage::Format format)
{
    if (format == QImage::Format_ARGB32_Premultiplied)
        return Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;
    return 3; // RGBA8888 keeps that byte order on every machine
}

// Premultiplied colour never exceeds its alpha; rounding must not make it.
void keepColourWithinAlpha(QImage& image)
{
    const int alpha = alphaByteIndex(image.format());
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            uchar* pixel = line + 4 * x;
            for (int c = 0; c < 4; ++c)
                if (c != alpha)
                    pixel[c] = std::min(pixel[c], pixel[alpha]);
        }
    }
}

} // namespace

int gaussianBlurReach(double sigma)
{
    // Beyond 3 sigma a Gaussian carries less than half a level of an 8-bit edge.
    return sigma > 0 && std::isfinite(sigma) ? int(std::ceil(3 * sigma)) : 0;
}

void gaussianBlur(QImage& image, double sigma)
{
    if (!(sigma > 0) || !std::isfinite(sigma) || image.isNull())
        return;
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGBA8888_Premultiplied && format != QImage::Format_ARGB32_Premultiplied
        && format != QImage::Format_Alpha8)
        image = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int channels = image.depth() / 8;
    const int width = image.width(), height = image.height();
    const Filter filter = filterFor(sigma);
    const size_t rowValues = size_t(width) * size_t(channels);
    std::vector<uint16_t> intermediate(rowValues * size_t(height));

    const int wideRows = int(kWideLanes) / channels;
    int stripTop = 0;
    if (height >= wideRows) {
        LaneBlur<kWideLanes> rows(width, filter);
        for (; height - stripTop >= wideRows; stripTop += wideRows)
            blurRowStrip(image, channels, stripTop, rows, intermediate);
    }
    if (stripTop < height) {
        LaneBlur<kNarrowLanes> rows(width, filter);
        for (; stripTop < height; stripTop += int(kNarrowLanes) / channels)
            blurRowStrip(image, channels, stripTop, rows, intermediate);
    }

    size_t stripStart = 0;
    if (rowValues >= kWideLanes) {
        LaneBlur<kWideLanes> columns(height, filter);
        for (; rowValues - stripStart >= kWideLanes; stripStart += kWideLanes)
            blurColumnStrip(image, rowValues, stripStart, columns, intermediate);
    }
    if (stripStart < rowValues) {
        LaneBlur<kNarrowLanes> columns(height, filter);
        for (; stripStart < rowValues; stripStart += kNarrowLanes)
            blurColumnStrip(image, rowValues, stripStart, columns, intermediate);
    }

    if (channels == 4)
        keepColourWithinAlpha(image);
}

} // namespace lk
