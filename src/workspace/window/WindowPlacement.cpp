/*
 * Works out a window's place in client rectangles, without title bar and borders. placeNewWindow
 * takes the frame margins off the screen area, newWindowFrame chooses size and position within
 * what is left, and the margins are put back only for the final move.
 */
#include "workspace/window/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace lk {

QRect newWindowFrame(QSize preferred, QSize minimum, const QRect& available, const std::optional<QRect>& previous)
{
    // The minimum is applied last and so wins over the screen: 1200 wide preferred, 1000 free and
    // 1100 minimum gives 1100.
    const QSize size = preferred.boundedTo(available.size()).expandedTo(minimum);
    const QRect start(available.topLeft(), size);
    if (!previous)
        return start.translated(std::max(0, available.width() - size.width()) / 2,
                                std::max(0, available.height() - size.height()) / 2);
    const QRect cascaded(previous->topLeft() + QPoint(kWindowCascadeStep, kWindowCascadeStep), size);
    // With a free area of 1000 x 700 at the origin and a size of 850 x 500, a previous window at
    // (100, 100) leads to (128, 128), which fits. The next would start at 156 and end at 1006, so
    // it goes back to (0, 0).
    return available.contains(cascaded) ? cascaded : start;
}

void placeNewWindow(QWidget& window, QSize preferred, const QWidget* previous)
{
    QScreen* screen = previous ? previous->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is the window with its title bar and borders; until it is shown, Qt knows only
    // the window itself, so the margins are those of the window before it when there is one.
    const QMargins margins = previous ? QMargins(previous->geometry().left() - previous->frameGeometry().left(),
                                                 previous->geometry().top() - previous->frameGeometry().top(),
                                                 previous->frameGeometry().right() - previous->geometry().right(),
                                                 previous->frameGeometry().bottom() - previous->geometry().bottom())
                                      : QMargins();
    const QRect available = screen->availableGeometry() - margins;
    const std::optional<QRect> previousFrame =
        previous ? std::optional<QRect>(previous->geometry()) : std::nullopt;
    const QRect frame = newWindowFrame(preferred, window.minimumSizeHint().expandedTo(window.minimumSize()),
                                       available, previousFrame);
    window.resize(frame.size());
    // QWidget::move places the outer frame of a top-level window, so the left and top margins are
    // subtracted from the client position.
    window.move(frame.topLeft() - QPoint(margins.left(), margins.top()));
}

} // namespace lk
