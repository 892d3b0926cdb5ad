// The export record: what every control-file writer reads, computed once from
// the laid-out glyph records and the generator's settings.

#include "export/ExportRecord.h"
#include "generator/GlyphGenerator.h"
#include "generator/GlyphOrder.h"
#include "generator/SettingLimits.h"
#include "generator/StandardOutput.h"
#include "platform/Files.h"
#include "platform/FontService.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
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

// The kerning entries: every ordered pair (A, B) of exported characters, A = B included, whose glyphs
// kern by a whole pixel or more (the amount truncated) is one entry. Characters that share a glyph
// share its amounts, each pair its own entry. Pairs with a character the file does not list would make
// readers fail (Phaser throws) or kern against nothing. Walking the table's entries for the glyphs in
// the set costs what the table holds rather than the square of the set, and gives the entries in the
// order of the glyph pairs, each glyph's characters in ascending order.
std::vector<ExportKerningEntry> exportKerningEntries(const std::vector<GlyphImageView*>& exported,
                                                     const KerningTable& table)
{
    quint16 highestGlyph = 0;
    for (const GlyphImageView* g : exported)
        highestGlyph = std::max(highestGlyph, g->source.glyph);
    // Each glyph's characters, ascending: the exported records come in character order.
    std::vector<std::vector<char32_t>> charactersOfGlyph(size_t(highestGlyph) + 1);
    for (const GlyphImageView* g : exported)
        charactersOfGlyph[g->source.glyph].push_back(g->source.charID);

    struct KernedGlyphs {
        quint16 left;
        quint16 right;
        int amount;
    };
    std::vector<KernedGlyphs> kerned;
    qint64 entries = 0;
    for (size_t left = 0; left < charactersOfGlyph.size(); ++left) {
        if (charactersOfGlyph[left].empty())
            continue;
        // The table is ordered by key, so one glyph's entries as the left of a pair lie together.
        for (auto it = table.lower_bound(kerningKey(quint16(left), 0));
             it != table.end() && kerningKeyLeft(it->first) == left; ++it) {
            const quint16 right = kerningKeyRight(it->first);
            const int amount = truncateToInt32(it->second);
            if (right > highestGlyph || charactersOfGlyph[right].empty() || amount == 0)
                continue;
            kerned.push_back({quint16(left), right, amount});
            entries += qint64(charactersOfGlyph[left].size()) * qint64(charactersOfGlyph[right].size());
        }
    }
    if (entries > settingLimits::kMaxKerningEntries) {
        const QString line = QStringLiteral("The kerning pairs of these characters number %1, more than the %2 one "
                                            "control file may hold; export without kerning\n")
                                 .arg(entries)
                                 .arg(settingLimits::kMaxKerningEntries);
        printToStandardOutput(line);
        throw GenerationRefusedError(line.trimmed().toStdString());
    }

    std::vector<ExportKerningEntry> result;
    result.reserve(size_t(entries));
    for (const KernedGlyphs& pair : kerned) {
        for (const char32_t first : charactersOfGlyph[pair.left])
            for (const char32_t second : charactersOfGlyph[pair.right])
                result.push_back(ExportKerningEntry{first, second, pair.amount});
    }
    return result;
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
    if (renderAttributes.distanceFieldType != DistanceFieldType::None)
        record.distanceField = ExportDistanceField{distanceFieldTypeName(renderAttributes.distanceFieldType),
                                                   renderAttributes.distanceFieldRange};

    // Fixed-width glyphs have no pairs to kern.
    if (exportKerningInfo && !fixedWidthGlyphs) {
        record.kerning = kerningTable ? exportKerningEntries(exported, *kerningTable) : std::vector<ExportKerningEntry>{};
    }
    return record;
}

} // namespace lk
