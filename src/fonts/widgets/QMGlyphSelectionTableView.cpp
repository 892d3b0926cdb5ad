/*
 * Turns mouse input on a character grid into cell reports and leaves the view's own selection
 * unused. A press emits pressStarted, then selectionChanged; a drag adds one report for each new
 * cell, and the release emits pressEnded, so a listener can treat what lies between as one
 * gesture. The handlers do not call the base class.
 */
#include "fonts/widgets/QMGlyphSelectionTableView.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace lk {

QMGlyphSelectionTableView::QMGlyphSelectionTableView(QWidget* parent)
    : QTableView(parent)
{
    // Cells are toggled by the document, not selected by the view.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(false);
    setShowGrid(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void QMGlyphSelectionTableView::press(QMouseEvent* event, int clickCount)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    // rowAt and columnAt give -1 beyond the last cell, and that is reported as it is, so listeners
    // must expect it.
    const int row = rowAt(at.y());
    const int column = columnAt(at.x());
    if (!m_pressed) {
        m_pressed = true;
        Q_EMIT pressStarted();
    }
    Q_EMIT selectionChanged({row, column, clickCount});
    m_lastRow = row;
    m_lastColumn = column;
}

void QMGlyphSelectionTableView::mousePressEvent(QMouseEvent* event) { press(event, 1); }

// Qt reports the second press of a double press here instead of as a press.
void QMGlyphSelectionTableView::mouseDoubleClickEvent(QMouseEvent* event) { press(event, 2); }

void QMGlyphSelectionTableView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at.y());
    const int column = columnAt(at.x());
    // Movement inside one cell is dropped, otherwise a toggling listener would flip it repeatedly.
    if (row == m_lastRow && column == m_lastColumn)
        return;
    // A click count of 0 marks a drag, as against 1 or 2 for presses.
    Q_EMIT selectionChanged({row, column, 0});
    m_lastRow = row;
    m_lastColumn = column;
}

void QMGlyphSelectionTableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    Q_EMIT pressEnded();
}

} // namespace lk
