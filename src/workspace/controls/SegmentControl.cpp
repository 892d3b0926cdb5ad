/*
 * Builds one checkable button per label and reports clicks by index. Setting a segment from code
 * emits no segmentClicked and leaves the last clicked segment as it was, since setChecked does not
 * emit clicked.
 */
#include "workspace/controls/SegmentControl.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace lk {

SegmentControl::SegmentControl(const QStringList& labels, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setText(labels[i]);
        button->setCheckable(true);
        button->setAutoRaise(false);
        layout->addWidget(button);
        m_buttons.append(button);
        connect(button, &QToolButton::clicked, this, [this, i] {
            // Stored before the signal, so a slot that asks selectedSegment() gets this click.
            m_lastClicked = i;
            Q_EMIT segmentClicked(i);
        });
    }
}

bool SegmentControl::isSelected(int segment) const
{
    // For an index outside the list value() gives a null pointer, which reads as not selected.
    const QToolButton* button = m_buttons.value(segment);
    return button && button->isChecked();
}

void SegmentControl::setSelected(int segment, bool selected)
{
    if (QToolButton* button = m_buttons.value(segment))
        button->setChecked(selected);
}

} // namespace lk
