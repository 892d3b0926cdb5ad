// The distance-field half of a glyph render: in place of the styled glyph, the field of its
// outline, with room around it for the field's range.

#include "render/GlyphImageView.h"

#include "render/GlyphRenderAttributes.h"

namespace lk {

void GlyphImageView::generateDistanceField(const GlyphRenderAttributes& styled)
{
    // In a field the glyph is its shape: fill, outline and shadows are the engine's to draw.
    const GlyphRenderAttributes a = styled.forDistanceFieldLayout();
    render.glyphShadow = false;
    render.shadowOffsetX = render.shadowOffsetY = render.shadowBlurRadius = 0;
    render.currentGlyphPath = source.glyphPath;
    render.offsetRoom = Point{};
    if ((box.metrics.width() == 0 && box.metrics.height() == 0) || render.currentGlyphPath.bounds().isZero()) {
        render.clippedRect = Rect();
        return;
    }
    placeGlyphInBitmap(a);
    if (!keepsBitmapWithinLimits())
        return;
    // The field's room counts in the published offsets, so the glyph's edge lands where the plain
    // glyph's would; the user's padding stays as it is for plain glyphs.
    const double room = distanceFieldRoom(a.distanceFieldRange);
    render.offsetRoom = Point{render.offsetRoom.x + room, render.offsetRoom.y + room};
    render.scratchImage = Image();
    render.fieldImage = renderDistanceField(render.currentGlyphPath, a.distanceFieldType, a.distanceFieldRange,
                                            int(render.requiredSizeWidth), int(render.requiredSizeHeight));
    render.scratchImage = Image(render.fieldImage);
    render.clippedRect = Rect(0, 0, render.requiredSizeWidth, render.requiredSizeHeight);
}

} // namespace lk
