#include "render/GlyphImageView.h"

#include "platform/Rounding.h"
#include "render/GlyphRenderAttributes.h"
#include "render/InkExtent.h"

#include <algorithm>
#include <utility>

namespace lk {

GlyphImageView::GlyphImageView(quint16 glyphIndex, char32_t characterCode, const QString& characterString,
                               const Font& font)
{
    source.glyph = glyphIndex;
    source.charID = characterCode;
    source.currentFont = font;
    source.character = characterString;
    // An empty picture of one point until the first render replaces it.
    render.scratchImage.setSize(Size{1, 1});
}

void GlyphImageView::updateGlyphInfo()
{
    updateGlyphInfo(source.currentFont);
}

void GlyphImageView::updateGlyphInfo(const Font& sameFace)
{
    if (source.glyph != 0 && !adjustments.manualImage) {
        source.colorGlyph = sameFace.hasColorGlyphs() ? sameFace.colorGlyph(source.glyph) : nullptr;
        // A colour glyph is outlined and shadowed by its shape: its layers together, or the opaque
        // part of its picture, which has no outline of its own. It is measured by its shape and
        // its whole picture, so that the picture's soft edge beyond the opaque part is not cut.
        if (source.colorGlyph) {
            setGlyphOutline(source.colorGlyph->shape,
                            unionRect(source.colorGlyph->shape.bounds(), source.colorGlyph->bitmapRect),
                            sameFace.glyphAdvance(source.glyph));
            return;
        }
        Font::GlyphShape shape = sameFace.glyphShape(source.glyph);
        setGlyphOutline(std::move(shape.outline), shape.bounds, shape.advance);
        return;
    }
    box.metrics = Rect();
    if (adjustments.manualImage) {
        box.metrics = Rect(Point{}, render.image.size());
        source.originalMetrics = box.metrics;
        box.xOffset = 0;
        box.yOffset = 0;
        updatesForManualImage();
    }
    // A glyph the font lacks keeps everything else and renders nothing.
}

void GlyphImageView::setGlyphOutline(BezierPath outline, const Rect& bounds, double advance)
{
    box.metrics = bounds;
    source.baseline = -bounds.y();
    source.originalXOffset = float(bounds.x());
    source.originalMetrics = bounds;
    box.xOffset = roundHalfAwayFromZeroF(bounds.x());
    box.yOffset = roundHalfAwayFromZeroF(bounds.y());
    box.width = bounds.width();
    box.height = bounds.height();
    // The rounded box corner becomes the origin, so the outline keeps the fraction of its bearing.
    outline.translate(-box.xOffset, -box.yOffset);
    source.glyphPath = std::move(outline);
    box.xAdvance = roundHalfAwayFromZero(advance);
}

Rect GlyphImageView::calculateShadowWithXoffset(float xOffset, float yOffset, float blurRadius, Size size)
{
    const double ox = xOffset, oy = yOffset, b = blurRadius;
    const Rect shadowArea(ox - b, oy - b, size.width + 2 * b, size.height + 2 * b);
    const Rect room = unionRect(shadowArea, Rect(Point{}, size));
    return Rect(-double(float(room.x())), -double(float(room.y())), room.width(), room.height());
}

void GlyphImageView::generateGlyphImageWithAttributes(const SettingsDictionary& attributes)
{
    generateGlyphImageWithAttributes(GlyphRenderAttributes::fromDictionary(attributes));
}

void GlyphImageView::generateGlyphImageWithAttributes(const GlyphRenderAttributes& a)
{
    render.refusedAsTooLarge = false;
    render.fieldImage = QImage();
    if (a.distanceFieldType != DistanceFieldType::None) {
        generateDistanceField(a);
        return;
    }

    render.glyphShadow = a.shadow;
    render.shadowOffsetX = a.shadowOffsetX;
    render.shadowOffsetY = a.shadowOffsetY;
    render.shadowBlurRadius = roundHalfAwayFromZeroF(a.shadowBlurRadius);
    render.currentGlyphPath = source.glyphPath;

    if ((box.metrics.width() == 0 && box.metrics.height() == 0) || render.currentGlyphPath.bounds().isZero()) {
        // Nothing to draw; the scratch image and the sizes of the previous render stay. The
        // offsets count the room a shadow would take, as long as the shadow is on.
        render.clippedRect = Rect();
        render.offsetRoom = render.glyphShadow
            ? calculateShadowWithXoffset(render.shadowOffsetX, render.shadowOffsetY, render.shadowBlurRadius,
                                         Size{render.requiredSizeWidth, render.requiredSizeHeight})
                  .origin
            : Point{};
        return;
    }

    placeGlyphInBitmap(a);
    if (keepsBitmapWithinLimits())
        paintGlyph(a);
}

bool GlyphImageView::keepsBitmapWithinLimits()
{
    const double w = render.requiredSizeWidth, h = render.requiredSizeHeight;
    // Written as negations so that a NaN or an infinity from a broken project is refused too.
    if (!(w <= kMaxBitmapSide && h <= kMaxBitmapSide && (w < 1 || h < 1 || w * h <= kMaxBitmapPixels))) {
        render.refusedAsTooLarge = true;
        render.clippedRect = Rect();
        render.scratchImage = Image();
        return false;
    }
    if (!(w >= 1 && h >= 1)) {
        // Only a negative padding or outline width shrinks a bitmap this far.
        render.clippedRect = Rect();
        render.scratchImage = Image();
        return false;
    }
    return true;
}

void GlyphImageView::placeGlyphInBitmap(const GlyphRenderAttributes& a)
{
    const double padding = double(a.glyphPadding);
    const double w = a.outlineWidth;

    // Half a pixel for the anti-aliased edge and one pixel of lead on each axis.
    render.requiredSizeWidth = float(box.metrics.width() + 0.5 + 2 * padding + 1.0);
    render.requiredSizeHeight = float(box.metrics.height() + 0.5 + 2 * padding + 1.0);
    render.currentGlyphPath.translate(padding + 1, padding + 1);

    // Grows the bitmap by the shadow's room; answers the shift that room needs at left and bottom.
    bool shadowRoomTaken = false;
    const auto takeShadowRoom = [this, &shadowRoomTaken]() {
        const Rect room
            = calculateShadowWithXoffset(render.shadowOffsetX, render.shadowOffsetY, render.shadowBlurRadius,
                                         Size{render.requiredSizeWidth, render.requiredSizeHeight});
        render.requiredSizeWidth = float(room.width());
        render.requiredSizeHeight = float(room.height());
        shadowRoomTaken = true;
        return room.origin;
    };

    Point move;
    Point shadowShift;
    if (!a.outline) {
        if (render.glyphShadow)
            move = shadowShift = takeShadowRoom();
    } else if (a.outlineStyle == 0) {
        render.requiredSizeWidth += a.outlineWidth;
        render.requiredSizeHeight += a.outlineWidth;
        if (render.glyphShadow)
            shadowShift = takeShadowRoom();
        move = Point{w / 2 + shadowShift.x, w / 2 + shadowShift.y};
    } else if (a.outlineStyle == 1) {
        if (render.glyphShadow)
            move = shadowShift = takeShadowRoom();
    } else if (a.outlineStyle == 2) {
        render.requiredSizeWidth += 2 * a.outlineWidth + 1;
        render.requiredSizeHeight += 2 * a.outlineWidth + 1;
        if (render.glyphShadow) {
            shadowShift = takeShadowRoom();
            move = Point{w + shadowShift.x, w + shadowShift.y};
        } else {
            move = Point{w + 0.5, w + 0.5};
        }
    }
    // An unknown outline style gets neither outline nor shadow room.
    render.currentGlyphPath.translate(move.x, move.y);

    render.requiredSizeWidth = roundHalfAwayFromZeroF(render.requiredSizeWidth);
    render.requiredSizeHeight = roundHalfAwayFromZeroF(render.requiredSizeHeight);
    render.offsetRoom = shadowShift;

    // The room the outline style planned beyond the glyph's edge, on the left/bottom and the
    // right/top: the outside style's extra pixel lies on the far side when the shadow took room.
    double plannedNear = 0, plannedFar = 0;
    if (a.outline && a.outlineStyle == 0) {
        plannedNear = plannedFar = w / 2;
    } else if (a.outline && a.outlineStyle == 2) {
        plannedNear = shadowRoomTaken ? w : w + 0.5;
        plannedFar = shadowRoomTaken ? w + 1 : w + 0.5;
    }
    growBitmapForInk(a, plannedNear, plannedFar);
}

void GlyphImageView::growBitmapForInk(const GlyphRenderAttributes& a, double plannedNear, double plannedFar)
{
    // What the room above plans can fall short of what is drawn: mitre spikes reach past the
    // outline's room, a blurred shadow fades out beyond its radius, and without padding the
    // glyph's own edge can pass the bitmap's. The bitmap then grows on the sides that fall short,
    // by whole pixels so that the glyph keeps its place in the pixel grid, and the published
    // offsets take the room added at the left and the bottom, so the glyph lands where it would
    // have landed.
    if (a.fill && !fillLayerIsDrawn(a))
        return; // nothing is drawn at all
    const double padding = double(a.glyphPadding);
    const Rect bitmap(0, 0, render.requiredSizeWidth, render.requiredSizeHeight);
    // A negative padding crops the glyph on purpose, by as much as it is negative.
    const double crop = std::max(0.0, -padding);
    const Rect drawable = bitmap.insetBy(-crop, -crop);

    const Rect glyph = render.currentGlyphPath.bounds();
    const Rect outline = outlineInkBounds(render.currentGlyphPath, a);
    const Rect ink = unionRect(glyph, outline);
    SideRoom grow = roomMissing(ink, drawable);
    if (!outline.isEmpty()) {
        // The outline keeps the padding clear unless its own planned room already reaches into it.
        const Rect planned(glyph.minX() - plannedNear, glyph.minY() - plannedNear,
                           glyph.width() + plannedNear + plannedFar, glyph.height() + plannedNear + plannedFar);
        const double inset = std::max(0.0, padding);
        grow = grow.atLeast(roomMissing(outline, unionRect(bitmap.insetBy(inset, inset), planned)));
    }
    if (render.glyphShadow)
        grow = grow.atLeast(roomMissing(
            shadowInkBounds(ink, render.shadowOffsetX, render.shadowOffsetY, render.shadowBlurRadius), drawable));
    if (grow.isNone())
        return;
    render.currentGlyphPath.translate(grow.left, grow.bottom);
    render.requiredSizeWidth += float(grow.left + grow.right);
    render.requiredSizeHeight += float(grow.bottom + grow.top);
    render.offsetRoom = Point{render.offsetRoom.x + grow.left, render.offsetRoom.y + grow.bottom};
}

void GlyphImageView::updateGlyphImage()
{
    if (adjustments.manualImage)
        return;
    if (render.clippedRect != placement.glyphImageBounds) {
        placement.glyphImageBounds = render.clippedRect;
        box.width = render.clippedRect.width();
        box.height = render.clippedRect.height();
        placement.frame.size = render.clippedRect.size;
        placement.sizeChanged = true;
    }
    // Only room the bitmap really has moves the glyph: an engine places the bitmap by these offsets.
    box.metrics.origin = Point{render.clippedRect.x() + source.originalXOffset - render.offsetRoom.x,
                               source.baseline - render.clippedRect.y() + render.offsetRoom.y};
    box.yOffset = roundHalfAwayFromZeroF(box.metrics.y());
    box.xOffset = roundHalfAwayFromZeroF(box.metrics.x());
    box.width = render.clippedRect.width();
    box.height = render.clippedRect.height();
    render.image = Image();
    if (box.metrics.width() != 0 || box.metrics.height() != 0)
        render.image = render.scratchImage;
}

bool GlyphImageView::loadImageNamed(const QString& path)
{
    // One point per pixel, whatever resolution the file records.
    render.image = Image::fromFile(path);
    if (render.image.isNull()) {
        // Without a document there is no stored per-glyph value to switch back; the record shows
        // its rendered image again.
        updateGlyphImage();
        return false;
    }
    updatesForManualImage();
    return true;
}

void GlyphImageView::updatesForManualImage()
{
    adjustments.manualImage = true;
    render.clippedRect = Rect(Point{}, render.image.size());
    box.metrics = render.clippedRect;
    box.xOffset = 0;
    box.yOffset = 0;
    placement.glyphImageBounds = render.clippedRect;
    box.width = render.image.size().width;
    box.height = render.image.size().height;
    placement.frame.size = render.image.size();
    placement.sizeChanged = true;
    box.xAdvance = box.width;
    // The per-glyph entry in the project is written by the document; a headless record has none.
}

} // namespace lk
