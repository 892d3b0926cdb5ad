/*
 * Keeps the content widget at its natural size times the magnification. Changes of either value go
 * through resizeContent(), and magnificationChanged follows once the widget has its new size.
 */
#include "workspace/controls/MagnifyingScrollView.h"

#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace lk {

MagnifyingScrollView::MagnifyingScrollView(QWidget* content, QWidget* parent)
    : QScrollArea(parent)
{
    setWidget(content);
    setAlignment(Qt::AlignCenter);
    setWidgetResizable(false);
    resizeContent();
}

void MagnifyingScrollView::setContentSize(QSize size)
{
    m_contentSize = size.expandedTo(QSize(1, 1));
    resizeContent();
}

void MagnifyingScrollView::setMagnification(double magnification)
{
    if (!std::isfinite(magnification))
        return;
    // A request beyond a limit that is already reached changes nothing and emits nothing.
    const double bounded = std::clamp(magnification, kMinimumMagnification, kMaximumMagnification);
    if (bounded == m_magnification)
        return;
    const double old = m_magnification;
    m_magnification = bounded;
    resizeContent();
    Q_EMIT magnificationChanged(old, bounded);
}

void MagnifyingScrollView::magnifyToFit(const QRectF& rect)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const QSize room = viewport()->size();
    // The tighter side decides: a room of 800 by 600 and a rectangle of 400 by 100 give the
    // smaller of 2 and 6. Scrolling comes afterwards, as the scroll range depends on the new size.
    setMagnification(std::min(room.width() / rect.width(), room.height() / rect.height()));
    horizontalScrollBar()->setValue(int(rect.x() * m_magnification));
    verticalScrollBar()->setValue(int(rect.y() * m_magnification));
}

void MagnifyingScrollView::resizeContent()
{
    if (QWidget* content = widget()) {
        content->resize(int(std::ceil(m_contentSize.width() * m_magnification)),
                        int(std::ceil(m_contentSize.height() * m_magnification)));
        // Needed when rounding gives the same size, as for a width of 1 at 1.5 and at 2.
        content->update();
    }
}

} // namespace lk
