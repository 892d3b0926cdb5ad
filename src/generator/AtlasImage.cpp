// The atlas bitmap the export writes: every glyph image drawn at its frame, and
// a variant with a red rectangle around each frame for checking glyph bounds.

#include "generator/GlyphGenerator.h"
#include "platform/GraphicsContext.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lk {

namespace {

// The layout never chooses more than this per side; a fixed size from a project may ask for more,
// and the bitmap then keeps the atlas's top-left part (where the rows start) instead of
// allocating without bound.
constexpr double kMaxAtlasBitmapSide = 8192;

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
    GraphicsContext context(truncateToInt32(drawingSize.width), truncateToInt32(drawingSize.height), drawingSize);
    // Frames measure from the bottom of the full atlas; a cut-off atlas loses its bottom part.
    const double frameShiftY = std::max(0.0, textureAtlasSize.height) - drawingSize.height;

    context.saveGraphicsState();
    context.setShouldAntialias(true);
    // Only the colour's RGB survives: glyph cells show the background colour only where the
    // renderer filled them (non-transparent glyphs); the gaps stay fully transparent.
    const Color clearColor = renderAttributes.textureAtlasBackgroundColor.withAlpha(0);
    context.fillRectReplacing(Rect(0, 0, drawingSize.width, drawingSize.height), clearColor);

    if (outline) {
        // A hard red ring one pixel wide just outside every frame, drawn first: the frames are
        // then cleared again, so that every glyph pixel is exactly what the plain atlas holds and
        // a ring gives way where frames touch. A glyph without an image (a space) still shows
        // where it sits; a frame without size gets a mark of two by two pixels.
        context.saveGraphicsState();
        context.setShouldAntialias(false);
        context.setStrokeColor(Color{1, 0, 0, 1});
        for (const auto& record : glyphArray)
            context.strokeRect(record->placement.frame.offsetBy(0, -frameShiftY).insetBy(-0.5, -0.5), 1.0);
        for (const auto& record : glyphArray)
            context.fillRectReplacing(record->placement.frame.offsetBy(0, -frameShiftY), clearColor);
        context.restoreGraphicsState();
    }
    for (const auto& record : glyphArray) {
        if (!record->render.image.isNull())
            context.drawImage(record->render.image, record->placement.frame.offsetBy(0, -frameShiftY),
                              record->placement.glyphImageBounds);
    }
    context.restoreGraphicsState();
    return context.bitmap();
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
    // Between the glyphs, the field's far outside: distance 0 in every channel that holds one.
    const DistanceFieldType type = renderAttributes.distanceFieldType;
    const bool multiChannel = type == DistanceFieldType::Msdf || type == DistanceFieldType::Mtsdf;
    const QColor farOutside = type == DistanceFieldType::Msdf ? QColor(0, 0, 0, 255)
                              : multiChannel                             ? QColor(0, 0, 0, 0)
                                                                         : QColor(255, 255, 255, 0);
    atlas.fill(farOutside);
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
