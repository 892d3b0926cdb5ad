// Packing the glyph records into the texture atlas: rows filled tallest first,
// and the search for an atlas size that holds them all.

#include "generator/GlyphGenerator.h"
#include "generator/StandardOutput.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace lk {

namespace {

// No atlas side grows beyond this, whatever the glyphs need.
constexpr double kAtlasSizeLimit = 8192;

// A manual picture keeps the size of the picture in its frame; it is packed at the generation
// scale. The scale is above zero, so no size here is negative and the sides never shrink.
Size packedSize(const GlyphImageView& record, float scale, bool roundManualSides)
{
    Size size = record.frame.size;
    if (record.manualImage) {
        size.width *= scale;
        size.height *= scale;
        if (roundManualSides) {
            size.width = roundHalfAwayFromZeroF(size.width);
            size.height = roundHalfAwayFromZeroF(size.height);
        }
    }
    return size;
}

void sortTallestFirst(std::vector<std::unique_ptr<GlyphImageView>>& records)
{
    // Stable, so glyphs of equal size keep their order from the glyph set.
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        if (a->height != b->height)
            return a->height > b->height;
        return a->width > b->width;
    });
}

// One trial of the search: the glyph that does not fit, or nothing when all fit. The margins are
// stricter than the layout's (2s on the right, 2s below), so an accepted size lays out cleanly.
std::optional<Size> firstMisfit(const std::vector<Size>& sizes, double W, double H, double s)
{
    double y = (H - s) - sizes.front().height;
    double x = s;
    for (const Size& glyph : sizes) {
        if (x + glyph.width + s > W - s) {
            x = s;
            y = y - (glyph.height + s);
        }
        if (y - s < s)
            return glyph;
        x = x + glyph.width + s;
    }
    return std::nullopt;
}

} // namespace

void GlyphGenerator::setTextureAtlasSizeToFit()
{
    if (glyphArray.empty())
        return;
    sortTallestFirst(glyphArray);

    std::vector<Size> sizes;
    sizes.reserve(glyphArray.size());
    for (const auto& record : glyphArray)
        sizes.push_back(packedSize(*record, scale, true));

    const double s = textureAtlasSpacing;
    double W = s > 1 ? s : 1;
    double H = W;
    allGlyphsInBounds = true;
    bool widthsTurn = true;
    for (;;) {
        const std::optional<Size> misfit = firstMisfit(sizes, W, H, s);
        if (!misfit) {
            textureAtlasSize = Size{W, H};
            return;
        }
        if (widthsTurn)
            W = npotTexture ? W * 2 : std::trunc(W + misfit->width + s);
        else
            H = npotTexture ? H * 2 : std::trunc(H + misfit->height + s);
        if (W > kAtlasSizeLimit || H > kAtlasSizeLimit) {
            textureAtlasSize = Size{std::min(W, kAtlasSizeLimit), std::min(H, kAtlasSizeLimit)};
            allGlyphsInBounds = false;
            return;
        }
        widthsTurn = !widthsTurn;
    }
}

void GlyphGenerator::layoutTextureAtlas()
{
    allGlyphsInBounds = true;
    if (autoSizeTextureAtlas)
        setTextureAtlasSizeToFit();
    // Read after the search, so the layout always fills the atlas the search chose.
    const double W = textureAtlasSize.width;
    const double H = textureAtlasSize.height;
    sortTallestFirst(glyphArray);

    if (!glyphArray.empty()) {
        const double s = textureAtlasSpacing;
        double x = s;
        double y = (H - s) - packedSize(*glyphArray.front(), scale, false).height;
        // A row is as tall as the whole pixels of its first glyph; glyphs come tallest first, so
        // no later glyph of the row is taller and all of them share the row's top edge.
        double rowHeight = 0;
        for (size_t i = 0; i < glyphArray.size(); ++i) {
            const Size glyph = packedSize(*glyphArray[i], scale, false);
            const double wholeHeight = std::trunc(glyph.height);
            if (rowHeight == 0)
                rowHeight = wholeHeight;
            if (i > 0 && x + glyph.width + s > W) {
                x = s;
                y = y - (glyph.height + s);
                rowHeight = wholeHeight;
            }
            glyphArray[i]->frame = Rect(x, y + (rowHeight - glyph.height), glyph.width, glyph.height);
            // Only room below the atlas is out of bounds; a glyph wider than the atlas still
            // starts its row at the left margin.
            if (y < 0)
                allGlyphsInBounds = false;
            x = x + glyph.width + s;
        }
    }

    if (!allGlyphsInBounds) {
        printToStandardOutput(QStringLiteral("WARNING: Glyphs exceed texture atlas bounds\n"));
    }
}

} // namespace lk
