#pragma once
// The font list: every catalogue entry, sorted by family, with its kerning flag. Entries are
// read lazily; a family that turns out to give no font leaves the list when its row is first
// drawn.

#include <QAbstractTableModel>
#include <vector>

namespace lk {

class DocumentFonts;
class FontCatalogueEntry;

class FontListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { FamilyColumn = 0, KerningColumn = 1, ColorColumn = 2 };
    static constexpr int EntryRole = Qt::UserRole + 1;

    explicit FontListModel(DocumentFonts& fonts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    FontCatalogueEntry* entryAt(int row) const;
    int rowOf(const FontCatalogueEntry* entry) const;

private:
    void insertSorted(FontCatalogueEntry* entry);
    void dropEntryWithoutFont(FontCatalogueEntry* entry);

    std::vector<FontCatalogueEntry*> m_entries;
};

// Family order in every list: case-insensitive, then by code.
bool familyLessThan(const QString& a, const QString& b);

} // namespace lk
