#include "render/MultiChannelCorrection.h"

#include <cmath>

namespace lk {

namespace {

// How far on the wrong side an interpolated point may fall before it counts as an artifact: a
// sixteenth of a pixel, which drawn at 8x is half an output pixel.
constexpr double kArtifactTolerance = 1.0 / 16;
// Where a square between texel centres is sampled, as fractions of its side.
constexpr double kSamples[] = {1.0 / 6, 0.5, 5.0 / 6};

bool sameSignEverywhere(const FieldTexels& f, const size_t corners[4])
{
    const bool first = f.red[corners[0]] > 0;
    for (int k = 0; k < 4; ++k) {
        const size_t i = corners[k];
        if ((f.red[i] > 0) != first || (f.green[i] > 0) != first || (f.blue[i] > 0) != first)
            return false;
    }
    return true;
}

// Of the four texels around an artifact, the one whose channels disagree most is the one whose
// channels clash; giving it the true distance mends the square and keeps the others' corners.
size_t mostDiscordant(const FieldTexels& f, const size_t corners[4])
{
    size_t worst = corners[0];
    float widest = -1;
    for (int k = 0; k < 4; ++k) {
        const size_t i = corners[k];
        const float spread = std::max({f.red[i], f.green[i], f.blue[i]}) - std::min({f.red[i], f.green[i], f.blue[i]});
        if (spread > widest) {
            widest = spread;
            worst = i;
        }
    }
    return worst;
}

bool hasArtifact(const FieldTexels& f, const OutlineDistance& shape, const std::vector<RowWinding>& rows, int x, int y,
                 const size_t c[4])
{
    for (size_t sv = 0; sv < std::size(kSamples); ++sv) {
        const double v = kSamples[sv];
        for (double u : kSamples) {
            const auto interpolated = [&](const std::vector<float>& ch) {
                const double top = ch[c[0]] + u * (ch[c[1]] - ch[c[0]]);
                const double bottom = ch[c[2]] + u * (ch[c[3]] - ch[c[2]]);
                return float(top + v * (bottom - top));
            };
            const float median = medianOf(interpolated(f.red), interpolated(f.green), interpolated(f.blue));
            const Point p{x + 0.5 + u, f.height - y - 0.5 - v};
            const bool inside = rows[sv].at(p.x) != 0;
            if (inside ? median >= -kArtifactTolerance : median <= kArtifactTolerance)
                continue;
            // The sides differ: an artifact unless the point lies that close to the edge.
            const double exact = shape.signedDistance(p, inside);
            if (std::fabs(exact) > kArtifactTolerance || std::fabs(median - exact) > 2 * kArtifactTolerance)
                return true;
        }
    }
    return false;
}

} // namespace

void correctMultiChannelField(FieldTexels& f, const OutlineDistance& shape)
{
    std::vector<unsigned char> replace(f.red.size(), 0);
    for (size_t i = 0; i < f.red.size(); ++i) {
        const float median = medianOf(f.red[i], f.green[i], f.blue[i]);
        if (f.inside[i] ? median < 0 : median > 0)
            replace[i] = 1;
    }
    for (int y = 0; y + 1 < f.height; ++y) {
        // The rows the samples of this band of squares lie on, each crossed once.
        std::vector<RowWinding> rows;
        for (double v : kSamples)
            rows.push_back(shape.rowWinding(f.height - y - 0.5 - v));
        for (int x = 0; x + 1 < f.width; ++x) {
            const size_t c[4] = {f.at(x, y), f.at(x + 1, y), f.at(x, y + 1), f.at(x + 1, y + 1)};
            if (!sameSignEverywhere(f, c) && hasArtifact(f, shape, rows, x, y, c))
                replace[mostDiscordant(f, c)] = 1;
        }
    }
    for (size_t i = 0; i < replace.size(); ++i) {
        if (replace[i])
            f.red[i] = f.green[i] = f.blue[i] = f.trueDistance[i];
    }
}

} // namespace lk
