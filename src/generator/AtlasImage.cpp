// The atlas bitmap the export writes: every glyph image drawn at its frame, and
// a variant with a red rectangle around each frame for checking glyph bounds.

#include "generator/GlyphGenerator.h"
#include "platform/GraphicsContext.h"
#include "platform/Rounding.h"
#include "platform/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lk {

namespace {

// The layout never chooses more than this per side; a fixed size from a project may ask for more,
// and the bitmap then keeps the atlas's top-left part (where the rows start) instead of
// allocating without bound.
constexpr double kMaxAtlasBitmapSide = 8192;

// The rows composed as one piece: few enough that the bands keep every worker busy, many enough
// that most glyphs are drawn once.
constexpr int kAtlasBandRows = 128;

double boundedSide(double side)
{
    return std::clamp(side, 0.0, kMaxAtlasBitmapSide);
}

} // namespace

Size GlyphGenerator::atlasBitmapSize() const
{
    return Size{std::trunc(boundedSide(textureAtlasSize.width)), std::trunc(boundedSide(textureAtlasSize.height))};
}

QImage GlyphGenerator::generateTextureAtlasWithOutline(bool outline) const
{
    if (renderAttributes.distanceFieldType != DistanceFieldType::None)
        return distanceFieldAtlas(outline);
    const Size drawingSize = atlasBitmapSize();
    // Frames measure from the bottom of the full atlas; a cut-off atlas loses its bottom part.
    const double frameShiftY = std::max(0.0, textureAtlasSize.height) - drawingSize.height;
    if (!outline)
        return composedInBands(drawingSize, frameShiftY);

    GraphicsContext context(truncateToInt32(drawingSize.width), truncateToInt32(drawingSize.height), drawingSize);
    context.saveGraphicsState();
    context.setShouldAntialias(true);
    // Only the colour's RGB survives: glyph cells show the background colour only where the
    // renderer filled them (non-transparent glyphs); the gaps stay fully transparent.
    const Color clearColor = renderAttributes.textureAtlasBackgroundColor.withAlpha(0);
    context.fillRectReplacing(Rect(0, 0, drawingSize.width, drawingSize.height), clearColor);

    // A hard red ring one pixel wide just outside every frame, drawn first: the frames are then
    // cleared again, so that every glyph pixel is exactly what the plain atlas holds and a ring
    // gives way where frames touch. A glyph without an image (a space) still shows where it sits;
    // a frame without size gets a mark of two by two pixels.
    context.saveGraphicsState();
    context.setShouldAntialias(false);
    context.setStrokeColor(Color{1, 0, 0, 1});
    for (const auto& record : glyphArray)
        context.strokeRect(record->placement.frame.offsetBy(0, -frameShiftY).insetBy(-0.5, -0.5), 1.0);
    for (const auto& record : glyphArray)
        context.fillRectReplacing(record->placement.frame.offsetBy(0, -frameShiftY), clearColor);
    context.restoreGraphicsState();
    drawGlyphImages(context, frameShiftY, -HUGE_VAL, HUGE_VAL);
    context.restoreGraphicsState();
    return context.bitmap();
}

void GlyphGenerator::drawGlyphImages(GraphicsContext& context, double frameShiftY, double bottom, double top) const
{
    context.saveGraphicsState();
    context.setShouldAntialias(true);
    for (const auto& record : glyphArray) {
        const Rect frame = record->placement.frame.offsetBy(0, -frameShiftY);
        // Smoothing reaches at most a pixel past a frame that lies off the pixel grid.
        if (!record->render.image.isNull() && frame.maxY() + 1 > bottom && frame.minY() - 1 < top)
            context.drawImage(record->render.image, frame, record->placement.glyphImageBounds);
    }
    context.restoreGraphicsState();
}

QImage GlyphGenerator::composedInBands(Size drawingSize, double frameShiftY) const
{
    // Each band of rows is drawn on its own and copied into place, side by side; the bands are the
    // same whatever the number of workers. Qt rounds a frame off the pixel grid to whole pixels,
    // and not alike on both sides of zero, and clips before it rounds: so each band's bitmap
    // reaches past the band by the tallest frame (within the atlas), every glyph that reaches into
    // the band lies in it whole or is cut where the atlas cuts it, and lands on the same pixels as
    // in one drawing of the whole atlas.
    const int width = truncateToInt32(drawingSize.width), height = truncateToInt32(drawingSize.height);
    QImage atlas = GraphicsContext(width, height, drawingSize).takeImage().pixels();
    if (atlas.isNull())
        return atlas;
    double tallest = 0;
    for (const auto& record : glyphArray) {
        if (!record->render.image.isNull())
            tallest = std::max(tallest, record->placement.frame.height());
    }
    const int reach = truncateToInt32(std::ceil(std::min(tallest, double(height)))) + 2;
    const int bands = (height + kAtlasBandRows - 1) / kAtlasBandRows;
    forEachIndexInParallel(bands, workerThreadCount(), [&](qsizetype b) {
        const int top = int(b) * kAtlasBandRows, rows = std::min(kAtlasBandRows, height - top);
        const int drawnTop = std::max(0, top - reach), drawnEnd = std::min(height, top + rows + reach);
        const int drawnRows = drawnEnd - drawnTop;
        GraphicsContext band(width, drawnRows, Size{drawingSize.width, double(drawnRows)});
        // The drawn rows' bottom lies this far above the atlas's bottom, in drawing units.
        const double drawnBottom = double(height - drawnEnd);
        const double bandBottom = double(drawnEnd - top - rows);
        drawGlyphImages(band, frameShiftY + drawnBottom, bandBottom, bandBottom + rows);
        const QImage& drawn = band.bitmap();
        for (int y = 0; y < rows; ++y)
            std::memcpy(atlas.scanLine(top + y), drawn.constScanLine(top - drawnTop + y), size_t(atlas.bytesPerLine()));
    });
    return atlas;
}

QImage GlyphGenerator::distanceFieldAtlas(bool outline) const
{
    const Size drawingSize = atlasBitmapSize();
    const int width = truncateToInt32(drawingSize.width), height = truncateToInt32(drawingSize.height);
    QImage atlas(width, height, QImage::Format_RGBA8888);
    if (atlas.isNull())
        return atlas;
    atlas.setDotsPerMeterX(kBitmapDotsPerMeter);
    atlas.setDotsPerMeterY(kBitmapDotsPerMeter);
    atlas.fill(distanceFieldFarOutside(renderAttributes.distanceFieldType));
    // Frames measure from the bottom of the full atlas; a cut-off atlas loses its bottom part.
    const double atlasHeight = std::max(0.0, textureAtlasSize.height);
    const auto topLeftOf = [&](const Rect& frame) {
        return QPoint(int(std::lround(frame.x())), int(std::lround(atlasHeight - frame.maxY())));
    };
    if (outline) {
        // As on plain atlases: a red ring just outside every frame, which the fields then cover
        // where frames touch.
        for (const auto& record : glyphArray) {
            const QPoint at = topLeftOf(record->placement.frame);
            const int w = int(std::lround(record->placement.frame.width())), h = int(std::lround(record->placement.frame.height()));
            for (int x = at.x() - 1; x <= at.x() + w; ++x) {
                for (int y : {at.y() - 1, at.y() + h}) {
                    if (x >= 0 && x < width && y >= 0 && y < height)
                        atlas.setPixelColor(x, y, Qt::red);
                }
            }
            for (int y = at.y(); y < at.y() + h; ++y) {
                for (int x : {at.x() - 1, at.x() + w}) {
                    if (x >= 0 && x < width && y >= 0 && y < height)
                        atlas.setPixelColor(x, y, Qt::red);
                }
            }
        }
    }
    // Fields are copied texel for texel: any resampling would change the distances they hold.
    for (const auto& record : glyphArray) {
        const QImage& field = record->render.fieldImage;
        if (field.isNull())
            continue;
        const QPoint at = topLeftOf(record->placement.frame);
        for (int y = 0; y < field.height(); ++y) {
            const int row = at.y() + y;
            if (row < 0 || row >= height)
                continue;
            const int x0 = std::max(0, -at.x()), x1 = std::min(field.width(), width - at.x());
            if (x1 > x0)
                std::memcpy(atlas.scanLine(row) + 4 * (at.x() + x0), field.constScanLine(y) + 4 * x0, size_t(x1 - x0) * 4);
        }
    }
    return atlas;
}

} // namespace lk
