/*
 * Paints the cursor into a transparent 17 by 17 pixmap on each call, the red disc first and the
 * white cross over it, with the hot spot on the middle pixel (8, 8).
 */
#include "render/widgets/StopRemovalCursor.h"

#include <QPainter>
#include <QPixmap>

namespace lk {

QCursor stopRemovalCursor()
{
    QPixmap picture(17, 17);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(QColor(200, 40, 40));
    painter.drawEllipse(QRectF(1, 1, 15, 15));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(QPointF(5.5, 5.5), QPointF(11.5, 11.5));
    painter.drawLine(QPointF(11.5, 5.5), QPointF(5.5, 11.5));
    painter.end();
    return QCursor(picture, 8, 8);
}

} // namespace lk
