// The export record: what every control-file writer reads, computed once from
// the laid-out glyph records and the generator's settings.

#include "export/ExportRecord.h"
#include "generator/GlyphGenerator.h"
#include "generator/GlyphOrder.h"
#include "platform/Files.h"
#include "platform/FontService.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace lk {

namespace {

// Traits come from the installed font of that name; a font opened from a file that was never
// registered is not found by name and answers for itself.
unsigned currentFontTraits(const Font& font)
{
    const Font named = FontService::fontWithPostScriptName(font.postScriptName(), font.pointSize());
    return named.isNull() ? font.symbolicTraits() : named.symbolicTraits();
}

struct ExportKerning {
    int pairs = 0;
    std::map<quint32, ExportKerningEntry> entries;
};

// The kerning pairs are defined over every ordered pair (A, B) of exported glyph records in character
// order, A = B included: the amount under the key of their two glyph indices, truncated, counts when
// it is not 0 and is stored under that key. A pair naming a glyph the file does not list would make
// readers fail (Phaser throws) or kern against nothing. Characters that share a glyph share its
// keys: the counter counts each pair of records, and the entry of a key is the one stored last, that
// of the last record of each glyph. Walking the table's entries for the glyphs in the set gives the
// same result at a cost that follows the table instead of the square of the set.
ExportKerning exportKerningPairs(const std::vector<GlyphImageView*>& exported, const KerningTable& table)
{
    struct RecordsOfGlyph {
        qint64 count = 0;
        quint16 lastCharID = 0;
    };
    quint16 highestGlyph = 0;
    for (const GlyphImageView* g : exported)
        highestGlyph = std::max(highestGlyph, g->source.glyph);
    std::vector<RecordsOfGlyph> byGlyph(size_t(highestGlyph) + 1);
    for (const GlyphImageView* g : exported) {
        RecordsOfGlyph& records = byGlyph[g->source.glyph];
        ++records.count;
        records.lastCharID = g->source.charID;
    }

    qint64 pairs = 0;
    ExportKerning kerning;
    for (size_t left = 0; left < byGlyph.size(); ++left) {
        const RecordsOfGlyph& lefts = byGlyph[left];
        if (lefts.count == 0)
            continue;
        // The table is ordered by key, so one glyph's entries as the left of a pair lie together.
        for (auto it = table.lower_bound(kerningKey(quint16(left), 0));
             it != table.end() && kerningKeyLeft(it->first) == left; ++it) {
            const quint16 right = kerningKeyRight(it->first);
            if (right > highestGlyph || byGlyph[right].count == 0)
                continue;
            const int amount = truncateToInt32(it->second);
            if (amount == 0)
                continue;
            const RecordsOfGlyph& rights = byGlyph[right];
            pairs += lefts.count * rights.count;
            kerning.entries.emplace_hint(kerning.entries.end(), it->first,
                                         ExportKerningEntry{lefts.lastCharID, rights.lastCharID, amount});
        }
    }
    // Sets with many repeats of one character could count beyond what the control files hold.
    kerning.pairs = int(std::min<qint64>(pairs, std::numeric_limits<int>::max()));
    return kerning;
}

} // namespace

ExportGlyphEntry GlyphGenerator::exportGlyphEntry(const GlyphImageView& g, double lineHeight) const
{
    // Fixed-width glyphs all advance by the widest glyph plus the extra width.
    const double cellWidth = double(maxGlyphWidth) + glyphFixedWidth;
    const bool space = isSpaceCharacterCode(g.source.charID);
    const float yoff = calculateyOffsetForGlyphImage(g, float(lineHeight));
    double xoff = g.box.xOffset;
    if (space && xoff < 0)
        xoff = 0;

    // A glyph the font gave no advance (glyph 0) advances by the font's own advance for its index.
    const double xAdvance = g.box.xAdvance == 0 ? g.source.currentFont.glyphAdvance(g.source.glyph) : g.box.xAdvance;

    const float dA = float(g.adjustments.xAdvanceDelta);
    const float dX = float(g.adjustments.xOffsetDelta);
    const float dY = float(g.adjustments.yOffsetDelta);

    float adv = float(xAdvance + double(dA) + double(fontXAdvanceDelta));
    // The glyph images carry the outline and the padding; the advance makes room for them
    // only when the project asks for it. An inside outline needs no room.
    if (renderAttributes.outline && outlineAdjustsMetrics) {
        if (renderAttributes.outlineStyle == 0)
            adv = float(adv + renderAttributes.outlineWidth * 0.5);
        else if (renderAttributes.outlineStyle == 2)
            adv = float(adv + renderAttributes.outlineWidth * 2.0);
    }
    if (adjustPaddingMetrics)
        adv = float(adv + 2.0 * renderAttributes.glyphPadding);

    ExportGlyphEntry entry;
    entry.charId = g.source.charID;
    entry.x = g.placement.frame.x();
    // Frames measure from the atlas's bottom; control files measure from its top.
    entry.y = textureAtlasSize.height - g.placement.frame.y() - g.placement.frame.height();
    // Manual pictures keep their own pixel size; they are exported at the generation scale.
    const double pictureScale = g.adjustments.manualImage ? double(scale) : 1.0;
    entry.width = g.box.width * pictureScale;
    entry.height = g.box.height * pictureScale;
    if (fixedWidthGlyphs) {
        entry.xoffset = (cellWidth - g.box.width) * 0.5 + dX + fontXOffsetDelta;
        entry.xadvance = g.adjustments.manualImage ? float(cellWidth * scale) : float(adv + cellWidth);
    } else {
        entry.xoffset = xoff + fontXOffsetDelta + dX;
        entry.xadvance = g.adjustments.manualImage ? float(adv * scale) : adv;
    }
    entry.yoffset = std::ceil(float(double(yoff) + fontYOffsetDelta + dY));
    entry.page = 0;
    entry.chnl = 0;
    entry.letter = space ? QStringLiteral("space") : g.source.character;
    return entry;
}

ExportRecord GlyphGenerator::buildExportRecord(const QString& basePath, const std::optional<QString>& controlFileName)
{
    const double lineHeight = getLineHeightForFont();
    const std::vector<GlyphImageView*> sorted = glyphsByCharacterCode(glyphArray);

    ExportRecord record;
    const unsigned traits = currentFontTraits(currentFont);
    record.isItalic = (traits & 1u) != 0;
    record.isBold = (traits & 2u) != 0;
    record.fontFamilyName = currentFont.familyName();
    record.fontPointSize = currentFont.pointSize();
    record.glyphPadding = int(renderAttributes.glyphPadding);
    record.textureAtlasSpacing = textureAtlasSpacing;
    record.lineHeight = lineHeight;
    record.base = base();
    const Size atlasPixels = atlasBitmapSize();
    record.scaleW = atlasPixels.width;
    record.scaleH = atlasPixels.height;
    record.imageFileName = lastPathComponent(basePath) + QStringLiteral(".png");
    record.controlFileName = controlFileName;
    record.originalFileName = basePath;

    std::vector<GlyphImageView*> exported;
    for (GlyphImageView* g : sorted) {
        if (!isExported(*g))
            continue;
        exported.push_back(g);

        // A glyph the font gave no advance (glyph 0) takes the font's own advance for its index,
        // and keeps it for later exports from this generator.
        if (g->box.xAdvance == 0)
            g->box.xAdvance = g->source.currentFont.glyphAdvance(g->source.glyph);
        ExportGlyphEntry entry = exportGlyphEntry(*g, lineHeight);
        record.exportGlyphs.push_back(entry);
    }
    record.count = int(record.exportGlyphs.size());

    // Fixed-width glyphs have no pairs to kern.
    if (exportKerningInfo && !fixedWidthGlyphs) {
        ExportKerning kerning = kerningTable ? exportKerningPairs(exported, *kerningTable) : ExportKerning{};
        record.kerningPairs = kerning.pairs;
        record.kerning = std::move(kerning.entries);
    }
    return record;
}

} // namespace lk
