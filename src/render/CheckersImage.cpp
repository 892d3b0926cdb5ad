/*
 * Computes the tile's pixels directly, all of them opaque.
 */
#include "render/CheckersImage.h"

namespace lk {

Image checkersImage()
{
    constexpr int kSide = 16;
    constexpr int kSquare = 8;
    QImage pixels(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Pixel (3, 12) gives 0 + 1, odd, so grey; (12, 12) gives 1 + 1, even, so white.
            const bool white = (x / kSquare + y / kSquare) % 2 == 0;
            pixels.setPixel(x, y, white ? qRgba(255, 255, 255, 255) : qRgba(204, 204, 204, 255));
        }
    }
    return Image(pixels);
}

} // namespace lk
