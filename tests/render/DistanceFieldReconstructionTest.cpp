// Distance fields drawn back as a GPU shader draws them, at 1x, 4x and 8x, against the exact
// outline: the share of the ink that comes out wrong, over the printable ASCII glyphs of DejaVu
// Sans and DejaVu Serif at 32 px with a range of 4. The limits are the figures of the best public
// generator's atlases of DejaVu Sans measured the same way (docs/distance-fields.md).

#include "FieldReconstruction.h"

#include "platform/FontService.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <map>

namespace lk {
namespace {

using test::compareCoverage;
using test::drawnFromField;
using test::exactCoverage;
using test::ReconstructionCount;
using test::scaledPath;

constexpr int kRange = 4;
constexpr int kMargin = 3; // texels around the outline's bounds, more than half the range

struct GlyphField {
    char16_t character;
    BezierPath outline; // in the field's pixels
    int width;
    int height;
};

std::vector<GlyphField> printableAsciiFields(const QString& file, const QString& characters)
{
    const QList<Font> fonts = FontService::fontsFromFile(file, 32);
    std::vector<GlyphField> glyphs;
    if (fonts.isEmpty())
        return glyphs;
    const Font& font = fonts.first();
    for (QChar c : characters) {
        const quint16 glyph = font.glyphIndexForCharacter(c.unicode());
        const Rect box = font.glyphBoundingRect(glyph);
        const BezierPath outline =
            font.glyphOutline(glyph).translated(kMargin - std::floor(box.x()), kMargin - std::floor(box.y()));
        glyphs.push_back({c.unicode(), outline, int(std::ceil(box.width())) + 2 * kMargin + 1,
                          int(std::ceil(box.height())) + 2 * kMargin + 1});
    }
    return glyphs;
}

QString printableAscii()
{
    QString s;
    for (char16_t c = 0x21; c <= 0x7e; ++c)
        s += QChar(c);
    return s;
}

// Wrong pixels per type and scale over the glyphs.
std::map<std::pair<DistanceFieldType, int>, ReconstructionCount> measure(const std::vector<GlyphField>& glyphs,
                                                                         const std::vector<DistanceFieldType>& types)
{
    std::map<std::pair<DistanceFieldType, int>, ReconstructionCount> counts;
    for (const GlyphField& g : glyphs) {
        std::map<DistanceFieldType, QImage> fields;
        for (DistanceFieldType type : types)
            fields[type] = renderDistanceField(g.outline, type, kRange, g.width, g.height);
        for (int s : {1, 4, 8}) {
            const test::Coverage exact = exactCoverage(scaledPath(g.outline, s), g.width * s, g.height * s);
            for (DistanceFieldType type : types) {
                const ReconstructionCount c = compareCoverage(drawnFromField(fields[type], type, kRange, s), exact);
                ReconstructionCount& total = counts[{type, s}];
                total.wrong += c.wrong;
                total.ink += c.ink;
            }
        }
    }
    return counts;
}

TEST(DistanceFieldReconstruction, EveryTypeDrawsAtLeastAsWellAsTheBestPublicAtlases)
{
    const std::vector<DistanceFieldType> types{DistanceFieldType::Sdf, DistanceFieldType::Psdf,
                                               DistanceFieldType::Msdf, DistanceFieldType::Mtsdf};
    // Percent of the ink wrong at 1x, 4x and 8x in the reference atlases of DejaVu Sans.
    const std::map<DistanceFieldType, std::array<double, 3>> reference{
        {DistanceFieldType::Sdf, {0.0, 0.85, 1.14}},
        {DistanceFieldType::Psdf, {0.0, 0.82, 1.11}},
        {DistanceFieldType::Msdf, {0.0, 0.016, 0.029}},
        {DistanceFieldType::Mtsdf, {0.0, 0.016, 0.029}},
    };
    const int scales[3] = {1, 4, 8};
    const auto percentWrong = [](const ReconstructionCount& c) { return 100.0 * double(c.wrong) / double(c.ink); };
    for (const char* name : {"DejaVuSans", "DejaVuSerif"}) {
        SCOPED_TRACE(name);
        const std::vector<GlyphField> glyphs = printableAsciiFields(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/%1.ttf").arg(QLatin1String(name)), printableAscii());
        ASSERT_EQ(glyphs.size(), 94u);
        const auto counts = measure(glyphs, types);
        for (DistanceFieldType type : types) {
            for (int k = 0; k < 3; ++k) {
                SCOPED_TRACE(distanceFieldTypeName(type).toStdString() + " at " + std::to_string(scales[k]) + "x");
                const ReconstructionCount c = counts.at({type, scales[k]});
                std::printf("%s %s %dx: %.3f %% (%ld of %ld)\n", name, qPrintable(distanceFieldTypeName(type)),
                            scales[k], percentWrong(c), c.wrong, c.ink);
                if (QLatin1String(name) == QLatin1String("DejaVuSans")) {
                    EXPECT_LE(percentWrong(c), reference.at(type)[size_t(k)]);
                } else if (type == DistanceFieldType::Msdf || type == DistanceFieldType::Mtsdf) {
                    // The reference has no serif face; its hairlines and serifs cost every type more,
                    // and the multi-channel fields must still keep most of what one channel loses.
                    EXPECT_LE(c.wrong * 10, counts.at({DistanceFieldType::Sdf, scales[k]}).wrong);
                }
            }
        }
    }
}

} // namespace
} // namespace lk
