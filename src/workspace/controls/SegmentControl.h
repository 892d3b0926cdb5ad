#pragma once
// A row of toggle buttons (a segmented control). A click toggles its segment and reports it;
// the window then decides what each segment shows as selected.

#include <QList>
#include <QStringList>
#include <QWidget>

class QToolButton;

namespace lk {

class SegmentControl : public QWidget {
    Q_OBJECT

public:
    explicit SegmentControl(const QStringList& labels, QWidget* parent = nullptr);

    int segmentCount() const { return int(m_buttons.size()); }
    bool isSelected(int segment) const;
    void setSelected(int segment, bool selected);
    // The segment clicked last, or -1.
    int selectedSegment() const { return m_lastClicked; }
    QToolButton* button(int segment) const { return m_buttons.value(segment); }

Q_SIGNALS:
    void segmentClicked(int segment);

private:
    QList<QToolButton*> m_buttons;
    int m_lastClicked = -1;
};

} // namespace lk
