#pragma once
// Where a project window opens: inside the available area of its screen (the part panels and
// docks leave free), at its preferred size where that fits, and a step down and to the right of
// the window opened before it, so that a new window never hides the one behind it exactly.

#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace lk {

// How far each new window moves from the one opened before it.
inline constexpr int kWindowCascadeStep = 28;

// The frame of a new window of `preferred` size (never below `minimum`) on a screen whose free
// area is `available`; `previous` is the frame of the window opened before it, if any. A cascade
// that would leave the area starts again at its top left corner.
QRect newWindowFrame(QSize preferred, QSize minimum, const QRect& available, const std::optional<QRect>& previous);

// Sizes and moves the window, not yet shown, by newWindowFrame on the screen of `previous` (or
// the primary screen).
void placeNewWindow(QWidget& window, QSize preferred, const QWidget* previous);

} // namespace lk
