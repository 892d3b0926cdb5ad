#include "generator/AtlasPacking.h"

#include <cmath>

namespace lk {

namespace {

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

std::optional<AtlasSizeSearchResult> searchAtlasSize(const std::vector<Size>& sizes, double spacing,
                                                     bool powerOfTwoSides)
{
    if (sizes.empty())
        return std::nullopt;
    const double s = spacing;
    double W = s > 1 ? s : 1;
    double H = W;
    bool widthsTurn = true;
    for (;;) {
        const std::optional<Size> misfit = firstMisfit(sizes, W, H, s);
        if (!misfit)
            return AtlasSizeSearchResult{Size{W, H}, true};
        if (widthsTurn)
            W = powerOfTwoSides ? W * 2 : std::trunc(W + misfit->width + s);
        else
            H = powerOfTwoSides ? H * 2 : std::trunc(H + misfit->height + s);
        if (W > kAtlasSizeLimit || H > kAtlasSizeLimit)
            return AtlasSizeSearchResult{Size{std::min(W, kAtlasSizeLimit), std::min(H, kAtlasSizeLimit)}, false};
        widthsTurn = !widthsTurn;
    }
}

AtlasRowLayout layoutAtlasRows(const std::vector<Size>& sizes, Size atlasSize, double spacing)
{
    AtlasRowLayout layout;
    if (sizes.empty())
        return layout;
    layout.frames.reserve(sizes.size());
    const double s = spacing;
    const double W = atlasSize.width;
    double x = s;
    double y = (atlasSize.height - s) - sizes.front().height;
    // A row is as tall as the whole pixels of its first glyph; glyphs come tallest first, so
    // no later glyph of the row is taller and all of them share the row's top edge.
    double rowHeight = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Size glyph = sizes[i];
        const double wholeHeight = std::trunc(glyph.height);
        if (rowHeight == 0)
            rowHeight = wholeHeight;
        if (i > 0 && x + glyph.width + s > W) {
            x = s;
            y = y - (glyph.height + s);
            rowHeight = wholeHeight;
        }
        layout.frames.push_back(Rect(x, y + (rowHeight - glyph.height), glyph.width, glyph.height));
        // Only room below the atlas is out of bounds; a glyph wider than the atlas still
        // starts its row at the left margin.
        if (y < 0)
            layout.allGlyphsInBounds = false;
        x = x + glyph.width + s;
    }
    return layout;
}

} // namespace lk
