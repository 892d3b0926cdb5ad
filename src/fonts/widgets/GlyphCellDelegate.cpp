/*
 * Draws a character cell from the model's roles: background first, then the glyph outline, or the
 * character's text when the font has no glyph for it. Cells without a character id stay blank.
 */
#include "fonts/widgets/GlyphCellDelegate.h"

#include "fonts/GlyphTableRoles.h"
#include "platform/Font.h"

#include <QPainter>

namespace lk {

void GlyphCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant charId = index.data(GlyphCharIdRole);
    if (!charId.isValid())
        return;
    const bool selected = index.data(GlyphSelectedRole).toBool();
    const QRectF cell = QRectF(option.rect).adjusted(1, 1, -1, -1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (selected)
        painter->fillRect(cell, option.palette.highlight());
    const QColor ink = selected ? QColor(Qt::white) : option.palette.color(QPalette::Text);

    const Font font = index.data(GlyphFontRole).value<Font>();
    const quint16 glyph = quint16(index.data(GlyphIndexRole).toUInt());
    if (!font.isNull() && glyph != 0) {
        // The font's own line box (y up) mapped onto the cell (y down), the advance centred.
        const double height = font.ascender() - font.descender();
        // The line box fills at most 80% of the cell height, enlarged no more than twice. With
        // ascender 9, descender -3 and a cell 30 high, the scale is 24 / 12 = 2 and the baseline
        // lies 6 below the centre, which puts the box evenly from 12 above to 12 below.
        const double scale = height > 0 ? std::min(cell.height() * 0.8 / height, 2.0) : 1.0;
        const double advance = font.glyphAdvance(glyph) * scale;
        const double baseline = cell.center().y() + (font.ascender() + font.descender()) * scale / 2;
        QTransform toCell;
        toCell.translate(cell.center().x() - advance / 2, baseline);
        // The negative y scale turns the font's upward axis into the painter's downward one;
        // without it glyphs would hang upside down.
        toCell.scale(scale, -scale);
        painter->setPen(Qt::NoPen);
        painter->setBrush(ink);
        painter->drawPath(toCell.map(font.glyphOutline(glyph).toQPainterPath()));
    } else {
        // A character the font lacks still shows which one it is.
        painter->setPen(selected ? ink : option.palette.color(QPalette::PlaceholderText));
        painter->drawText(cell, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    }
    painter->restore();
}

} // namespace lk
