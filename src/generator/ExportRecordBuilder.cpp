// The export record: what every control-file writer reads, computed once from
// the laid-out glyph records and the generator's settings.

#include "export/ExportRecord.h"
#include "generator/GlyphGenerator.h"
#include "generator/GlyphOrder.h"
#include "platform/Files.h"
#include "platform/FontService.h"
#include "platform/Rounding.h"

#include <cmath>

namespace lk {

namespace {

// Traits come from the installed font of that name; a font opened from a file that was never
// registered is not found by name and answers for itself.
unsigned currentFontTraits(const Font& font)
{
    const Font named = FontService::fontWithPostScriptName(font.postScriptName(), font.pointSize());
    return named.isNull() ? font.symbolicTraits() : named.symbolicTraits();
}

} // namespace

ExportRecord GlyphGenerator::buildExportRecord(const QString& basePath, const std::optional<QString>& controlFileName)
{
    // Fixed-width glyphs all advance by the widest glyph plus the extra width.
    const double cellWidth = double(maxGlyphWidth) + glyphFixedWidth;
    const double lineHeight = getLineHeightForFont();
    const std::vector<GlyphImageView*> sorted = glyphsByCharacterCode(glyphArray);

    ExportRecord record;
    const unsigned traits = currentFontTraits(currentFont);
    record.isItalic = (traits & 1u) != 0;
    record.isBold = (traits & 2u) != 0;
    record.fontFamilyName = currentFont.familyName();
    record.fontPointSize = currentFont.pointSize();
    record.glyphPadding = glyphPadding;
    record.textureAtlasSpacing = textureAtlasSpacing;
    record.lineHeight = lineHeight;
    record.base = base();
    record.scaleW = textureAtlasSize.width;
    record.scaleH = textureAtlasSize.height;
    record.imageFileName = lastPathComponent(basePath) + QStringLiteral(".png");
    record.controlFileName = controlFileName;
    record.originalFileName = basePath;

    for (GlyphImageView* g : sorted) {
        const bool space = isSpaceCharacterCode(g->charID);
        if (g->image.isNull() && !space)
            continue;

        const float yoff = calculateyOffsetForGlyphImage(*g, float(lineHeight));
        double xoff = g->xOffset;
        if (space && xoff < 0)
            xoff = 0;

        // A glyph the font gave no advance (glyph 0) takes the font's own advance for its index,
        // and keeps it for later exports from this generator.
        if (g->xAdvance == 0)
            g->xAdvance = g->currentFont.glyphAdvance(g->glyph);

        const float dA = float(g->xAdvanceDelta);
        const float dX = float(g->xOffsetDelta);
        const float dY = float(g->yOffsetDelta);

        float adv = float(g->xAdvance + double(dA) + double(fontXAdvanceDelta));
        // The glyph images carry the outline and the padding; the advance makes room for them
        // only when the project asks for it. An inside outline needs no room.
        if (outline && outlineAdjustsMetrics) {
            if (outlineStyle == 0)
                adv = float(adv + outlineWidth * 0.5);
            else if (outlineStyle == 2)
                adv = float(adv + outlineWidth * 2.0);
        }
        if (adjustPaddingMetrics)
            adv = float(adv + 2.0 * glyphPadding);

        ExportGlyphEntry entry;
        entry.charId = g->charID;
        entry.x = g->frame.x();
        // Frames measure from the atlas's bottom; control files measure from its top.
        entry.y = textureAtlasSize.height - g->frame.y() - g->frame.height();
        // Manual pictures keep their own pixel size; they are exported at the generation scale.
        const double pictureScale = g->manualImage ? double(scale) : 1.0;
        entry.width = g->width * pictureScale;
        entry.height = g->height * pictureScale;
        if (fixedWidthGlyphs) {
            entry.xoffset = (cellWidth - g->width) * 0.5 + dX + fontXOffsetDelta;
            entry.xadvance = g->manualImage ? float(cellWidth * scale) : float(adv + cellWidth);
        } else {
            entry.xoffset = xoff + fontXOffsetDelta + dX;
            entry.xadvance = g->manualImage ? float(adv * scale) : adv;
        }
        entry.yoffset = std::ceil(float(double(yoff) + fontYOffsetDelta + dY));
        entry.page = 0;
        entry.chnl = 0;
        entry.letter = space ? QStringLiteral("space") : g->character;
        record.exportGlyphs.push_back(entry);
    }
    record.count = int(record.exportGlyphs.size());

    // Fixed-width glyphs have no pairs to kern. Every ordered pair of glyphs is looked up, exported
    // or not; characters that share a glyph share its keys, so the later character's entry stays
    // while the counter counts each look-up.
    if (exportKerningInfo && !fixedWidthGlyphs) {
        std::map<quint32, ExportKerningEntry> kerning;
        int pairs = 0;
        if (kerningTable) {
            for (const GlyphImageView* a : sorted) {
                for (const GlyphImageView* b : sorted) {
                    const KerningKey key = kerningKey(a->glyph, b->glyph);
                    const auto found = kerningTable->find(key);
                    const int amount = found == kerningTable->end() ? 0 : truncateToInt32(found->second);
                    if (amount == 0)
                        continue;
                    kerning[key] = ExportKerningEntry{a->charID, b->charID, amount};
                    ++pairs;
                }
            }
        }
        record.kerningPairs = pairs;
        record.kerning = std::move(kerning);
    }
    return record;
}

} // namespace lk
