/*
 * Answers what a font family contains, reading it from the font source only when asked and keeping
 * the result. The display font comes first; its character map is then cut into the cells of each
 * Unicode block, and blocks without cells are dropped. Marks and counts live in those built
 * blocks, so updating them or asking for the selected block builds the blocks if needed. The
 * included records are the authority for the marks: a sync clears everything and replays one
 * increment per record.
 */
#include "fonts/FontCatalogueEntry.h"

#include "generator/KerningTable.h"

#include <algorithm>

namespace lk {

namespace {

double lineHeightOf(const Font& font)
{
    // The descender is negative: ascender - descender is the full height; 1.9 = 1 + 0.9.
    const double a = font.ascender() - font.descender() + font.leading();
    // With ascender 20, descender -5 and leading 1, a is 26 and the line height 49.4.
    return a + 0.9 * a;
}

} // namespace

bool isNewlineCharacter(char32_t c)
{
    // U+2028 and U+2029 are separators, not control characters, so isControlCharacter() alone
    // would let them into the grid.
    return (c >= 0x000A && c <= 0x000D) || c == 0x0085 || c == 0x2028 || c == 0x2029;
}

bool isControlCharacter(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    // Format characters such as the zero width joiner U+200D draw nothing by themselves, so they
    // count as control characters here.
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

// The source must not be null: it is dereferenced without a check when the fonts are first read.
FontCatalogueEntry::FontCatalogueEntry(const QString& family, QList<FontMember> members, QMUnicodeBlockList blockDefinitions,
                         std::shared_ptr<const FontCatalogueSource> source)
    : name(family)
    , family(family)
    , availableFontMembers(std::move(members))
    , blockDefinitions(std::move(blockDefinitions))
    , m_source(std::move(source))
{
}

QStringList FontCatalogueEntry::typefaces() const
{
    QStringList styles;
    for (const FontMember& member : availableFontMembers)
        styles.append(member.styleName);
    return styles;
}

const FontCatalogueEntry::FaceFacts& FontCatalogueEntry::faceFacts() const
{
    if (!m_faceFacts) {
        FaceFacts facts;
        facts.displayFont = m_source->fontWithFamily(family, kDisplayPointSize);
        // A family that opens no font keeps null fonts, zero heights and false flags. That result
        // is stored too, so the source is not asked again.
        if (!facts.displayFont.isNull()) {
            facts.tableFont = facts.displayFont.withSize(kTablePointSize);
            facts.lineHeight = lineHeightOf(facts.tableFont);
            facts.displayLineHeight = lineHeightOf(facts.displayFont);
            facts.hasColorGlyphs = facts.displayFont.hasColorGlyphs();
            if (const std::optional<QByteArray> kern = facts.displayFont.tableData("kern"))
                facts.hasKerning = kernTableProbeHasKerning(*kern);
        }
        m_faceFacts = std::move(facts);
    }
    return *m_faceFacts;
}

const Font& FontCatalogueEntry::displayFont() const { return faceFacts().displayFont; }
const Font& FontCatalogueEntry::tableFont() const { return faceFacts().tableFont; }
bool FontCatalogueEntry::hasKerning() const { return faceFacts().hasKerning; }
bool FontCatalogueEntry::hasColorGlyphs() const { return faceFacts().hasColorGlyphs; }
double FontCatalogueEntry::lineHeight() const { return faceFacts().lineHeight; }
double FontCatalogueEntry::displayLineHeight() const { return faceFacts().displayLineHeight; }

const std::vector<Font::MappedCharacter>& FontCatalogueEntry::characterMap() const
{
    if (!m_characterMap)
        m_characterMap = displayFont().characterMap();
    return *m_characterMap;
}

std::vector<QMGlyphCell> FontCatalogueEntry::glyphsForUnicodeRange(char32_t start, char32_t end) const
{
    // The blocks of planes 1 and 2 span some 190,000 codes a font mostly lacks: the font's own
    // list of characters is walked instead of asking for each code.
    std::vector<QMGlyphCell> cells;
    const std::vector<Font::MappedCharacter>& map = characterMap();
    // The binary search relies on the map being sorted by code. The range includes its end, so a
    // block from 0x41 to 0x43 can give three cells.
    auto it = std::lower_bound(map.begin(), map.end(), start,
                               [](const Font::MappedCharacter& m, char32_t c) { return m.code < c; });
    for (; it != map.end() && it->code <= end; ++it) {
        if (isControlCharacter(it->code) || isNewlineCharacter(it->code))
            continue;
        cells.push_back({it->code, it->glyph, false});
    }
    return cells;
}

std::vector<QMUnicodeGlyphBlock>& FontCatalogueEntry::blocks(const Progress& progress)
{
    if (!m_blocks) {
        std::vector<QMUnicodeGlyphBlock> built;
        // A null block list counts as zero definitions and gives an empty, but built, set of
        // blocks.
        const int total = blockDefinitions ? int(blockDefinitions->size()) : 0;
        for (int i = 0; i < total; ++i) {
            const QMUnicodeBlock& definition = (*blockDefinitions)[size_t(i)];
            std::vector<QMGlyphCell> cells = glyphsForUnicodeRange(definition.start, definition.end);
            if (!cells.empty())
                built.emplace_back(definition.name, definition.start, definition.end, std::move(cells));
            // Reported for definitions that gave no block too, so the count always reaches the
            // total.
            if (progress)
                progress(i + 1, total);
        }
        // Assigned only after the loop, so blocksBuilt() stays false while progress is being
        // reported.
        m_blocks = std::move(built);
    }
    return *m_blocks;
}

QMUnicodeGlyphBlock* FontCatalogueEntry::selectedBlock()
{
    std::vector<QMUnicodeGlyphBlock>& all = blocks();
    if (selectedBlockIndex < 0 || selectedBlockIndex >= int(all.size()))
        return nullptr;
    // Points into the entry's own vector, so it must not outlive the entry.
    return &all[size_t(selectedBlockIndex)];
}

void FontCatalogueEntry::changeSelectedCount(char32_t c, int step, bool mark)
{
    // The count moves by the step whatever the cell's mark was: two increments for one character
    // count 2 for one marked cell. Callers must therefore call once per real change. A character
    // without a cell changes nothing.
    for (QMUnicodeGlyphBlock& block : blocks()) {
        if (!block.contains(c))
            continue;
        if (QMGlyphCell* cell = block.cellForCharacter(c)) {
            block.selectedCount += step;
            cell->selected = mark;
        }
    }
}

void FontCatalogueEntry::incrementSelectedCountOnBlocksContainingUnichar(char32_t c) { changeSelectedCount(c, 1, true); }

void FontCatalogueEntry::decrementSelectedCountOnBlocksContainingUnichar(char32_t c) { changeSelectedCount(c, -1, false); }

void FontCatalogueEntry::syncSelectedGlyphsWithIncludedGlyphsArray(const std::vector<QMIncludedGlyph>& records)
{
    for (QMUnicodeGlyphBlock& block : blocks()) {
        // Zeroed before the replay below, since increments add to whatever count is there.
        block.selectedCount = 0;
        for (QMGlyphCell& cell : block.cells)
            cell.selected = false;
    }
    for (const QMIncludedGlyph& record : records)
        incrementSelectedCountOnBlocksContainingUnichar(record.charId);
}

} // namespace lk
