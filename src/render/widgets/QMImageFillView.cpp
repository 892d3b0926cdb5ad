/*
 * Paints its whole area white; child widgets appear on top, as Qt draws them after their parent.
 */
#include "render/widgets/QMImageFillView.h"

#include <QPainter>

namespace lk {

QMImageFillView::QMImageFillView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("imageFillView"));
}

void QMImageFillView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::white);
}

} // namespace lk
