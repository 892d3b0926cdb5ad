/*
 * Derives a line's vertical metrics from rendered glyph records and the current font. The line
 * height is the larger of the glyphs' united extent and the font's own height, and a glyph's
 * offset is then measured against whatever line height the caller passes in. User pictures are
 * multiplied by the generation scale in both places, so the two results agree.
 */
#include "generator/GlyphGenerator.h"

#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

namespace lk {

namespace {

// Spaces draw nothing but still belong to the line.
bool isSpaceCharacter(char32_t code)
{
    return code == 0x0020 || code == 0x00A0 || code == 0x3000;
}

} // namespace

double lineHeightOfRecords(const std::vector<const GlyphImageView*>& records, const Font& font, double pictureScale)
{
    Rect united;
    for (const GlyphImageView* record : records) {
        if (record->render.image.isNull() && !isSpaceCharacter(record->source.charID))
            continue;
        Rect bounds = record->render.clippedRect;
        if (record->adjustments.manualImage)
            bounds.size = Size{bounds.width() * pictureScale, bounds.height() * pictureScale};
        united = unionRect(united, bounds);
    }
    const double fontHeight = font.ascender() + std::fabs(font.descender());
    // The font sets a floor: with ascender 24 and descender -8, glyphs spanning 20 still give 32,
    // while glyphs spanning 40 give 40.
    return std::max(united.height(), fontHeight);
}

double GlyphGenerator::getLineHeightForFont() const
{
    std::vector<const GlyphImageView*> records;
    records.reserve(glyphArray.size());
    for (const std::unique_ptr<GlyphImageView>& record : glyphArray)
        records.push_back(record.get());
    // A user's picture keeps its own pixel size; at another generation size it is scaled.
    return lineHeightOfRecords(records, currentFont, scale);
}

double GlyphGenerator::base() const
{
    return currentFont.ascender() + currentFont.leading();
}

float GlyphGenerator::calculateyOffsetForGlyphImage(const GlyphImageView& record, float lineHeight) const
{
    const double height = record.adjustments.manualImage ? record.box.height * scale : record.box.height;
    // The descender is added with its sign, so a negative one reduces the offset: 40 - 20 - 8 + 3
    // = 15.
    return float(lineHeight - height + currentFont.descender() + roundHalfAwayFromZeroF(record.box.metrics.origin.y));
}

} // namespace lk
