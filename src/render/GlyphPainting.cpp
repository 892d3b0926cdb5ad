// The painting half of a glyph render: background, drop shadow, fill, inner
// shadow and outline, drawn into the record's own bitmap.

#include "render/GlyphImageView.h"

#include "platform/Rounding.h"
#include "render/GlyphRenderAttributes.h"
#include "render/GradientModel.h"
#include "render/OutlineBand.h"
#include "render/PathAdditions.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace lk {

namespace {

// The fill shares its anti-aliased edge with the inner shadow, an inside band and an outside band,
// which are painted so that the edge's coverage is shared rather than stacked: a pixel the edge cuts
// is as opaque as the fill and the band that meet there. An outside gradient band of at least a
// pixel with a translucent stop lets the fill's edge show through, so that fill is always smooth.
bool fillAntialiasing(const GlyphRenderAttributes& a)
{
    if (a.outline && a.outlineStyle == 2 && a.outlineWidth >= 1.0f && a.outlineFillType == 1 && a.outlineGradient
        && !a.outlineGradient->isOpaque())
        return true;
    return a.textureAntiAliasing;
}

// Paints the gradient inside the shape with its end stops at the far sides of the shape's own
// bounds. The rectangle painted is a pixel larger all round, with the stops moved inwards by as
// much, so that the rectangle's anti-aliased edge does not thin the shape's outermost pixels.
Gradient gradientSpanning(const Gradient& gradient, const Rect& bounds, double angleSetting)
{
    const double angle = gradientDrawingAngle(angleSetting) * std::numbers::pi / 180;
    const double reach = std::fabs(std::cos(angle)) + std::fabs(std::sin(angle));
    const double span = bounds.width() * std::fabs(std::cos(angle)) + bounds.height() * std::fabs(std::sin(angle));
    std::vector<Gradient::Stop> stops = gradient.stops();
    for (Gradient::Stop& stop : stops)
        stop.location = (reach + stop.location * span) / (span + 2 * reach);
    return Gradient(std::move(stops), gradient.colorSpace());
}

void drawGradientSpanningShape(GraphicsContext& context, const std::optional<Gradient>& gradient,
                               const BezierPath& shape, double angleSetting)
{
    if (!gradient)
        return;
    drawGradientInPath(context, gradientSpanning(*gradient, shape.bounds(), angleSetting), shape, angleSetting, 1.0);
}

// A round-join band in its colour or gradient, each pixel weighed by the exact coverage of the
// points within `reach` of the edge on either side (on one side for a centred outline, whose
// reach is half its width). The gradient spans what the stroke of the same band would cover, as
// it does for the other joins.
Image roundJoinBand(const GlyphRenderAttributes& a, const BezierPath& glyph, double reach, int width, int height)
{
    const QImage coverage = outlineBandCoverage(glyph, 2 * reach, OutlineBandSide::Centred, width, height,
                                                a.textureAntiAliasing);
    GraphicsContext paint(width, height);
    if (a.outlineFillType == 0) {
        paint.fillRectReplacing(Rect(0, 0, width, height), a.outlineColor);
    } else if (a.outlineGradient) {
        BezierPath stroke = glyph;
        stroke.setLineWidth(a.outlineStyle == 0 ? a.outlineWidth : 2.1 * a.outlineWidth);
        stroke.setLineJoinStyle(LineJoin::Round);
        const Rect bounds = strokedPath(stroke).bounds();
        paint.drawLinearGradient(gradientSpanning(*a.outlineGradient, bounds, a.outlineAngle),
                                 bounds.insetBy(-1, -1), gradientDrawingAngle(a.outlineAngle));
    }
    QImage band = paint.bitmap();
    for (int y = 0; y < height && !coverage.isNull(); ++y) {
        const uchar* weights = coverage.constScanLine(y);
        uchar* pixel = band.scanLine(y);
        for (int x = 0; x < 4 * width; ++x)
            pixel[x] = uchar((pixel[x] * weights[x / 4] + 127) / 255);
    }
    return Image(band);
}

LineJoin lineJoinForStyle(qint64 style)
{
    switch (style) {
    case 1: return LineJoin::Round;
    case 2: return LineJoin::Bevel;
    default: return LineJoin::Miter;
    }
}

} // namespace

void GlyphImageView::paintGlyph(const GlyphRenderAttributes& a)
{
    const bool antialiasFill = fillAntialiasing(a);
    const int pixelWidth = int(render.requiredSizeWidth);
    const int pixelHeight = int(render.requiredSizeHeight);

    GraphicsContext context(pixelWidth, pixelHeight);
    context.saveGraphicsState();
    context.setShouldAntialias(a.textureAntiAliasing);
    // The previous bitmap goes before the new one is painted, so that only one is held at a time.
    render.scratchImage = Image();

    const Rect bitmapRect(0, 0, pixelWidth, pixelHeight);
    context.fillRectReplacing(bitmapRect, a.nonTransparentGlyphs ? a.textureAtlasBackgroundColor : Color::clear());
    if (a.shadow) {
        // Set after the background, which therefore casts no shadow.
        letterShadow.offsetX = render.shadowOffsetX;
        letterShadow.offsetY = render.shadowOffsetY;
        letterShadow.blurRadius = render.shadowBlurRadius;
        letterShadow.color = a.shadowColor;
        context.setShadow(letterShadow);
    }

    if (a.fill) {
        render.currentGlyphPath.setFlatness(a.fillSmoothness);
        const double innerBlur = roundHalfAwayFromZeroF(a.innerShadowBlurRadius);
        const bool fillDrawn = a.fillType == 0 || a.fillType == 1 || (a.fillType == 2 && a.fillImage);
        // Fill, inner shadow and outline share one layer, so together they cast one drop shadow.
        if (fillDrawn) {
            context.beginTransparencyLayer();
            context.setShouldAntialias(antialiasFill);
            if (source.colorGlyph && !a.colorGlyphsAsShapes) {
                // The glyph's own colours stand in the fill's place: the fill does not recolour them.
                drawColorGlyph(a, context);
            } else if (a.fillType == 0) {
                context.setFillColor(a.fillColor);
                context.fillPath(render.currentGlyphPath);
            } else if (a.fillType == 1) {
                // The gradient spans the glyph's bounds grown by a pixel, past its anti-aliased edge.
                drawGradientInPath(context, a.fillGradient, render.currentGlyphPath, a.fillAngle, 1.0);
            } else {
                context.fillPathWithPattern(render.currentGlyphPath, *a.fillImage);
            }
            context.setShouldAntialias(a.textureAntiAliasing);
            if (a.innerShadow)
                drawInnerShadow(innerLetterShadow, Point{a.innerShadowOffsetX, a.innerShadowOffsetY}, innerBlur,
                                a.innerShadowColor, context, InsideShape::InPlaceOfFill);
            if (a.outline)
                drawOutlineWithAttributes(a, context, antialiasFill);
            context.endTransparencyLayer();
        }
    } else if (a.outline) {
        drawOutlineWithAttributes(a, context, antialiasFill);
    }

    render.scratchImage = context.takeImage();
    render.clippedRect = bitmapRect;
    context.restoreGraphicsState();
}

void GlyphImageView::drawColorGlyph(const GlyphRenderAttributes& a, GraphicsContext& context)
{
    const ColorGlyph& colours = *source.colorGlyph;
    // The shape was moved into the bitmap by translations only, and the colours go with it.
    const Point from = colours.shape.bounds().origin, to = render.currentGlyphPath.bounds().origin;
    const double dx = to.x - from.x, dy = to.y - from.y;
    for (const ColorGlyphLayer& layer : colours.layers) {
        BezierPath path = layer.path.translated(dx, dy);
        path.setFlatness(a.fillSmoothness);
        // A layer in the text's own colour takes the fill colour.
        context.setFillColor(layer.color.value_or(a.fillColor));
        context.fillPath(path);
    }
    if (!colours.bitmap.isNull()) {
        const Rect placed(colours.bitmapRect.x() + dx, colours.bitmapRect.y() + dy, colours.bitmapRect.width(),
                          colours.bitmapRect.height());
        // The strike is scaled to the pixels it covers by averaging every source pixel a target
        // pixel spans (Qt's smooth scaling does so when it shrinks), then placed at its fraction
        // of a pixel; resampling the strike straight into place would skip source pixels.
        const int width = std::max(1, int(std::lround(placed.width())));
        const int height = std::max(1, int(std::lround(placed.height())));
        const QImage scaled = colours.bitmap.pixels().scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        context.drawImage(Image(scaled, placed.size), placed, Rect());
    }
}

void GlyphImageView::drawInnerShadow(Shadow& shadow, Point offset, double blurRadius, const Color& color,
                                     GraphicsContext& context, InsideShape where)
{
    shadow.offsetX = offset.x;
    shadow.offsetY = offset.y;
    shadow.blurRadius = blurRadius;
    shadow.color = color;
    fillWithInnerShadow(render.currentGlyphPath, &context, shadow, where);
}

void GlyphImageView::drawOutlineWithAttributes(const GlyphRenderAttributes& a, GraphicsContext& context,
                                               bool fillAntialiased)
{
    const double w = a.outlineWidth;
    context.setFillColor(a.outlineColor);
    context.setStrokeColor(a.outlineColor);
    render.currentGlyphPath.setFlatness(a.outlineSmoothness);
    render.currentGlyphPath.setLineWidth(w);
    render.currentGlyphPath.setMiterLimit(double(a.outlineMitreLimit));
    render.currentGlyphPath.setLineJoinStyle(lineJoinForStyle(a.outlineJoinStyle));

    if (a.innerShadow) {
        // Inside the fill's layer this paints the inner shadow a second time, with the blur unrounded.
        drawInnerShadow(innerLetterShadow, Point{a.innerShadowOffsetX, a.innerShadowOffsetY},
                        a.innerShadowBlurRadius, a.innerShadowColor, context,
                        a.fill ? InsideShape::InPlaceOfFill : InsideShape::Over);
    }

    // Any other style or fill type draws no outline.
    const bool knownStyle = a.outlineStyle == 0 || a.outlineStyle == 1 || a.outlineStyle == 2;
    if (!knownStyle || (a.outlineFillType != 0 && a.outlineFillType != 1))
        return;

    // Without a fill there is no enclosing layer; the outline gets its own.
    const bool ownLayer = !a.fill;
    if (ownLayer)
        context.beginTransparencyLayer();
    // An inside band takes the fill's place under it. An outside band meets the fill at the edge:
    // where the edge cuts a pixel, the fill covers its part and the band the rest, so the two are
    // added (laid over each other, the band would leave a see-through seam). That holds when both
    // edges are smoothed alike.
    const InsideShape inside = a.fill ? InsideShape::InPlaceOfFill : InsideShape::Over;
    context.saveGraphicsState();
    if (a.fill && a.outlineStyle == 2 && fillAntialiased == a.textureAntiAliasing)
        context.setCompositingOperation(CompositingOperation::Plus);
    const Rect bitmapRect(0, 0, render.requiredSizeWidth, render.requiredSizeHeight);
    if (a.outlineJoinStyle == 1) {
        // Round joins make the band exactly the points within the width of the edge, which the
        // distance to the outline gives directly (a stroke bulges on curves). An inside or an
        // outside band reaches the whole width to both sides and is cut at the glyph's edge by
        // the glyph's own shape, so that it meets the fill's edge as the other joins do.
        const Image band = roundJoinBand(a, render.currentGlyphPath, a.outlineStyle == 0 ? w / 2 : w,
                                         int(render.requiredSizeWidth), int(render.requiredSizeHeight));
        const auto paintBand = [&] { context.drawImage(band, bitmapRect, Rect()); };
        if (a.outlineStyle == 1 && inside == InsideShape::InPlaceOfFill) {
            paintInPlaceOfFill(context, render.currentGlyphPath, paintBand);
        } else {
            context.saveGraphicsState();
            if (a.outlineStyle == 1)
                context.clipToPath(render.currentGlyphPath);
            else if (a.outlineStyle == 2)
                context.clipToPath(ringBetween(bitmapRect, render.currentGlyphPath));
            paintBand();
            context.restoreGraphicsState();
        }
    } else if (a.outlineFillType == 0) {
        if (a.outlineStyle == 0)
            context.strokePath(render.currentGlyphPath);
        else if (a.outlineStyle == 1)
            strokeInnerWidth(render.currentGlyphPath, &context, w, inside);
        else
            strokeOuterWidth(render.currentGlyphPath, &context, w, bitmapRect);
    } else {
        // Inside and outside bands are half of a doubled stroke; the outside one is a little wider
        // so that the gradient reaches under the anti-aliased edge of the fill.
        const double strokeWidth = a.outlineStyle == 0 ? w : (a.outlineStyle == 1 ? 2 * w : 2.1 * w);
        render.currentGlyphPath.setLineWidth(strokeWidth);
        const BezierPath strokeArea = strokedPath(render.currentGlyphPath);
        const auto paintBand = [&] { drawGradientSpanningShape(context, a.outlineGradient, strokeArea, a.outlineAngle); };
        if (a.outlineStyle == 1 && inside == InsideShape::InPlaceOfFill) {
            paintInPlaceOfFill(context, render.currentGlyphPath, paintBand);
        } else {
            context.saveGraphicsState();
            if (a.outlineStyle == 1) {
                context.clipToPath(render.currentGlyphPath);
            } else if (a.outlineStyle == 2) {
                context.clipToPath(ringBetween(bitmapRect, render.currentGlyphPath));
            }
            paintBand();
            context.restoreGraphicsState();
        }
    }
    context.restoreGraphicsState();
    if (ownLayer)
        context.endTransparencyLayer();
}

} // namespace lk
