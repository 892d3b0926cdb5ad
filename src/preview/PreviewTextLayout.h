#pragma once
// Where the preview puts each glyph of its sample text: the way a game sets text from the
// exported font. Every glyph's numbers are those the text control file writes for it (offsets
// from the pen and the line top, the advance, the line height, kerning amounts truncated to
// whole pixels), so the preview shows what the engine will draw. Coordinates are y-down from
// the block's top-left corner, as engines count them; the view centres and turns the block.

#include "generator/KerningTable.h"

#include <QRect>
#include <QString>
#include <memory>
#include <vector>

namespace lk {

class GlyphGenerator;
class GlyphImageView;

struct PreviewGlyphPlacement {
    std::shared_ptr<GlyphImageView> glyph;
    QRect imageRect; // the glyph's bitmap
    QRect cellRect;  // the cell of fixed-width glyphs; the bitmap's rectangle otherwise
    int line = 0;
};

struct PreviewTextLayout {
    std::vector<PreviewGlyphPlacement> glyphs; // in drawing order
    int width = 0;      // the widest line's advance
    int lineHeight = 0; // the distance from one line top to the next
    int base = 0;       // the baseline below a line's top
    int lineCount = 1;
    int height() const { return lineHeight * lineCount; }
};

struct PreviewTextInput {
    QString text;
    // The records to set from, in atlas order; a later record of a character wins, as a later
    // entry of a control file does for its reader.
    std::vector<std::shared_ptr<GlyphImageView>> records;
    // Amounts in points; nothing or an empty table kerns nothing.
    const KerningTable* kerning = nullptr;
    bool useKerning = true;
    // The project's metric settings at its own size, with maxGlyphWidth of the records.
    const GlyphGenerator* metrics = nullptr;
    // The line pitch as the control file states it, before it is written.
    double lineHeight = 0;
};

// Lines break at line feeds; a character without a glyph in the font's file (not rendered, not a
// space) is skipped, as the engine knows nothing of it. Kerning applies between neighbours of one
// line. One pass over the text with one character-to-record map, so long texts stay cheap.
PreviewTextLayout layoutPreviewText(const PreviewTextInput& input);

} // namespace lk
