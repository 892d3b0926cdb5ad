#pragma once
// A table of character cells that reports presses and drags by cell rather than selecting rows:
// a press reports its cell with the click count (2 for the second press of a double press), and
// a drag reports each cell once as the pointer enters it, with click count 0.

#include <QTableView>

namespace lk {

struct QMGlyphSelection {
    int row = -1;
    int column = -1;
    int clickCount = 0;
};

class QMGlyphSelectionTableView : public QTableView {
    Q_OBJECT

public:
    explicit QMGlyphSelectionTableView(QWidget* parent = nullptr);

    int lastRow() const { return m_lastRow; }
    int lastColumn() const { return m_lastColumn; }

Q_SIGNALS:
    void selectionChanged(const lk::QMGlyphSelection& selection);
    // A press began or ended: the cells reported in between are one gesture.
    void pressStarted();
    void pressEnded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void press(QMouseEvent* event, int clickCount);

    int m_lastRow = -1;
    int m_lastColumn = -1;
    bool m_pressed = false;
};

} // namespace lk
