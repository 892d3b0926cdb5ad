/*
 * Lists the blocks of the selected font entry with the number of included characters in each,
 * reading both from the entry on each call. A new font resets the rows; a change of the included
 * characters leaves them in place and redraws only the count column.
 */
#include "fonts/UnicodeBlockListModel.h"

#include "fonts/DocumentFonts.h"

namespace lk {

UnicodeBlockListModel::UnicodeBlockListModel(DocumentFonts& fonts, QObject* parent)
    : QAbstractTableModel(parent)
    , m_fonts(fonts)
{
    connect(&fonts, &DocumentFonts::selectedFontChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&fonts, &DocumentFonts::includedGlyphsChanged, this, [this] {
        // Without rows there is no valid index to build the changed range from.
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, SelectedCountColumn), index(rowCount() - 1, SelectedCountColumn));
    });
}

int UnicodeBlockListModel::rowCount(const QModelIndex& parent) const
{
    FontCatalogueEntry* entry = m_fonts.selectedFont();
    return parent.isValid() || !entry ? 0 : int(entry->blocks().size());
}

int UnicodeBlockListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant UnicodeBlockListModel::data(const QModelIndex& index, int role) const
{
    FontCatalogueEntry* entry = m_fonts.selectedFont();
    // The row is checked against the entry selected now, which may have fewer blocks than the one
    // before it.
    if (!entry || index.row() < 0 || index.row() >= int(entry->blocks().size()))
        return {};
    const QMUnicodeGlyphBlock& block = entry->blocks()[size_t(index.row())];
    // The count goes out as a number, not as text; both branches are wrapped because the
    // conditional needs one common type.
    if (role == Qt::DisplayRole)
        return index.column() == NameColumn ? QVariant(block.name) : QVariant(block.selectedCount);
    if (role == Qt::ToolTipRole)
        return QStringLiteral("U+%1 to U+%2")
            .arg(uint(block.start), 4, 16, QLatin1Char('0'))
            .arg(uint(block.end), 4, 16, QLatin1Char('0'))
            .toUpper();
    if (role == Qt::TextAlignmentRole && index.column() == SelectedCountColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant UnicodeBlockListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == NameColumn ? tr("Block") : tr("Selected");
}

} // namespace lk
