#pragma once
// A font catalogue entry: one font family as the font list and the character grid see it.
// (The value that travels in included glyph records is the lighter QMFont: qmFont().)
//
// Making an entry costs nothing but its names: a catalogue holds every installed family, so the
// family's fonts, line heights and kerning flag are read when first asked for (a row comes into
// view, the entry is chosen), and its unicode blocks when the character grid first needs them.

#include "fonts/FontCatalogueSource.h"
#include "fonts/QMUnicodeBlock.h"
#include "fonts/QMUnicodeGlyphBlock.h"
#include "project/QMFont.h"
#include "project/QMIncludedGlyph.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lk {

class FontCatalogueEntry {
public:
    static constexpr double kDisplayPointSize = 20;
    static constexpr double kTablePointSize = 26;

    FontCatalogueEntry(const QString& family, QList<FontMember> members, QMUnicodeBlockList blockDefinitions,
                std::shared_ptr<const FontCatalogueSource> source);

    QString name;   // the entry's identity: the family name
    QString family; // the same; lists sort by it
    QList<FontMember> availableFontMembers;
    bool hasFeatures = false;
    QMUnicodeBlockList blockDefinitions;

    QMFont qmFont() const { return QMFont::fontWithFamily(family); }
    // The style name of every face, in the members' order.
    QStringList typefaces() const;

    // The family's font at 20 points (which characters it has) and at 26 (the grid's cells);
    // null fonts when the family gives none.
    const Font& displayFont() const;
    const Font& tableFont() const;
    bool hasFont() const { return !displayFont().isNull(); }
    bool hasKerning() const;
    // Some of the family's glyphs carry their own colours (emoji); the font list marks it.
    bool hasColorGlyphs() const;
    // The family's regular face at another size (a new font, not the display font's face).
    Font fontAtSize(double pointSize) const { return m_source->fontWithFamily(family, pointSize); }
    // Reads the faces again, after a font file of this family was registered.
    void refreshMembers() { availableFontMembers = m_source->membersOfFamily(family); }
    const std::shared_ptr<const FontCatalogueSource>& source() const { return m_source; }
    // 1.9 x (ascender - descender + leading) of the table font and of the display font.
    double lineHeight() const;
    double displayLineHeight() const;

    // The blocks that have at least one cell, in the block list's order; built on the first call,
    // with one unit of progress per block definition.
    using Progress = std::function<void(int done, int total)>;
    std::vector<QMUnicodeGlyphBlock>& blocks(const Progress& progress = {});
    bool blocksBuilt() const { return m_blocks.has_value(); }

    // The cells of a range: every character of it the display font has a glyph for, except
    // control, format and newline characters.
    std::vector<QMGlyphCell> glyphsForUnicodeRange(char32_t start, char32_t end) const;

    // The block the character grid shows: an index into blocks(), or -1.
    int selectedBlockIndex = -1;
    QMUnicodeGlyphBlock* selectedBlock();

    void incrementSelectedCountOnBlocksContainingUnichar(char32_t c);
    void decrementSelectedCountOnBlocksContainingUnichar(char32_t c);
    // Every mark and count from scratch: unmarked, then one increment per record.
    void syncSelectedGlyphsWithIncludedGlyphsArray(const std::vector<QMIncludedGlyph>& records);

private:
    struct FaceFacts {
        Font displayFont;
        Font tableFont;
        bool hasKerning = false;
        bool hasColorGlyphs = false;
        double lineHeight = 0;
        double displayLineHeight = 0;
    };
    const FaceFacts& faceFacts() const;
    void changeSelectedCount(char32_t c, int step, bool mark);
    // The display font's characters and glyphs in code order, read once for all blocks.
    const std::vector<Font::MappedCharacter>& characterMap() const;

    std::shared_ptr<const FontCatalogueSource> m_source;
    mutable std::optional<FaceFacts> m_faceFacts;
    mutable std::optional<std::vector<Font::MappedCharacter>> m_characterMap;
    std::optional<std::vector<QMUnicodeGlyphBlock>> m_blocks;
};

// Newline characters as the grid leaves them out: U+000A to U+000D, U+0085, U+2028, U+2029.
bool isNewlineCharacter(char32_t c);
// Unicode general categories Cc and Cf.
bool isControlCharacter(char32_t c);

} // namespace lk
