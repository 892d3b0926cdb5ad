#include "render/InkExtent.h"

#include "render/GlyphRenderAttributes.h"
#include "render/PathAdditions.h"

#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace lk {

namespace {

constexpr double kInvisibleOverhang = 1e-3;
// More than any bitmap may have on a side: a render that needs it is refused as too large.
constexpr double kBeyondAnyBitmap = 1 << 24;

int wholePixelsBeyond(double overhang)
{
    if (!(overhang > kInvisibleOverhang))
        return 0;
    return int(std::ceil(std::min(overhang - kInvisibleOverhang, kBeyondAnyBitmap)));
}

} // namespace

SideRoom SideRoom::atLeast(const SideRoom& other) const
{
    return SideRoom{std::max(left, other.left), std::max(bottom, other.bottom), std::max(right, other.right),
                    std::max(top, other.top)};
}

bool fillLayerIsDrawn(const GlyphRenderAttributes& a)
{
    return a.fillType == 0 || a.fillType == 1 || (a.fillType == 2 && a.fillImage);
}

Rect outlineInkBounds(const BezierPath& placedGlyph, const GlyphRenderAttributes& a)
{
    const bool drawn = a.outline && (!a.fill || fillLayerIsDrawn(a)) && (a.outlineStyle == 0 || a.outlineStyle == 2)
        && (a.outlineFillType == 0 || a.outlineFillType == 1) && a.outlineWidth > 0;
    if (!drawn)
        return Rect();
    const double w = a.outlineWidth;
    // The centred band is the stroke itself; the outside one is the outer half of a stroke twice
    // as wide (a little wider still for a gradient).
    const double strokeWidth = a.outlineStyle == 0 ? w : (a.outlineFillType == 0 ? 2 * w : 2.1 * w);
    const Rect glyph = placedGlyph.bounds();
    if (a.outlineJoinStyle == 1 || a.outlineJoinStyle == 2)
        return glyph.insetBy(-strokeWidth / 2, -strokeWidth / 2);

    BezierPath stroke = placedGlyph;
    stroke.setLineWidth(strokeWidth);
    stroke.setLineJoinStyle(LineJoin::Miter);
    stroke.setMiterLimit(double(a.outlineMitreLimit));
    stroke.setFlatness(a.outlineSmoothness);
    // Measured on what is drawn: a solid band strokes the flattened outline, a gradient band fills
    // the area of the stroke.
    if (a.outlineFillType == 1)
        return unionRect(glyph, strokedPath(stroke).bounds());
    const QRectF area = QPainterPathStroker(stroke.toQPen(Qt::black)).createStroke(stroke.toQPainterPath(true)).boundingRect();
    return unionRect(glyph, Rect(area.x(), area.y(), area.width(), area.height()));
}

Rect shadowInkBounds(const Rect& ink, double offsetX, double offsetY, double blurRadius)
{
    if (ink.isEmpty())
        return Rect();
    // The blur's sigma is half the radius.
    const double reach = blurRadius > 0 ? 1.5 * blurRadius : 0;
    return ink.offsetBy(offsetX, offsetY).insetBy(-reach, -reach);
}

SideRoom roomMissing(const Rect& ink, const Rect& room)
{
    if (ink.isEmpty())
        return SideRoom();
    return SideRoom{wholePixelsBeyond(room.minX() - ink.minX()), wholePixelsBeyond(room.minY() - ink.minY()),
                    wholePixelsBeyond(ink.maxX() - room.maxX()), wholePixelsBeyond(ink.maxY() - room.maxY())};
}

} // namespace lk
