#pragma once
// One unicode block of a catalogue entry as the character grid shows it: the block's
// characters that the family has a glyph for, six to a row, each marked when it is one of the
// project's included characters.

#include "platform/CodePoints.h"

#include <QString>
#include <vector>

namespace lk {

struct QMGlyphCell {
    char32_t charId = 0;
    quint16 glyphId = 0; // in the entry's display font
    bool selected = false;

    QString character() const { return textOfCodePoint(charId); }
};

class QMUnicodeGlyphBlock {
public:
    static constexpr int kColumns = 6;

    QMUnicodeGlyphBlock(QString name, int start, int end, std::vector<QMGlyphCell> cells)
        : name(std::move(name)), start(start), end(end), cells(std::move(cells))
    {
    }

    QString name;
    int start = 0;
    int end = 0;
    // In code order; cell n sits at row n / 6, column n % 6.
    std::vector<QMGlyphCell> cells;
    int selectedCount = 0;

    int rowCount() const { return int((cells.size() + kColumns - 1) / kColumns); }
    // The cell at a grid position, or null for a position past the block's last cell.
    QMGlyphCell* cellAt(int row, int column);
    const QMGlyphCell* cellAt(int row, int column) const;
    // The cell of a character, or null when the block does not show it.
    QMGlyphCell* cellForCharacter(char32_t charId);

    bool contains(char32_t c) const { return char32_t(start) <= c && c <= char32_t(end); }
};

} // namespace lk
