#pragma once
// The unicode blocks of the entry on show: name and how many of its characters are included.

#include <QAbstractTableModel>

namespace lk {

class DocumentFonts;

class UnicodeBlockListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn = 0, SelectedCountColumn = 1 };

    explicit UnicodeBlockListModel(DocumentFonts& fonts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    DocumentFonts& m_fonts;
};

} // namespace lk
