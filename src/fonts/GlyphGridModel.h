#pragma once
// The character grid: the selected block of the entry on show, six cells to a row.

#include <QAbstractTableModel>

namespace lk {

class DocumentFonts;
class QMUnicodeGlyphBlock;

class GlyphGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit GlyphGridModel(DocumentFonts& fonts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const QMUnicodeGlyphBlock* block() const;

    DocumentFonts& m_fonts;
};

} // namespace lk
