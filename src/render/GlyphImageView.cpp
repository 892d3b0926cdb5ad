#include "render/GlyphImageView.h"

#include "platform/Rounding.h"
#include "render/GlyphRenderAttributes.h"
#include "render/InkExtent.h"

#include <algorithm>

namespace lk {

GlyphImageView::GlyphImageView(quint16 glyphIndex, quint16 characterCode, const QString& characterString,
                               const Font& font)
    : glyph(glyphIndex)
    , charID(characterCode)
    , currentFont(font)
    , character(characterString)
{
    // An empty picture of one point until the first render replaces it.
    scratchImage.setSize(Size{1, 1});
}

void GlyphImageView::updateGlyphInfo()
{
    if (glyph != 0 && !manualImage) {
        setGlyphOutline(currentFont.glyphOutline(glyph), currentFont.glyphBoundingRect(glyph),
                        currentFont.glyphAdvance(glyph));
        return;
    }
    metrics = Rect();
    if (manualImage) {
        metrics = Rect(Point{}, image.size());
        originalMetrics = metrics;
        xOffset = 0;
        yOffset = 0;
        updatesForManualImage();
    }
    // A glyph the font lacks keeps everything else and renders nothing.
}

void GlyphImageView::setGlyphOutline(const BezierPath& outline, const Rect& bounds, double advance)
{
    metrics = bounds;
    baseline = -bounds.y();
    originalXOffset = float(bounds.x());
    originalMetrics = bounds;
    xOffset = roundHalfAwayFromZeroF(bounds.x());
    yOffset = roundHalfAwayFromZeroF(bounds.y());
    width = bounds.width();
    height = bounds.height();
    // The rounded box corner becomes the origin, so the outline keeps the fraction of its bearing.
    glyphPath = outline.translated(-xOffset, -yOffset);
    xAdvance = roundHalfAwayFromZero(advance);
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
    refusedAsTooLarge = false;

    glyphShadow = a.shadow;
    shadowOffsetX = a.shadowOffsetX;
    shadowOffsetY = a.shadowOffsetY;
    shadowBlurRadius = roundHalfAwayFromZeroF(a.shadowBlurRadius);
    currentGlyphPath = glyphPath;

    if ((metrics.width() == 0 && metrics.height() == 0) || currentGlyphPath.bounds().isZero()) {
        // Nothing to draw; the scratch image and the sizes of the previous render stay. The
        // offsets count the room a shadow would take, as long as the shadow is on.
        clippedRect = Rect();
        offsetRoom = glyphShadow ? calculateShadowWithXoffset(shadowOffsetX, shadowOffsetY, shadowBlurRadius,
                                                              Size{requiredSizeWidth, requiredSizeHeight})
                                       .origin
                                 : Point{};
        return;
    }

    placeGlyphInBitmap(a);

    const double w = requiredSizeWidth, h = requiredSizeHeight;
    // Written as negations so that a NaN or an infinity from a broken project is refused too.
    if (!(w <= kMaxBitmapSide && h <= kMaxBitmapSide && (w < 1 || h < 1 || w * h <= kMaxBitmapPixels))) {
        refusedAsTooLarge = true;
        clippedRect = Rect();
        scratchImage = Image();
        return;
    }
    if (!(w >= 1 && h >= 1)) {
        // Only a negative padding or outline width shrinks a bitmap this far.
        clippedRect = Rect();
        scratchImage = Image();
        return;
    }

    paintGlyph(a);
}

void GlyphImageView::placeGlyphInBitmap(const GlyphRenderAttributes& a)
{
    const double padding = double(a.glyphPadding);
    const double w = a.outlineWidth;

    // Half a pixel for the anti-aliased edge and one pixel of lead on each axis.
    requiredSizeWidth = float(metrics.width() + 0.5 + 2 * padding + 1.0);
    requiredSizeHeight = float(metrics.height() + 0.5 + 2 * padding + 1.0);
    currentGlyphPath.translate(padding + 1, padding + 1);

    // Grows the bitmap by the shadow's room; answers the shift that room needs at left and bottom.
    bool shadowRoomTaken = false;
    const auto takeShadowRoom = [this, &shadowRoomTaken]() {
        const Rect room = calculateShadowWithXoffset(shadowOffsetX, shadowOffsetY, shadowBlurRadius,
                                                     Size{requiredSizeWidth, requiredSizeHeight});
        requiredSizeWidth = float(room.width());
        requiredSizeHeight = float(room.height());
        shadowRoomTaken = true;
        return room.origin;
    };

    Point move;
    Point shadowShift;
    if (!a.outline) {
        if (glyphShadow)
            move = shadowShift = takeShadowRoom();
    } else if (a.outlineStyle == 0) {
        requiredSizeWidth += a.outlineWidth;
        requiredSizeHeight += a.outlineWidth;
        if (glyphShadow)
            shadowShift = takeShadowRoom();
        move = Point{w / 2 + shadowShift.x, w / 2 + shadowShift.y};
    } else if (a.outlineStyle == 1) {
        if (glyphShadow)
            move = shadowShift = takeShadowRoom();
    } else if (a.outlineStyle == 2) {
        requiredSizeWidth += 2 * a.outlineWidth + 1;
        requiredSizeHeight += 2 * a.outlineWidth + 1;
        if (glyphShadow) {
            shadowShift = takeShadowRoom();
            move = Point{w + shadowShift.x, w + shadowShift.y};
        } else {
            move = Point{w + 0.5, w + 0.5};
        }
    }
    // An unknown outline style gets neither outline nor shadow room.
    currentGlyphPath.translate(move.x, move.y);

    requiredSizeWidth = roundHalfAwayFromZeroF(requiredSizeWidth);
    requiredSizeHeight = roundHalfAwayFromZeroF(requiredSizeHeight);
    offsetRoom = shadowShift;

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
    const Rect bitmap(0, 0, requiredSizeWidth, requiredSizeHeight);
    // A negative padding crops the glyph on purpose, by as much as it is negative.
    const double crop = std::max(0.0, -padding);
    const Rect drawable = bitmap.insetBy(-crop, -crop);

    const Rect glyph = currentGlyphPath.bounds();
    const Rect outline = outlineInkBounds(currentGlyphPath, a);
    const Rect ink = unionRect(glyph, outline);
    SideRoom grow = roomMissing(ink, drawable);
    if (!outline.isEmpty()) {
        // The outline keeps the padding clear unless its own planned room already reaches into it.
        const Rect planned(glyph.minX() - plannedNear, glyph.minY() - plannedNear,
                           glyph.width() + plannedNear + plannedFar, glyph.height() + plannedNear + plannedFar);
        const double inset = std::max(0.0, padding);
        grow = grow.atLeast(roomMissing(outline, unionRect(bitmap.insetBy(inset, inset), planned)));
    }
    if (glyphShadow)
        grow = grow.atLeast(roomMissing(shadowInkBounds(ink, shadowOffsetX, shadowOffsetY, shadowBlurRadius), drawable));
    if (grow.isNone())
        return;
    currentGlyphPath.translate(grow.left, grow.bottom);
    requiredSizeWidth += float(grow.left + grow.right);
    requiredSizeHeight += float(grow.bottom + grow.top);
    offsetRoom = Point{offsetRoom.x + grow.left, offsetRoom.y + grow.bottom};
}

void GlyphImageView::updateGlyphImage()
{
    if (manualImage)
        return;
    if (clippedRect != glyphImageBounds) {
        glyphImageBounds = clippedRect;
        width = clippedRect.width();
        height = clippedRect.height();
        frame.size = clippedRect.size;
        sizeChanged = true;
    }
    // Only room the bitmap really has moves the glyph: an engine places the bitmap by these offsets.
    metrics.origin =
        Point{clippedRect.x() + originalXOffset - offsetRoom.x, baseline - clippedRect.y() + offsetRoom.y};
    yOffset = roundHalfAwayFromZeroF(metrics.y());
    xOffset = roundHalfAwayFromZeroF(metrics.x());
    width = clippedRect.width();
    height = clippedRect.height();
    image = Image();
    if (metrics.width() != 0 || metrics.height() != 0)
        image = scratchImage;
}

bool GlyphImageView::loadImageNamed(const QString& path)
{
    // One point per pixel, whatever resolution the file records.
    image = Image::fromFile(path);
    if (image.isNull()) {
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
    manualImage = true;
    clippedRect = Rect(Point{}, image.size());
    metrics = clippedRect;
    xOffset = 0;
    yOffset = 0;
    glyphImageBounds = clippedRect;
    width = image.size().width;
    height = image.size().height;
    frame.size = image.size();
    sizeChanged = true;
    xAdvance = width;
    // The per-glyph entry in the project is written by the document; a headless record has none.
}

} // namespace lk
