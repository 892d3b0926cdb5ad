/*
 * Renders an outline into a picture whose texels store distances to its edge. The first pass
 * measures each texel centre against the nearby segments and keeps signed floats, positive inside.
 * Multi-channel kinds then have the whole float field corrected, and a last pass turns the
 * distances into bytes. The edges must be coloured before they move into OutlineDistance, since
 * the colours decide which channels a segment feeds.
 */
#include "render/DistanceField.h"

#include "platform/GraphicsContext.h"
#include "render/EdgeColouring.h"
#include "render/MultiChannelCorrection.h"
#include "render/OutlineDistance.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lk {

namespace {

// Indexed by the enum's value in both directions, so the order must follow DistanceFieldType.
constexpr std::array<const char*, 5> kTypeNames{"none", "sdf", "psdf", "msdf", "mtsdf"};

// Two nearest points closer than this are equally near (the two edges at a corner).
constexpr double kTie = 1e-9;

// The nearest edge as one channel sees it, with the distance that channel stores.
struct Candidate {
    double distance = INFINITY;
    double obliqueness = 0;
    double value = 0;

    void offer(const NearestPoint& n, double channelValue)
    {
        // At a corner two edges share the nearest point and tie on distance; the smaller
        // obliqueness then wins, whichever edge is offered first.
        if (n.distance < distance - kTie || (n.distance <= distance + kTie && n.obliqueness < obliqueness)) {
            distance = n.distance;
            obliqueness = n.obliqueness;
            value = channelValue;
        }
    }
    // Without an edge in reach the texel is as far inside or outside as the field reaches.
    double valueOr(double far) const { return std::isfinite(distance) ? value : far; }
};

unsigned char encoded(double distance, int range)
{
    // The edge lies at one half. With a range of 4, distance 0 gives 128, +1 gives 191, and +2 or
    // more gives 255; -2 or less gives 0.
    const double v = std::clamp(0.5 + distance / range, 0.0, 1.0);
    return static_cast<unsigned char>(v * 255 + 0.5);
}

} // namespace

std::optional<DistanceFieldType> distanceFieldTypeNamed(const QString& name)
{
    for (size_t i = 0; i < kTypeNames.size(); ++i) {
        if (name == QLatin1StringView(kTypeNames[i]))
            return DistanceFieldType(i);
    }
    return std::nullopt;
}

QString distanceFieldTypeName(DistanceFieldType type)
{
    return QString::fromLatin1(kTypeNames[size_t(type)]);
}

QColor distanceFieldFarOutside(DistanceFieldType type)
{
    // Matches what the encoder writes at the far negative end: distance channels are 0, while
    // channels that carry no distance keep their constant 255.
    switch (type) {
    case DistanceFieldType::Msdf:
        return QColor(0, 0, 0, 255);
    case DistanceFieldType::Mtsdf:
        return QColor(0, 0, 0, 0);
    case DistanceFieldType::None:
    case DistanceFieldType::Sdf:
    case DistanceFieldType::Psdf:
        break;
    }
    return QColor(255, 255, 255, 0);
}

QImage renderDistanceField(const BezierPath& outline, DistanceFieldType type, int range, int width, int height)
{
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGBA8888);
    if (image.isNull() || type == DistanceFieldType::None || range < 1)
        return image;
    image.setDotsPerMeterX(kBitmapDotsPerMeter);
    image.setDotsPerMeterY(kBitmapDotsPerMeter);
    const bool multiChannel = type == DistanceFieldType::Msdf || type == DistanceFieldType::Mtsdf;
    // Half the range lies on each side of the edge, so a range of 4 reaches 2 pixels in and 2 out.
    const double reach = range / 2.0;

    std::vector<OutlineContour> contours = OutlineDistance::contoursOf(outline);
    if (multiChannel)
        colourEdges(contours);
    const OutlineDistance shape(std::move(contours), reach);

    FieldTexels f;
    f.width = width;
    f.height = height;
    const size_t count = size_t(width) * size_t(height);
    f.trueDistance.resize(count);
    f.inside.resize(count);
    if (multiChannel) {
        f.red.resize(count);
        f.green.resize(count);
        f.blue.resize(count);
    }
    for (int y = 0; y < height; ++y) {
        // Image rows run downwards and the outline's y upwards; in a picture 10 high, row 0 has
        // its centre at 9.5.
        const RowWinding winding = shape.rowWinding(height - y - 0.5);
        for (int x = 0; x < width; ++x) {
            const Point p = f.centre(x, y);
            const bool inside = winding.at(p.x) != 0;
            const double far = inside ? reach : -reach;
            // Starting at the reach caps the distance, so a texel with no segment near it encodes
            // as fully inside or outside.
            double nearest = reach;
            Candidate single;
            std::array<Candidate, 3> channels;
            shape.forEachNearSegment(p, [&](const EdgeSegment& segment, const NearestPoint& n) {
                nearest = std::min(nearest, n.distance);
                // Leaves only the callback; the plain field needs no more than the true distance.
                if (type == DistanceFieldType::Sdf)
                    return;
                const double pseudo = segment.pseudoDistance(p, n);
                if (!multiChannel) {
                    single.offer(n, pseudo);
                    return;
                }
                for (int c = 0; c < 3; ++c) {
                    // Bits 0, 1 and 2 of the colour stand for red, green and blue, and one segment
                    // may feed several channels.
                    if (segment.colour & (1 << c))
                        channels[size_t(c)].offer(n, pseudo);
                }
            });
            const size_t i = f.at(x, y);
            f.inside[i] = inside;
            f.trueDistance[i] = float(inside ? nearest : -nearest);
            if (type == DistanceFieldType::Psdf) {
                // A pseudo-distance on the wrong side (a nearest edge met past its end from the
                // other side) gives way to the true distance.
                const double pseudo = single.valueOr(far);
                if ((pseudo > 0) == inside)
                    f.trueDistance[i] = float(pseudo);
            } else if (multiChannel) {
                f.red[i] = float(channels[0].valueOr(far));
                f.green[i] = float(channels[1].valueOr(far));
                f.blue[i] = float(channels[2].valueOr(far));
            }
        }
    }
    // Has to come before encoding, while the distances are still unrounded floats.
    if (multiChannel)
        correctMultiChannelField(f, shape);

    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const size_t i = f.at(x, y);
            uchar* texel = row + 4 * x;
            if (multiChannel) {
                texel[0] = encoded(f.red[i], range);
                texel[1] = encoded(f.green[i], range);
                texel[2] = encoded(f.blue[i], range);
                texel[3] = type == DistanceFieldType::Mtsdf ? encoded(f.trueDistance[i], range) : 255;
            } else {
                texel[0] = texel[1] = texel[2] = 255;
                texel[3] = encoded(f.trueDistance[i], range);
            }
        }
    }
    return image;
}

} // namespace lk
