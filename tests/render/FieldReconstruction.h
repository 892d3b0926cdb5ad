#pragma once
// Drawing a glyph back from its distance field the way a GPU shader draws it, and the exact
// coverage of the outline to hold the drawing against.
//
// A field of W x H texels drawn at s times its size covers W*s x H*s output pixels. Each output
// pixel samples every channel bilinearly at its centre (texel centres at half-integers, clamped
// at the borders), takes the median of R, G and B for a multi-channel field or alpha for a
// single-channel one, turns the value back into a distance d in field pixels and its coverage
// into clamp(d * s + 0.5, 0, 1). The exact coverage of the outline scaled by s is integrated
// along 16 rows per pixel, each row's inside stretches exactly from its crossings.

#include "platform/BezierPath.h"
#include "render/DistanceField.h"
#include "render/MultiChannelCorrection.h"
#include "render/OutlineDistance.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

namespace lk::test {

struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<float> values; // bottom row first
    float at(int x, int y) const { return values[size_t(y) * size_t(width) + size_t(x)]; }
};

inline BezierPath scaledPath(const BezierPath& path, double s)
{
    BezierPath scaled;
    for (const BezierPath::Element& e : path.elements()) {
        const auto at = [&](int i) { return Point{e.points[i].x * s, e.points[i].y * s}; };
        switch (e.type) {
        case BezierPath::ElementType::MoveTo: scaled.moveTo(at(0)); break;
        case BezierPath::ElementType::LineTo: scaled.lineTo(at(0)); break;
        case BezierPath::ElementType::CurveTo: scaled.curveTo(at(2), at(0), at(1)); break;
        case BezierPath::ElementType::ClosePath: scaled.closePath(); break;
        }
    }
    return scaled;
}

// The exact coverage of the outline (y-up pixels) over a width x height grid.
inline Coverage exactCoverage(const BezierPath& outline, int width, int height)
{
    constexpr int kRows = 16;
    const OutlineDistance shape(OutlineDistance::contoursOf(outline), 0);
    Coverage c{width, height, std::vector<float>(size_t(width) * size_t(height), 0.f)};
    for (int y = 0; y < height; ++y) {
        for (int k = 0; k < kRows; ++k) {
            for (const auto& [a, b] : shape.rowWinding(y + (k + 0.5) / kRows).insideSpans()) {
                const int x0 = std::max(0, int(std::floor(a))), x1 = std::min(width - 1, int(std::floor(b)));
                for (int x = x0; x <= x1; ++x) {
                    const double covered = std::min(b, x + 1.0) - std::max(a, double(x));
                    if (covered > 0)
                        c.values[size_t(y) * size_t(width) + size_t(x)] += float(covered / kRows);
                }
            }
        }
    }
    return c;
}

// The field drawn at s times its size.
inline Coverage drawnFromField(const QImage& field, DistanceFieldType type, int range, int s)
{
    const int w = field.width(), h = field.height();
    const bool multiChannel = type == DistanceFieldType::Msdf || type == DistanceFieldType::Mtsdf;
    const auto channel = [&](int x, int y, int c) {
        // (x, y) counted from the bottom-left texel, clamped to the border.
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return field.constScanLine(h - 1 - y)[4 * x + c] / 255.0;
    };
    Coverage out{w * s, h * s, std::vector<float>(size_t(w * s) * size_t(h * s), 0.f)};
    for (int y = 0; y < out.height; ++y) {
        const double fy = (y + 0.5) / s - 0.5;
        const int y0 = int(std::floor(fy));
        const double ty = fy - y0;
        for (int x = 0; x < out.width; ++x) {
            const double fx = (x + 0.5) / s - 0.5;
            const int x0 = int(std::floor(fx));
            const double tx = fx - x0;
            const auto sample = [&](int c) {
                const double bottom = channel(x0, y0, c) * (1 - tx) + channel(x0 + 1, y0, c) * tx;
                const double top = channel(x0, y0 + 1, c) * (1 - tx) + channel(x0 + 1, y0 + 1, c) * tx;
                return bottom * (1 - ty) + top * ty;
            };
            const double v = multiChannel ? medianOf(float(sample(0)), float(sample(1)), float(sample(2))) : sample(3);
            const double d = (v - 0.5) * range;
            out.values[size_t(y) * size_t(out.width) + size_t(x)] = float(std::clamp(d * s + 0.5, 0.0, 1.0));
        }
    }
    return out;
}

struct ReconstructionCount {
    long wrong = 0; // pixels whose coverage is off by more than one half
    long ink = 0;   // pixels the exact outline covers by more than one half
};

inline ReconstructionCount compareCoverage(const Coverage& drawn, const Coverage& exact)
{
    ReconstructionCount count;
    for (size_t i = 0; i < exact.values.size(); ++i) {
        count.ink += exact.values[i] > 0.5f;
        count.wrong += std::fabs(drawn.values[i] - exact.values[i]) > 0.5f;
    }
    return count;
}

} // namespace lk::test
