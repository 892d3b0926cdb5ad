#include "platform/AlphaContour.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace lk {

namespace {

constexpr int kThreshold = 128; // alpha of one half, on the 0 to 255 scale

// A crossing lies on one edge of the grid of pixel centres: a horizontal edge from (i, j) to
// (i + 1, j) or a vertical one from (i, j) to (i, j + 1), the grid padded by one transparent
// centre all round so that every contour closes.
quint64 edgeKey(bool vertical, int i, int j)
{
    return (quint64(vertical) << 62) | (quint64(quint32(i + 1)) << 31) | quint64(quint32(j + 1));
}

struct Crossing {
    quint64 edge = 0;
    double x = 0; // in pixel-centre units of the picture, y down
    double y = 0;
    bool entry = false; // walking the cell's border clockwise, the inside begins here
};

} // namespace

BezierPath alphaContour(const QImage& picture, const Rect& placedIn)
{
    BezierPath path;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width(), h = image.height();
    if (w == 0 || h == 0)
        return path;
    const auto alpha = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
    };

    // Each cell between four centres joins its crossings by segments that keep the inside on the
    // same hand: from where the inside ends to where it begins, walking the border clockwise.
    // next[a] = b: the contour goes from the crossing on edge a to the one on edge b.
    std::unordered_map<quint64, std::pair<quint64, Crossing>> next;
    for (int j = -1; j < h; ++j) {
        for (int i = -1; i < w; ++i) {
            // Corners clockwise (y down): top left, top right, bottom right, bottom left.
            const std::array<int, 4> value{alpha(i, j), alpha(i + 1, j), alpha(i + 1, j + 1), alpha(i, j + 1)};
            const std::array<std::pair<int, int>, 4> corner{{{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}}};
            const std::array<quint64, 4> edge{edgeKey(false, i, j), edgeKey(true, i + 1, j), edgeKey(false, i, j + 1),
                                              edgeKey(true, i, j)};
            Crossing crossings[4];
            int count = 0;
            for (int k = 0; k < 4; ++k) {
                const int a = value[size_t(k)], b = value[size_t((k + 1) % 4)];
                const bool inA = a >= kThreshold, inB = b >= kThreshold;
                if (inA == inB)
                    continue;
                const double t = double(kThreshold - a) / double(b - a);
                const auto [ax, ay] = corner[size_t(k)];
                const auto [bx, by] = corner[size_t((k + 1) % 4)];
                crossings[count++] = Crossing{edge[size_t(k)], ax + (bx - ax) * t, ay + (by - ay) * t, !inA};
            }
            if (count == 0)
                continue;
            const auto join = [&](const Crossing& from, const Crossing& to) { next[from.edge] = {to.edge, to}; };
            if (count == 2) {
                join(crossings[0].entry ? crossings[1] : crossings[0], crossings[0].entry ? crossings[0] : crossings[1]);
                continue;
            }
            // Two inside corners facing each other: the centre decides whether they meet. Apart,
            // each exit turns back to the entry before it; joined, it goes on to the entry after it.
            const bool joined = (value[0] + value[1] + value[2] + value[3]) >= 4 * kThreshold;
            for (int k = 0; k < 4; ++k) {
                if (crossings[k].entry)
                    continue;
                join(crossings[k], crossings[joined ? (k + 1) % 4 : (k + 3) % 4]);
            }
        }
    }

    const double sx = placedIn.width() / w, sy = placedIn.height() / h;
    const auto place = [&](const Crossing& c) {
        // Pixel centres sit half a pixel in; the picture's top row is the rect's top.
        return Point{placedIn.x() + (c.x + 0.5) * sx, placedIn.maxY() - (c.y + 0.5) * sy};
    };
    while (!next.empty()) {
        const quint64 start = next.begin()->first;
        quint64 at = start;
        bool first = true;
        for (auto found = next.find(at); found != next.end(); found = next.find(at)) {
            const auto [to, crossing] = found->second;
            next.erase(found);
            if (first)
                path.moveTo(place(crossing));
            else
                path.lineTo(place(crossing));
            first = false;
            at = to;
            if (at == start)
                break;
        }
        path.closePath();
    }
    return path;
}

} // namespace lk
