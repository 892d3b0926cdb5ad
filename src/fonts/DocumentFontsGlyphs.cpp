// The included characters: reading them from the settings, the edits of the character panel,
// and keeping the grid's marks in step.
#include "fonts/DocumentFonts.h"

#include "fonts/IncludedGlyphsChange.h"
#include "generator/GlyphSet.h"
#include "project/SettingCatalogue.h"
#include "workspace/MyDocument.h"

#include <QSet>
#include <algorithm>

namespace lk {

void DocumentFonts::readIncludedGlyphs()
{
    // The setting holds the truth and m_includedGlyphs is its parsed copy. The edits below never
    // assign this member; they hand a new list to storeIncludedGlyphs.
    m_includedGlyphs = includedGlyphsFromVariant(model().valueForKey(settingKey::includedGlyphsArray));
}

void DocumentFonts::ensureBlocks(FontCatalogueEntry& entry)
{
    // Built here first because selectedBlock() and the mark updates call blocks() without a
    // progress callback. Once built, the blocks are kept, so a later callback would never run.
    if (!entry.blocksBuilt())
        entry.blocks(m_blockProgress);
}

void DocumentFonts::syncSelectedFont()
{
    if (!m_selectedFont)
        return;
    ensureBlocks(*m_selectedFont);
    // Marks belong to the entry, not to the document, so a newly shown entry needs them recomputed
    // from the records.
    m_selectedFont->syncSelectedGlyphsWithIncludedGlyphsArray(m_includedGlyphs);
}

void DocumentFonts::setSelectedBlock(int index)
{
    // The index is not range-checked here: selectedBlock() answers null for -1 or an index past
    // the end, and the block edits then do nothing.
    if (!m_selectedFont || index == m_selectedFont->selectedBlockIndex)
        return;
    m_selectedFont->selectedBlockIndex = index;
    Q_EMIT selectedBlockChanged();
}

std::optional<QMIncludedGlyph> DocumentFonts::includedGlyphForCharId(char32_t charId) const
{
    auto found = std::find_if(m_includedGlyphs.begin(), m_includedGlyphs.end(),
                              [charId](const QMIncludedGlyph& record) { return record.charId == charId; });
    return found != m_includedGlyphs.end() ? std::optional<QMIncludedGlyph>(*found) : std::nullopt;
}

void DocumentFonts::storeIncludedGlyphs(std::vector<QMIncludedGlyph> records, const QString& stepName)
{
    // Callers may append records in any order; sorting here keeps the code order that
    // includedGlyphsArray() promises. It also lets the comparison below recognise an unchanged
    // list.
    std::stable_sort(records.begin(), records.end(),
                     [](const QMIncludedGlyph& a, const QMIncludedGlyph& b) { return a.charId < b.charId; });
    // An unchanged list makes no undo step, but only if the setting exists. While it is absent,
    // even an empty list equal to m_includedGlyphs is stored, so that the key gets written.
    const bool present = model().modelDictionary().contains(settingKey::includedGlyphsArray);
    if (present && records == m_includedGlyphs)
        return;
    if (model().undoRegistrationEnabled()) {
        // Presses of one stroke carry the same number, which marks them as one undo step; edits
        // outside a stroke carry kNoStroke.
        const int stroke = m_strokeActive ? m_strokeNumber : IncludedGlyphsChange::kNoStroke;
        // The change takes the old list as well as the new one, so m_includedGlyphs must still
        // hold the state before the edit.
        m_document.undoStack().push(new IncludedGlyphsChange(m_document, m_includedGlyphs, std::move(records),
                                                             stepName, stroke));
    } else {
        model().setValue(settingKey::includedGlyphsArray, includedGlyphsVariant(records));
    }
}

void DocumentFonts::beginGridStroke()
{
    // A stroke whose release never came (the pointer was grabbed away) ends here.
    m_strokeActive = true;
    // A fresh number keeps this stroke apart from the previous one, even if that one never reached
    // endGridStroke().
    ++m_strokeNumber;
}

void DocumentFonts::endGridStroke() { m_strokeActive = false; }

void DocumentFonts::toggleGridCell(int row, int column)
{
    // Null comes from a missing entry, an index outside the blocks or an empty place in the last
    // row; each makes the press do nothing.
    QMUnicodeGlyphBlock* block = m_selectedFont ? m_selectedFont->selectedBlock() : nullptr;
    const QMGlyphCell* cell = block ? block->cellAt(row, column) : nullptr;
    if (!cell)
        return;
    std::vector<QMIncludedGlyph> records = m_includedGlyphs;
    // Records are matched by character code alone, so a character included under another family is
    // removed here, not added a second time.
    const auto found = std::find_if(records.begin(), records.end(),
                                    [cell](const QMIncludedGlyph& record) { return record.charId == cell->charId; });
    QString stepName;
    if (found != records.end()) {
        records.erase(found);
        stepName = tr("Remove Included Glyph");
    } else {
        records.push_back({cell->character(), cell->charId, cell->glyphId, m_selectedFont->qmFont()});
        stepName = tr("Add Included Glyph");
    }
    storeIncludedGlyphs(std::move(records), stepName);
    // Grid edits pass false, letting the glyph cache wait until the user leaves the panel; adding
    // or removing one record and pasting text pass true.
    Q_EMIT glyphCacheNeedsUpdate(false);
}

bool DocumentFonts::selectAllGlyphsInBlock()
{
    QMUnicodeGlyphBlock* block = m_selectedFont ? m_selectedFont->selectedBlock() : nullptr;
    if (!block)
        return true;
    std::vector<QMIncludedGlyph> records = m_includedGlyphs;
    // The set answers membership at once for each of up to 1000 positions, where
    // includedGlyphForCharId() would walk the whole list every time.
    QSet<char32_t> included;
    for (const QMIncludedGlyph& record : records)
        included.insert(record.charId);
    // Positions are counted six to a row, the empty places of the last row included.
    const int positions = block->rowCount() * QMUnicodeGlyphBlock::kColumns;
    bool complete = true;
    for (int n = 0; n < positions; ++n) {
        // Places are counted, not characters added. A block of 167 rows has 1002 places: 0 to 999
        // are visited and the result is false, while 166 rows (996 places) complete.
        if (n == kMaxBlockSelection) {
            complete = false;
            break;
        }
        const QMGlyphCell* cell = block->cellAt(n / QMUnicodeGlyphBlock::kColumns, n % QMUnicodeGlyphBlock::kColumns);
        // Glyph 0 is a font's missing-glyph shape, so such a cell is not included.
        if (!cell || included.contains(cell->charId) || cell->glyphId == 0)
            continue;
        included.insert(cell->charId);
        records.push_back({cell->character(), cell->charId, cell->glyphId, QMFont()});
    }
    storeIncludedGlyphs(std::move(records), tr("Select All Glyphs in Block"));
    Q_EMIT glyphCacheNeedsUpdate(false);
    return complete;
}

void DocumentFonts::deselectAllGlyphsInBlock()
{
    QMUnicodeGlyphBlock* block = m_selectedFont ? m_selectedFont->selectedBlock() : nullptr;
    if (!block)
        return;
    std::vector<QMIncludedGlyph> records = m_includedGlyphs;
    // Asks the block for each record's cell, so a character inside the block's range that this
    // family lacks has no cell and stays included.
    std::erase_if(records, [block](const QMIncludedGlyph& record) {
        return block->cellForCharacter(record.charId) != nullptr;
    });
    storeIncludedGlyphs(std::move(records), tr("Deselect All Glyphs in Block"));
    Q_EMIT glyphCacheNeedsUpdate(false);
}

void DocumentFonts::addIncludedGlyph(const QMIncludedGlyph& record)
{
    if (includedGlyphForCharId(record.charId))
        return;
    std::vector<QMIncludedGlyph> records = m_includedGlyphs;
    records.push_back(record);
    storeIncludedGlyphs(std::move(records), tr("Add Included Glyph"));
    Q_EMIT glyphCacheNeedsUpdate(true);
}

void DocumentFonts::removeIncludedGlyph(const QMIncludedGlyph& record)
{
    std::vector<QMIncludedGlyph> records = m_includedGlyphs;
    // Only the code is compared; glyph and family of the passed record may differ from the stored
    // one.
    const auto removed = std::erase_if(
        records, [&record](const QMIncludedGlyph& candidate) { return candidate.charId == record.charId; });
    if (removed == 0)
        return;
    storeIncludedGlyphs(std::move(records), tr("Remove Included Glyph"));
    Q_EMIT glyphCacheNeedsUpdate(true);
}

std::vector<QMIncludedGlyph> DocumentFonts::recordsFromString(const QString& text)
{
    std::vector<QMIncludedGlyph> records;
    // Starting from the included codes and growing with the text, this one set skips both: with
    // "a" included, "abb" gives a single record, for "b".
    QSet<char32_t> seen;
    for (const QMIncludedGlyph& record : m_includedGlyphs)
        seen.insert(record.charId);
    // Glyph indexes come from the project font, not from the entry on show, which may be another
    // family.
    const Font font = currentFont();
    const FontCatalogueEntry* entry = qmFontFromFont(font);
    // A project font whose family is not in the catalogue still gets a family value, made from its
    // name.
    const QMFont family = entry ? entry->qmFont() : QMFont::fontWithFamily(font.familyName());
    for (QStringView sequence : composedCharacterSequences(text)) {
        forEachCharacterOf(sequence, [&](char32_t code, QStringView suffix) {
            // Half a character names none; the panel refuses a pasted text holding one.
            if (isSurrogateCode(code) || seen.contains(code))
                return;
            seen.insert(code);
            records.push_back({suffix.toString(), code, font.glyphIndexForCharacter(code), family});
        });
    }
    return records;
}

void DocumentFonts::selectCharactersInString(const QString& text)
{
    std::vector<QMIncludedGlyph> records = m_includedGlyphs;
    std::vector<QMIncludedGlyph> added = recordsFromString(text);
    // Text with nothing new leaves no undo step and asks for no cache update.
    if (added.empty())
        return;
    records.insert(records.end(), added.begin(), added.end());
    storeIncludedGlyphs(std::move(records), tr("Add Pasted Characters"));
    Q_EMIT glyphCacheNeedsUpdate(true);
}

} // namespace lk
