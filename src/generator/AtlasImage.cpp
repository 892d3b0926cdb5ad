// The atlas bitmap the export writes: every glyph image drawn at its frame, and
// a variant with a red rectangle around each frame for checking glyph bounds.

#include "generator/GlyphGenerator.h"
#include "platform/GraphicsContext.h"
#include "platform/Rounding.h"

#include <algorithm>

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

QImage GlyphGenerator::generateTextureAtlasWithOutline(bool outline) const
{
    const Size drawingSize{boundedSide(textureAtlasSize.width), boundedSide(textureAtlasSize.height)};
    // A fractional atlas size (a fixed size times the scale) is squeezed into whole pixels.
    GraphicsContext context(truncateToInt32(drawingSize.width), truncateToInt32(drawingSize.height), drawingSize);
    // Frames measure from the bottom of the full atlas; a cut-off atlas loses its bottom part.
    const double frameShiftY = std::max(0.0, textureAtlasSize.height) - drawingSize.height;

    context.saveGraphicsState();
    context.setShouldAntialias(true);
    // Only the colour's RGB survives: glyph cells show the background colour only where the
    // renderer filled them (non-transparent glyphs); the gaps stay fully transparent.
    const Color clearColor = textureAtlasBackgroundColor.value_or(Color::clear()).withAlpha(0);
    context.fillRectReplacing(Rect(0, 0, drawingSize.width, drawingSize.height), clearColor);

    for (const auto& record : glyphArray) {
        const Rect frame = record->frame.offsetBy(0, -frameShiftY);
        if (!record->image.isNull())
            context.drawImage(record->image, frame, record->glyphImageBounds);
        if (outline) {
            // Hard-edged half-unit lines show the exact frame; a glyph without an image (a
            // space) still shows where it sits.
            context.setShouldAntialias(false);
            context.saveGraphicsState();
            context.setStrokeColor(Color{1, 0, 0, 1});
            context.strokeRect(frame, 0.5);
            context.restoreGraphicsState();
        }
    }
    context.restoreGraphicsState();
    return context.bitmap();
}

} // namespace lk
