#include "generator/GlyphGenerator.h"

#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

namespace lk {

namespace {

// Spaces draw nothing but still belong to the line.
bool isSpaceCharacter(quint16 unit)
{
    return unit == 0x0020 || unit == 0x00A0 || unit == 0x3000;
}

} // namespace

double GlyphGenerator::getLineHeightForFont() const
{
    Rect united;
    for (const std::unique_ptr<GlyphImageView>& record : glyphArray) {
        if (record->image.isNull() && !isSpaceCharacter(record->charID))
            continue;
        Rect bounds = record->clippedRect;
        // A user's picture keeps its own pixel size; at another generation size it is scaled.
        if (record->manualImage)
            bounds.size = Size{bounds.width() * scale, bounds.height() * scale};
        united = unionRect(united, bounds);
    }
    const double fontHeight = currentFont.ascender() + std::fabs(currentFont.descender());
    return std::max(united.height(), fontHeight);
}

double GlyphGenerator::base() const
{
    return currentFont.ascender() + currentFont.leading();
}

float GlyphGenerator::calculateyOffsetForGlyphImage(const GlyphImageView& record, float lineHeight) const
{
    const double height = record.manualImage ? record.height * scale : record.height;
    return float(lineHeight - height + currentFont.descender() + roundHalfAwayFromZeroF(record.metrics.origin.y));
}

} // namespace lk
