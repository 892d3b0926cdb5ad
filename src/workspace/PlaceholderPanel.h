#pragma once
// Stands where a panel of the window is not built yet: its title on an empty ground, so that
// the window's switches can be used and seen.

#include <QLabel>

namespace lk {

class PlaceholderPanel : public QLabel {
    Q_OBJECT

public:
    explicit PlaceholderPanel(const QString& title, QWidget* parent = nullptr);
};

} // namespace lk
