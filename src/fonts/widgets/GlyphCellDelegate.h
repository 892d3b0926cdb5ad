#pragma once
// Paints one character cell: the glyph's outline from the cell's own font, centred and scaled to
// the cell, white on the highlight colour when the character is included. Drawing the outline
// (not text) shows exactly the face the glyph comes from, registered with Qt or not.

#include <QStyledItemDelegate>

namespace lk {

class GlyphCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace lk
