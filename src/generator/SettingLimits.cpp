#include "generator/SettingLimits.h"

#include "render/GlyphImageView.h"

#include <algorithm>
#include <cmath>

namespace lk {

namespace {

// One side of the room a drop shadow needs: the bitmap united with the shadow's own rectangle.
double sideWithShadowRoom(double side, double offset, double blurRadius)
{
    return std::max(side, side + offset + blurRadius) - std::min(0.0, offset - blurRadius);
}

} // namespace

double clampedSetting(double value, double low, double high)
{
    return std::clamp(std::isnan(value) ? 0.0 : value, low, high);
}

double glyphBitmapPixelsAtMost(Size outlineSize, const GlyphBitmapRoom& room)
{
    // An outline of no size (a space, a glyph the font lacks) draws nothing at all.
    if (outlineSize.width == 0 && outlineSize.height == 0)
        return 0;
    // The renderer's own sizes: half a pixel for the anti-aliased edge, a pixel of lead, the
    // padding on both sides, then the outline's growth for its style and the shadow's room.
    double width = outlineSize.width + 1.5 + 2 * room.padding;
    double height = outlineSize.height + 1.5 + 2 * room.padding;
    bool shadowRoom = room.shadow;
    if (room.outline) {
        const double growth = room.outlineStyle == 0 ? room.outlineWidth
            : room.outlineStyle == 2                 ? 2 * room.outlineWidth + 1
                                                     : 0;
        width += growth;
        height += growth;
        // An outline style the renderer does not know gets no shadow room either.
        shadowRoom = room.shadow && room.outlineStyle >= 0 && room.outlineStyle <= 2;
    }
    if (shadowRoom) {
        width = sideWithShadowRoom(width, room.shadowOffsetX, room.shadowBlurRadius);
        height = sideWithShadowRoom(height, room.shadowOffsetY, room.shadowBlurRadius);
    }
    // The renderer rounds to whole pixels in single precision; one pixel more covers that.
    width += 1;
    height += 1;
    // Written as negations so that a NaN counts as nothing drawn.
    if (!(width >= 1 && height >= 1))
        return 0;
    // Clearly beyond the renderer's limits: refused without being allocated.
    if (!(width - 2 <= GlyphImageView::kMaxBitmapSide && height - 2 <= GlyphImageView::kMaxBitmapSide
          && (width - 2) * (height - 2) <= GlyphImageView::kMaxBitmapPixels))
        return 0;
    return std::min(width * height, GlyphImageView::kMaxBitmapPixels);
}

} // namespace lk
