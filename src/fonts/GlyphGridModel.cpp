/*
 * Shows the selected block of the selected font entry as a grid and keeps no cells of its own: the
 * block is looked up through DocumentFonts on each call. A new font or block therefore resets the
 * model, while a change of the included characters only redraws the cells.
 */
#include "fonts/GlyphGridModel.h"

#include "fonts/DocumentFonts.h"
#include "fonts/GlyphTableRoles.h"

namespace lk {

GlyphGridModel::GlyphGridModel(DocumentFonts& fonts, QObject* parent)
    : QAbstractTableModel(parent)
    , m_fonts(fonts)
{
    auto reset = [this] {
        beginResetModel();
        endResetModel();
    };
    connect(&fonts, &DocumentFonts::selectedFontChanged, this, reset);
    connect(&fonts, &DocumentFonts::selectedBlockChanged, this, reset);
    // Marks change in place: the same cells, drawn again.
    connect(&fonts, &DocumentFonts::includedGlyphsChanged, this, [this] {
        // An empty grid has no valid corner indexes to announce.
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {GlyphSelectedRole});
    });
}

const QMUnicodeGlyphBlock* GlyphGridModel::block() const
{
    FontCatalogueEntry* entry = m_fonts.selectedFont();
    return entry ? entry->selectedBlock() : nullptr;
}

int GlyphGridModel::rowCount(const QModelIndex& parent) const
{
    const QMUnicodeGlyphBlock* shown = block();
    return parent.isValid() || !shown ? 0 : shown->rowCount();
}

int GlyphGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : QMUnicodeGlyphBlock::kColumns;
}

QVariant GlyphGridModel::data(const QModelIndex& index, int role) const
{
    const QMUnicodeGlyphBlock* shown = block();
    // The last row may be partly filled: with 8 cells, row 1 has cells in columns 0 and 1, and the
    // other four places give an empty value.
    const QMGlyphCell* cell = shown ? shown->cellAt(index.row(), index.column()) : nullptr;
    if (!cell)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cell->character();
    case Qt::ToolTipRole:
        return QStringLiteral("U+%1").arg(uint(cell->charId), 4, 16, QLatin1Char('0')).toUpper();
    case GlyphFontRole:
        // A cell was found, so there is a selected entry and the pointer needs no check.
        return QVariant::fromValue(m_fonts.selectedFont()->tableFont());
    case GlyphIndexRole:
        return cell->glyphId;
    case GlyphSelectedRole:
        return cell->selected;
    case GlyphCharIdRole:
        return int(cell->charId);
    default:
        return {};
    }
}

} // namespace lk
