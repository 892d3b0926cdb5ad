#pragma once
// The order in which the export walks the glyph records (by character code), and which of
// them it lists.

#include "render/GlyphImageView.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace lk {

// A sorted view of the records; the glyph array itself keeps the layout's order.
inline std::vector<GlyphImageView*> glyphsByCharacterCode(const std::vector<std::unique_ptr<GlyphImageView>>& records)
{
    std::vector<GlyphImageView*> sorted;
    sorted.reserve(records.size());
    for (const auto& record : records)
        sorted.push_back(record.get());
    std::stable_sort(sorted.begin(), sorted.end(), [](const GlyphImageView* a, const GlyphImageView* b) {
        return a->source.charID < b->source.charID;
    });
    return sorted;
}

// The three space characters are exported even without an image.
inline bool isSpaceCharacterCode(char32_t charID)
{
    return charID == 0x20 || charID == 0xA0 || charID == 0x3000;
}

// Whether the control file lists the record: it has an image, or it is one of the spaces.
inline bool isExported(const GlyphImageView& record)
{
    return !record.render.image.isNull() || isSpaceCharacterCode(record.source.charID);
}

} // namespace lk
