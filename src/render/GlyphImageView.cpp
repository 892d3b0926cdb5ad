#include "render/GlyphImageView.h"

#include "platform/Rounding.h"
#include "render/GlyphRenderAttributes.h"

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
        // Nothing to draw; the scratch image and the sizes of the previous render stay.
        clippedRect = Rect();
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
    const auto takeShadowRoom = [this]() {
        const Rect room = calculateShadowWithXoffset(shadowOffsetX, shadowOffsetY, shadowBlurRadius,
                                                     Size{requiredSizeWidth, requiredSizeHeight});
        requiredSizeWidth = float(room.width());
        requiredSizeHeight = float(room.height());
        return room.origin;
    };

    Point move;
    if (!a.outline) {
        if (glyphShadow)
            move = takeShadowRoom();
    } else if (a.outlineStyle == 0) {
        requiredSizeWidth += a.outlineWidth;
        requiredSizeHeight += a.outlineWidth;
        const Point shift = glyphShadow ? takeShadowRoom() : Point{};
        move = Point{w / 2 + shift.x, w / 2 + shift.y};
    } else if (a.outlineStyle == 1) {
        if (glyphShadow)
            move = takeShadowRoom();
    } else if (a.outlineStyle == 2) {
        requiredSizeWidth += 2 * a.outlineWidth + 1;
        requiredSizeHeight += 2 * a.outlineWidth + 1;
        if (glyphShadow) {
            const Point shift = takeShadowRoom();
            move = Point{w + shift.x, w + shift.y};
        } else {
            move = Point{w + 0.5, w + 0.5};
        }
    }
    // An unknown outline style gets neither outline nor shadow room.
    currentGlyphPath.translate(move.x, move.y);

    requiredSizeWidth = roundHalfAwayFromZeroF(requiredSizeWidth);
    requiredSizeHeight = roundHalfAwayFromZeroF(requiredSizeHeight);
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
    // The shadow's room counts even when the shadow was off, from the values the render stored.
    const Point shift = calculateShadowWithXoffset(shadowOffsetX, shadowOffsetY, shadowBlurRadius,
                                                   Size{requiredSizeWidth, requiredSizeHeight})
                            .origin;
    metrics.origin = Point{clippedRect.x() + originalXOffset - shift.x, baseline - clippedRect.y() + shift.y};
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
