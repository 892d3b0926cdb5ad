#pragma once
// The row packing of the texture atlas and the search for an atlas size, on plain glyph sizes.
// The headless generator and the workspace's live glyph cache both place their records with
// these, so the atlas the window shows is the atlas the command line writes.

#include "platform/Geometry.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace lk {

// No atlas side grows beyond this, whatever the glyphs need.
inline constexpr double kAtlasSizeLimit = 8192;

struct AtlasSizeSearchResult {
    Size size;
    // False when the search stopped at the size limit.
    bool allGlyphsInBounds = true;
};

// The smallest size the growth rules reach that holds the glyphs in this order, starting at the
// spacing (at least 1) and growing width and height in turn: doubled for power-of-two sides,
// otherwise by the size of the glyph that did not fit. Nothing for no glyphs.
std::optional<AtlasSizeSearchResult> searchAtlasSize(const std::vector<Size>& sizes, double spacing,
                                                     bool powerOfTwoSides);

struct AtlasRowLayout {
    std::vector<Rect> frames; // one per size, in the same order
    bool allGlyphsInBounds = true;
};

// Places the glyphs in rows from the top-left corner, a margin of `spacing` around and between
// them. A row is as tall as the whole pixels of its first glyph and its glyphs share the row's
// top edge. Only a row reaching below the atlas is out of bounds.
AtlasRowLayout layoutAtlasRows(const std::vector<Size>& sizes, Size atlasSize, double spacing);

// Tallest first, then widest; stable, so glyphs of equal size keep their order from the glyph set.
template <typename RecordPointers>
void sortTallestFirst(RecordPointers& records)
{
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        if (a->box.height != b->box.height)
            return a->box.height > b->box.height;
        return a->box.width > b->box.width;
    });
}

} // namespace lk
