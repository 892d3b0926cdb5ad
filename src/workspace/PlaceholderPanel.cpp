/*
 * Shows its title, which is also its object name, centred in a disabled label.
 */
#include "workspace/PlaceholderPanel.h"

namespace lk {

PlaceholderPanel::PlaceholderPanel(const QString& title, QWidget* parent)
    : QLabel(title, parent)
{
    setObjectName(title);
    setAlignment(Qt::AlignCenter);
    setEnabled(false);
    setMinimumSize(120, 80);
}

} // namespace lk
