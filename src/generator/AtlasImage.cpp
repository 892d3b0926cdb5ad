// The atlas bitmap the export writes: every glyph image drawn at its frame, and
// a variant with a red rectangle around each frame for checking glyph bounds.

#include "generator/GlyphGenerator.h"
#include "platform/GraphicsContext.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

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

} // namespace lk
