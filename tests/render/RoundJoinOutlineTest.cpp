// Round-join outlines against an exact reference: the band within the outline width of the
// glyph's edge, its coverage per pixel counted on a 32 x 32 grid of samples, each inside the band
// or not by its exact distance to the outline. Strokes with round joins bulged at the horizontal
// extremes of curves by a third of a pixel; the band must match the reference everywhere.

#include "GlyphImageViewTestSupport.h"

#include "platform/FontService.h"
#include "render/OutlineBand.h"
#include "render/OutlineDistance.h"

#include <gtest/gtest.h>

namespace lk {
namespace {

using test::plainFill;
using test::setColor;

constexpr int kSamples = 32;

// The largest difference between the bitmap's alpha and the band's exact coverage. Only pixels
// near one of the band's sides can be partly covered; the others are compared at their centre.
double worstCoverageError(const Image& image, const BezierPath& outline, double width, OutlineBandSide side)
{
    const QImage& pixels = image.pixels();
    const int w = pixels.width(), h = pixels.height();
    const double low = side == OutlineBandSide::Inside ? 0 : side == OutlineBandSide::Outside ? -width : -width / 2;
    const double high = low + width;
    const OutlineDistance shape(OutlineDistance::contoursOf(outline), std::fabs(low) + std::fabs(high) + 2);
    const auto signedDistance = [&](const RowWinding& row, Point p) {
        return shape.signedDistance(p, row.at(p.x) != 0);
    };
    double worst = 0;
    for (int y = 0; y < h; ++y) {
        const double centreY = y + 0.5;
        const RowWinding centreRow = shape.rowWinding(centreY);
        std::vector<RowWinding> rows;
        for (int k = 0; k < kSamples; ++k)
            rows.push_back(shape.rowWinding(y + (k + 0.5) / kSamples));
        for (int x = 0; x < w; ++x) {
            const double alpha = pixels.constScanLine(h - 1 - y)[4 * x + 3] / 255.0;
            const double d = signedDistance(centreRow, Point{x + 0.5, centreY});
            double exact;
            if (std::fabs(d - low) > 0.75 && std::fabs(d - high) > 0.75) {
                exact = d > low && d < high ? 1 : 0;
            } else {
                int in = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const double s = signedDistance(rows[size_t(sy)], Point{x + (sx + 0.5) / kSamples,
                                                                                 y + (sy + 0.5) / kSamples});
                        in += s >= low && s <= high;
                    }
                }
                exact = double(in) / (kSamples * kSamples);
            }
            worst = std::max(worst, std::fabs(alpha - exact));
        }
    }
    return worst;
}

struct BandCase {
    const char* name;
    int style; // 0 centred, 1 inside, 2 outside
    OutlineBandSide side;
};

const BandCase kBands[] = {
    {"centred", 0, OutlineBandSide::Centred},
    {"inside", 1, OutlineBandSide::Inside},
    {"outside", 2, OutlineBandSide::Outside},
};

// A record whose outline is drawn alone, as an opaque round-join band of width 6.
double worstErrorOfBand(std::unique_ptr<GlyphImageView> record, const BandCase& band)
{
    SettingsDictionary style = plainFill();
    style.setBoolValue(false, QStringLiteral("fill"));
    style.setBoolValue(true, QStringLiteral("outline"));
    style.setIntValue(band.style, QStringLiteral("outlineStyle"));
    style.setIntValue(1, QStringLiteral("outlineJoinStyle"));
    style.setFloatValue(6, QStringLiteral("outlineWidth"));
    setColor(style, "outlineColor", Color{0, 0, 1, 1});
    record->generateGlyphImageWithAttributes(style);
    record->updateGlyphImage();
    return worstCoverageError(record->render.image, record->render.currentGlyphPath, 6, band.side);
}

TEST(RoundJoinOutline, TrueTypeCurvesMatchTheExactBandAt200Points)
{
    const QList<Font> fonts = FontService::fontsFromFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 200);
    ASSERT_FALSE(fonts.isEmpty());
    // The styles and the curves the bulges showed on: the extremes of "O", the bends and the cut
    // ends of "S".
    const std::pair<char16_t, const BandCase*> cases[] = {
        {u'O', &kBands[0]}, {u'O', &kBands[2]}, {u'S', &kBands[1]}, {u'S', &kBands[2]}};
    for (const auto& [c, bandCase] : cases) {
        {
            const BandCase& band = *bandCase;
            SCOPED_TRACE(std::string(1, char(c)) + " " + band.name);
            auto record = std::make_unique<GlyphImageView>(fonts.first().glyphIndexForCharacter(c), quint16(c),
                                                           QString(QChar(c)), fonts.first());
            record->updateGlyphInfo();
            EXPECT_LE(worstErrorOfBand(std::move(record), band), 0.05);
        }
    }
}

// Cubic segments as CFF fonts draw them: a ring of four quarter arcs, and a lens of two unequal
// arcs meeting at sharp corners.
TEST(RoundJoinOutline, CubicCurvesMatchTheExactBand)
{
    constexpr double k = 0.5522847498; // a quarter circle's control distance over its radius
    BezierPath ring;
    ring.moveTo({0, 0});
    const double r = 30, cx = 35, cy = 35;
    ring.moveTo({cx + r, cy});
    ring.curveTo({cx, cy + r}, {cx + r, cy + k * r}, {cx + k * r, cy + r});
    ring.curveTo({cx - r, cy}, {cx - k * r, cy + r}, {cx - r, cy + k * r});
    ring.curveTo({cx, cy - r}, {cx - r, cy - k * r}, {cx - k * r, cy - r});
    ring.curveTo({cx + r, cy}, {cx + k * r, cy - r}, {cx + r, cy - k * r});
    ring.closePath();
    BezierPath lens;
    lens.moveTo({0, 0});
    lens.moveTo({8, 30});
    lens.curveTo({68, 30}, {23, 71}, {53, 64});
    lens.curveTo({8, 30}, {45, -4}, {30, 0});
    lens.closePath();
    for (const BezierPath* outline : {&ring, &lens}) {
        for (const BandCase& band : kBands) {
            SCOPED_TRACE(std::string(outline == &ring ? "ring " : "lens ") + band.name);
            auto record = std::make_unique<GlyphImageView>(quint16(1), quint16('a'), QStringLiteral("a"), Font());
            record->setGlyphOutline(*outline, outline->bounds(), 0);
            EXPECT_LE(worstErrorOfBand(std::move(record), band), 0.05);
        }
    }
}

} // namespace
} // namespace lk
