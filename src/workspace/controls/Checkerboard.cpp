/*
 * Fills the image with the first colour and paints every other square over it in the second.
 */
#include "workspace/controls/Checkerboard.h"

#include <QPainter>
#include <cmath>

namespace lk {

QImage checkerboardImage(QSize size, double squareSide, QColor first, QColor second)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(first);
    QPainter painter(&image);
    const double side = std::max(1.0, squareSide);
    // Rounded up to cover the edge: a width of 20 with side 8 gives 3 columns, the last one cut
    // off.
    const int columns = int(std::ceil(size.width() / side));
    const int rows = int(std::ceil(size.height() / side));
    for (int row = 0; row < rows; ++row) {
        for (int column = row % 2 == 0 ? 1 : 0; column < columns; column += 2)
            painter.fillRect(QRectF(column * side, row * side, side, side), second);
    }
    return image;
}

} // namespace lk
