#include "render/FillImageScaling.h"

#include <QCoreApplication>
#include <QPainter>
#include <cmath>

namespace lk {

ScaledFillImage scaledBy(const Image& picture, double scale)
{
    if (picture.isNull() || !(scale > 0))
        return {picture, {}};
    const double width = double(picture.pixelWidth()) * scale;
    const double height = double(picture.pixelHeight()) * scale;
    if (!(width <= kMaxFillImageSide && height <= kMaxFillImageSide)) {
        return {std::nullopt,
                QCoreApplication::translate("FillImage",
                                            "At the scale %1 the fill picture would be %2 \u00d7 %3 pixels; each "
                                            "side may be at most %4 pixels.")
                    .arg(scale)
                    .arg(std::ceil(width), 0, 'g', 10)
                    .arg(std::ceil(height), 0, 'g', 10)
                    .arg(kMaxFillImageSide)};
    }
    // Sides are cut to whole pixels; a picture scaled below one pixel keeps one.
    const int tileWidth = std::max(1, int(width));
    const int tileHeight = std::max(1, int(height));
    QImage tile(tileWidth, tileHeight, QImage::Format_RGBA8888_Premultiplied);
    tile.fill(Qt::transparent);
    {
        // QImage rows run downwards: the picture's lower-left corner goes to the tile's bottom row.
        QPainter painter(&tile);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, tileHeight - picture.pixelHeight()), picture.pixels());
    }
    return {Image(tile), {}};
}

} // namespace lk
