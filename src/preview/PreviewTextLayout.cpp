/*
 * Sets a text into a block of placed glyphs in one pass: a pen moves right by each glyph's
 * advance, and a line feed sends it back to 0 and one line down. Each measure is rounded as the
 * control file rounds it before it is added up, so positions stay whole pixels. The result shares
 * ownership of the glyph records it places.
 */
#include "preview/PreviewTextLayout.h"

#include "export/ExportRecord.h"
#include "export/NumberFormat.h"
#include "generator/GlyphGenerator.h"
#include "generator/GlyphOrder.h"
#include "platform/CodePoints.h"
#include "platform/Rounding.h"
#include "render/GlyphImageView.h"

#include <QHash>
#include <algorithm>

namespace lk {

namespace {

// A number as the text control file writes it ("%1.0f": nearest, halves to even), which is what
// every reader of the file gets.
int written(double value)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Three advances of 10.4
    // therefore add up to 30, not 31.
    return formatC("%1.0f", value).toInt();
}

} // namespace

PreviewTextLayout layoutPreviewText(const PreviewTextInput& input)
{
    PreviewTextLayout layout;
    // Without metrics the layout stays empty but still counts one line, of height 0.
    if (!input.metrics)
        return layout;
    const GlyphGenerator& metrics = *input.metrics;
    layout.lineHeight = written(asSinglePrecision(input.lineHeight));
    layout.base = written(asSinglePrecision(metrics.base()));

    // The pointers lead into input.records, which must not change while the map is used.
    QHash<char32_t, const std::shared_ptr<GlyphImageView>*> byCharacter;
    byCharacter.reserve(qsizetype(input.records.size()));
    for (const std::shared_ptr<GlyphImageView>& record : input.records) {
        // Only what the control file lists can be set.
        if (record && isExported(*record))
            byCharacter.insert(record->source.charID, &record);
    }

    const bool kerning = input.useKerning && input.kerning && !input.kerning->empty() && !metrics.fixedWidthGlyphs;
    const int cellWidth = metrics.maxGlyphWidth + metrics.glyphFixedWidth;
    int line = 0;
    int pen = 0;
    const GlyphImageView* previous = nullptr;
    const QStringView text = input.text;
    for (qsizetype i = 0; i < text.size();) {
        const CodePointAt character = codePointAt(text, i);
        i += character.units;
        if (character.code == '\n') {
            layout.width = std::max(layout.width, pen);
            ++line;
            pen = 0;
            previous = nullptr;
            continue;
        }
        const auto found = byCharacter.constFind(character.code);
        // Skipping leaves previous and the pen alone, so the glyphs on both sides of an unknown
        // character are still kerned as a pair.
        if (found == byCharacter.constEnd())
            continue;
        const std::shared_ptr<GlyphImageView>& glyph = **found;
        if (kerning && previous) {
            const auto pair = input.kerning->find(kerningKey(previous->source.glyph, glyph->source.glyph));
            if (pair != input.kerning->end())
                pen += truncateToInt32(pair->second);
        }
        const ExportGlyphEntry entry = metrics.exportGlyphEntry(*glyph, input.lineHeight);
        PreviewGlyphPlacement placed;
        placed.glyph = glyph;
        placed.line = line;
        placed.imageRect = QRect(pen + written(asSinglePrecision(entry.xoffset)),
                                 line * layout.lineHeight + written(double(entry.yoffset)),
                                 written(entry.width), written(entry.height));
        placed.cellRect = metrics.fixedWidthGlyphs
                              ? QRect(pen, placed.imageRect.top(), cellWidth, placed.imageRect.height())
                              : placed.imageRect;
        layout.glyphs.push_back(std::move(placed));
        pen += written(double(entry.xadvance));
        previous = glyph.get();
    }
    // The last line has no line feed to measure it. A text that ends in a line feed counts the
    // empty line after it: "A\n" gives two lines.
    layout.width = std::max(layout.width, pen);
    layout.lineCount = line + 1;
    return layout;
}

} // namespace lk
