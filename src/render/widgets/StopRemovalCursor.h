#pragma once
// The pointer shown while a dragged gradient stop would be removed on release: a small red
// cross in a circle, drawn by the program.

#include <QCursor>

namespace lk {

QCursor stopRemovalCursor();

} // namespace lk
