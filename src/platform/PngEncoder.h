#pragma once
// PNG encoding of RGBA pixels (premultiplied, or straight as QImage::Format_RGBA8888), spread
// over the workers.
//
// The image is cut into bands of rows whose size depends on the image alone. Each band is
// filtered and compressed on its own, primed with the last 32 KiB of the band before it, and the
// bands' streams join into one: the bytes are the same whatever the number of workers.

#include <QByteArray>
#include <QImage>

namespace lk {

// An RGBA PNG (straight alpha, 8 bits per channel) of the pixels, with the image's resolution and
// text entries. `compressionLevel` counts as zlib does, 0 (stored) to 9 (smallest, slowest).
QByteArray encodePng(const QImage& pixels, int compressionLevel, int workers);

} // namespace lk
