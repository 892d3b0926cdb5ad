#pragma once
// The included characters in code order, a fixed number to a row, drawn in the project font.

#include "platform/Font.h"

#include <QAbstractTableModel>

namespace lk {

class DocumentFonts;
struct QMIncludedGlyph;

class SelectedGlyphsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr double kDisplayPointSize = 14;

    SelectedGlyphsModel(DocumentFonts& fonts, int columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The record shown at a position, or null for an empty place.
    const QMIncludedGlyph* recordAt(int row, int column) const;

private:
    void updateDisplayFont();

    DocumentFonts& m_fonts;
    int m_columns;
    Font m_displayFont;
};

} // namespace lk
