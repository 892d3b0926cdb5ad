/*
 * Finds a block's cells by grid position or by character, giving null for a miss.
 */
#include "fonts/QMUnicodeGlyphBlock.h"

#include <algorithm>

namespace lk {

const QMGlyphCell* QMUnicodeGlyphBlock::cellAt(int row, int column) const
{
    if (row < 0 || column < 0 || column >= kColumns)
        return nullptr;
    // Cells are counted row by row: row 2, column 3 is cell 2 * 6 + 3 = 15.
    const size_t index = size_t(row) * kColumns + size_t(column);
    return index < cells.size() ? &cells[index] : nullptr;
}

QMGlyphCell* QMUnicodeGlyphBlock::cellAt(int row, int column)
{
    return const_cast<QMGlyphCell*>(std::as_const(*this).cellAt(row, column));
}

QMGlyphCell* QMUnicodeGlyphBlock::cellForCharacter(char32_t charId)
{
    // The binary search holds only while the cells stay in code order.
    auto found = std::lower_bound(cells.begin(), cells.end(), charId,
                                  [](const QMGlyphCell& cell, char32_t c) { return cell.charId < c; });
    return found != cells.end() && found->charId == charId ? &*found : nullptr;
}

} // namespace lk
