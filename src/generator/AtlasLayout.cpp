// Packing the generator's glyph records into the texture atlas (AtlasPacking.h holds the rules).

#include "generator/AtlasPacking.h"
#include "generator/GlyphGenerator.h"
#include "generator/StandardOutput.h"
#include "platform/Rounding.h"

namespace lk {

namespace {

// A manual picture keeps the size of the picture in its frame; it is packed at the generation
// scale. The scale is above zero, so no size here is negative and the sides never shrink.
Size packedSize(const GlyphImageView& record, float scale, bool roundManualSides)
{
    Size size = record.placement.frame.size;
    if (record.adjustments.manualImage) {
        size.width *= scale;
        size.height *= scale;
        if (roundManualSides) {
            size.width = roundHalfAwayFromZeroF(size.width);
            size.height = roundHalfAwayFromZeroF(size.height);
        }
    }
    return size;
}

std::vector<Size> packedSizes(const std::vector<std::unique_ptr<GlyphImageView>>& records, float scale,
                              bool roundManualSides)
{
    std::vector<Size> sizes;
    sizes.reserve(records.size());
    for (const auto& record : records)
        sizes.push_back(packedSize(*record, scale, roundManualSides));
    return sizes;
}

} // namespace

void GlyphGenerator::setTextureAtlasSizeToFit()
{
    if (glyphArray.empty())
        return;
    sortTallestFirst(glyphArray);
    const std::optional<AtlasSizeSearchResult> found =
        searchAtlasSize(packedSizes(glyphArray, scale, true), textureAtlasSpacing, npotTexture);
    textureAtlasSize = found->size;
    allGlyphsInBounds = found->allGlyphsInBounds;
}

void GlyphGenerator::layoutTextureAtlas()
{
    allGlyphsInBounds = true;
    if (autoSizeTextureAtlas)
        setTextureAtlasSizeToFit();
    sortTallestFirst(glyphArray);
    // Read after the search, so the layout always fills the atlas the search chose.
    const AtlasRowLayout layout = layoutAtlasRows(packedSizes(glyphArray, scale, false), textureAtlasSize,
                                                  textureAtlasSpacing);
    for (size_t i = 0; i < glyphArray.size(); ++i)
        glyphArray[i]->placement.frame = layout.frames[i];
    if (!layout.allGlyphsInBounds)
        allGlyphsInBounds = false;

    if (!allGlyphsInBounds) {
        printToStandardOutput(QStringLiteral("WARNING: Glyphs exceed texture atlas bounds\n"));
    }
}

} // namespace lk
