#include "generator/TransparentTexels.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace lk {

namespace {

// Every fully transparent texel takes the straight colour of the nearest texel with ink. The
// nearest is found by passing offsets to it across the page, forwards and then backwards, each
// texel keeping the neighbour's offset that lands nearest (the eight-point sequential Euclidean
// distance transform): exact but for rare ties and near-ties, and the same on every run.
void bleedIntoTransparentTexels(QImage& straight)
{
    const int width = straight.width(), height = straight.height();
    constexpr int kFar = std::numeric_limits<int16_t>::max() / 2;
    struct Offset {
        int dx = kFar;
        int dy = kFar;
        qint64 distance() const { return qint64(dx) * dx + qint64(dy) * dy; }
    };
    std::vector<Offset> nearest(size_t(width) * size_t(height));
    bool anyInk = false;
    for (int y = 0; y < height; ++y) {
        const uchar* row = straight.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (row[x * 4 + 3] != 0) {
                nearest[size_t(y) * size_t(width) + size_t(x)] = Offset{0, 0};
                anyInk = true;
            }
        }
    }
    if (!anyInk)
        return;
    const auto take = [&](int x, int y, int nx, int ny) {
        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
            return;
        Offset& here = nearest[size_t(y) * size_t(width) + size_t(x)];
        const Offset& there = nearest[size_t(ny) * size_t(width) + size_t(nx)];
        if (there.dx == kFar)
            return;
        const Offset candidate{there.dx + (nx - x), there.dy + (ny - y)};
        if (candidate.distance() < here.distance())
            here = candidate;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            take(x, y, x - 1, y);
            take(x, y, x, y - 1);
            take(x, y, x - 1, y - 1);
            take(x, y, x + 1, y - 1);
        }
        for (int x = width - 1; x >= 0; --x)
            take(x, y, x + 1, y);
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = width - 1; x >= 0; --x) {
            take(x, y, x + 1, y);
            take(x, y, x, y + 1);
            take(x, y, x + 1, y + 1);
            take(x, y, x - 1, y + 1);
        }
        for (int x = 0; x < width; ++x)
            take(x, y, x - 1, y);
    }
    for (int y = 0; y < height; ++y) {
        uchar* row = straight.scanLine(y);
        for (int x = 0; x < width; ++x) {
            if (row[x * 4 + 3] != 0)
                continue;
            const Offset& to = nearest[size_t(y) * size_t(width) + size_t(x)];
            const uchar* ink = straight.constScanLine(y + to.dy) + size_t(x + to.dx) * 4;
            row[x * 4] = ink[0];
            row[x * 4 + 1] = ink[1];
            row[x * 4 + 2] = ink[2];
        }
    }
}

} // namespace

std::optional<TransparentTexels> transparentTexelsNamed(const QString& name)
{
    if (name.isEmpty() || name == QStringLiteral("black"))
        return TransparentTexels::Black;
    if (name == QStringLiteral("bleed"))
        return TransparentTexels::Bleed;
    if (name == QStringLiteral("premultiplied"))
        return TransparentTexels::Premultiplied;
    return std::nullopt;
}

QImage pageWithTransparentTexels(const QImage& premultipliedPage, TransparentTexels mode)
{
    switch (mode) {
    case TransparentTexels::Black:
        return premultipliedPage;
    case TransparentTexels::Bleed: {
        QImage straight = premultipliedPage.convertToFormat(QImage::Format_RGBA8888);
        bleedIntoTransparentTexels(straight);
        return straight;
    }
    case TransparentTexels::Premultiplied: {
        // The premultiplied bytes, handed on as if straight, so that the encoder writes them as they are.
        QImage premultiplied = premultipliedPage.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        premultiplied.reinterpretAsFormat(QImage::Format_RGBA8888);
        return premultiplied;
    }
    }
    return premultipliedPage;
}

} // namespace lk
