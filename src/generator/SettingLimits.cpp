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

double glyphInkAllowance(const GlyphBitmapRoom& room)
{
    double allowance = 1;
    const bool mitreBand = room.outline && (room.outlineStyle == 0 || room.outlineStyle == 2)
        && room.outlineJoinStyle != 1 && room.outlineJoinStyle != 2;
    if (mitreBand) {
        // A mitre reaches at most the limit times half the line width from the outline, and a
        // join past the limit is bevelled.
        const double lineWidth = room.outlineStyle == 0 ? room.outlineWidth : 2.1 * room.outlineWidth;
        const double planned = room.outlineStyle == 0 ? room.outlineWidth / 2 : room.outlineWidth;
        allowance += std::max(0.0, std::max(room.outlineMitreLimit, 1.0) * lineWidth / 2 - planned);
    }
    // The blur fades out within one and a half radii, half a radius past its room.
    if (room.shadow)
        allowance += room.shadowBlurRadius / 2;
    return allowance;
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
    const bool shadowRoom = room.shadow;
    if (room.outline) {
        const double growth = room.outlineStyle == 0 ? room.outlineWidth
            : room.outlineStyle == 2                 ? 2 * room.outlineWidth + 1
                                                     : 0;
        width += growth;
        height += growth;
    }
    // An outline style the renderer does not know plans no shadow room, but the bitmap grows by as
    // much for the shadow it draws.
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
    const double allowance = 2 * glyphInkAllowance(room);
    return std::min((width + allowance) * (height + allowance), GlyphImageView::kMaxBitmapPixels);
}

} // namespace lk

namespace lk {

GlyphMemoryPlan glyphMemoryPlan(const std::vector<double>& bitmapPixelsAtMost, int availableWorkers)
{
    using namespace settingLimits;
    double kept = 0;
    double largest = 0;
    for (double pixels : bitmapPixelsAtMost) {
        kept += pixels * 4;
        largest = std::max(largest, pixels);
    }
    const double perRender = largest * kRenderBytesPerBitmapPixel;
    const double budget = kMaxGlyphPixelsInAll * 4;
    GlyphMemoryPlan plan;
    plan.bytesWithOneWorker = kept + perRender;
    if (plan.bytesWithOneWorker > budget) {
        plan.workers = 0;
        return plan;
    }
    const double room = perRender > 0 ? std::floor((budget - kept) / perRender) : double(availableWorkers);
    plan.workers = int(std::clamp(room, 1.0, double(std::max(availableWorkers, 1))));
    return plan;
}

} // namespace lk
