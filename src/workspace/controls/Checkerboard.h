#pragma once
// The checkerboard shown behind translucent colours: squares of one side in two colours, made
// by the program, starting with the first colour at the top-left corner.

#include <QColor>
#include <QImage>
#include <QSize>

namespace lk {

QImage checkerboardImage(QSize size, double squareSide, QColor first, QColor second);

} // namespace lk
