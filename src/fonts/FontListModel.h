#pragma once
// The font list: every catalogue entry, sorted by family, with its kerning flag. Entries are
// read lazily; a family that turns out to give no font leaves the list when its row is first
// drawn.

#include <QAbstractTableModel>
#include <vector>

namespace lk {

class DocumentFonts;
class QMFontEntry;

class FontListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { FamilyColumn = 0, KerningColumn = 1 };
    static constexpr int EntryRole = Qt::UserRole + 1;

    explicit FontListModel(DocumentFonts& fonts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QMFontEntry* entryAt(int row) const;
    int rowOf(const QMFontEntry* entry) const;

private:
    void insertSorted(QMFontEntry* entry);
    void dropEntryWithoutFont(QMFontEntry* entry);

    std::vector<QMFontEntry*> m_entries;
};

// Family order in every list: case-insensitive, then by code.
bool familyLessThan(const QString& a, const QString& b);

} // namespace lk
