/*
 * Presents the font catalogue as a table sorted by family, on top of bare pointers to entries held
 * elsewhere, so the entries must outlive their rows. The constructor copies and sorts the
 * catalogue, and later arrivals are put in at their sorted place. Drawing a kerning or colour cell
 * asks the entry for its font, and an entry without one has its removal queued from data(). Row
 * numbers shift as rows come and go, so the removal carries the entry pointer and looks the row up
 * afresh.
 */
#include "fonts/FontListModel.h"

#include "fonts/DocumentFonts.h"

#include <algorithm>

namespace lk {

// A tie without regard to case is broken by the case-sensitive order, so "Arial" and "arial" count
// as different and "Arial" comes first ('A' is U+0041, 'a' is U+0061).
bool familyLessThan(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

namespace {
bool entryLessThan(const FontCatalogueEntry* a, const FontCatalogueEntry* b) { return familyLessThan(a->family, b->family); }
} // namespace

FontListModel::FontListModel(DocumentFonts& fonts, QObject* parent)
    : QAbstractTableModel(parent)
{
    for (const std::shared_ptr<FontCatalogueEntry>& entry : fonts.fontItems())
        m_entries.push_back(entry.get());
    std::stable_sort(m_entries.begin(), m_entries.end(), entryLessThan);
    connect(&fonts, &DocumentFonts::fontItemAdded, this, &FontListModel::insertSorted);
}

void FontListModel::insertSorted(FontCatalogueEntry* entry)
{
    // The binary search needs m_entries sorted by the same comparison. An entry of an equal family
    // goes after those present, as the stable sort in the constructor would leave it.
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), entry, entryLessThan);
    const int row = int(at - m_entries.begin());
    beginInsertRows({}, row, row);
    m_entries.insert(at, entry);
    endInsertRows();
}

void FontListModel::dropEntryWithoutFont(FontCatalogueEntry* entry)
{
    // This runs later than the draw that asked for it, and several cells may have queued it for
    // one entry. The first call removes the row; the others find -1 and stop.
    const int row = rowOf(entry);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_entries.erase(m_entries.begin() + row);
    endRemoveRows();
}

int FontListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int FontListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

FontCatalogueEntry* FontListModel::entryAt(int row) const
{
    return row >= 0 && row < int(m_entries.size()) ? m_entries[size_t(row)] : nullptr;
}

int FontListModel::rowOf(const FontCatalogueEntry* entry) const
{
    const auto found = std::find(m_entries.begin(), m_entries.end(), entry);
    return found == m_entries.end() ? -1 : int(found - m_entries.begin());
}

QVariant FontListModel::data(const QModelIndex& index, int role) const
{
    FontCatalogueEntry* entry = entryAt(index.row());
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == FamilyColumn)
            return entry->family;
        if (!entry->hasFont()) {
            // Not while the view is drawing: the row leaves once the drawing is done.
            auto* self = const_cast<FontListModel*>(this);
            // The model is the context object, so Qt discards the queued call if the model is
            // destroyed first.
            QMetaObject::invokeMethod(self, [self, entry] { self->dropEntryWithoutFont(entry); }, Qt::QueuedConnection);
            return {};
        }
        if (index.column() == ColorColumn)
            return entry->hasColorGlyphs() ? QStringLiteral("\u2713") : QString();
        return entry->hasKerning() ? QStringLiteral("\u2713") : QString();
    case Qt::ToolTipRole:
        return entry->typefaces().join(QStringLiteral(", "));
    case Qt::TextAlignmentRole:
        return index.column() != FamilyColumn ? int(Qt::AlignCenter) : QVariant();
    case EntryRole:
        return QVariant::fromValue(static_cast<void*>(entry));
    default:
        return {};
    }
}

QVariant FontListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case FamilyColumn: return tr("Family");
    case KerningColumn: return tr("Kerning");
    default: return tr("Colour");
    }
}

} // namespace lk
