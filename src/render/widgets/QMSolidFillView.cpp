/*
 * A bare QWidget that sets just its object name, solidFillView.
 */
#include "render/widgets/QMSolidFillView.h"

namespace lk {

QMSolidFillView::QMSolidFillView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("solidFillView"));
}

} // namespace lk
