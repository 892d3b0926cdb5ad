


#include "render/PathAdditions.h"

#include "platform/DiagnosticLog.h"

#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace lk {

namespace {

bool hasContext(const GraphicsContext* context)
{
    if (!context)
        logDiagnostic(QStringLiteral("no context for setQuartzPath"));
    return context != nullptr;
}

} // namespace

BezierPath ringBetween(const Rect& outer, const BezierPath& shape)
{
    BezierPath ring;
    ring.appendRect(outer);
    ring.appendPath(shape);
    ring.setWindingRule(WindingRule::EvenOdd);
    ring.setFlatness(shape.flatness());
    return ring;
}

void paintInPlaceOfFill(GraphicsContext& context, const BezierPath& shape, const std::function<void()>& paint)
{
    context.saveGraphicsState();
    context.setCompositingOperation(CompositingOperation::DestinationOut);
    paint();
    context.restoreGraphicsState();
    context.saveGraphicsState();
    context.clipToPath(shape);
    context.setCompositingOperation(CompositingOperation::Plus);
    paint();
    context.restoreGraphicsState();
}

void strokeInnerWidth(BezierPath& path, GraphicsContext* context, double w, InsideShape where)
{
    if (!hasContext(context))
        return;
    path.setLineWidth(2 * w);
    if (where == InsideShape::InPlaceOfFill) {
        paintInPlaceOfFill(*context, path, [&] { context->strokePath(path); });
        return;
    }
    context->saveGraphicsState();
    context->clipToPath(path);
    context->strokePath(path);
    context->restoreGraphicsState();
}

void strokeOuterWidth(BezierPath& path, GraphicsContext* context, double w, const Rect& bounds)
{
    if (!hasContext(context))
        return;
    context->saveGraphicsState();
    context->clipToPath(ringBetween(bounds, path));
    path.setLineWidth(2 * w);
    context->strokePath(path);
    context->restoreGraphicsState();
}

void fillWithInnerShadow(const BezierPath& path, GraphicsContext* context, Shadow& shadow, InsideShape where)
{
    if (!hasContext(context))
        return;
    context->saveGraphicsState();
    const double ox = shadow.offsetX, oy = shadow.offsetY;
    const double blur = std::max(0.0, shadow.blurRadius);
    // Room around the shape for the offset and the blur, so that the ring's shadow covers the
    // shape wherever the offset moves it. The ring reaches past the shape by as far as the blur
    // spreads and two pixels more: a nearer outer edge would show in the shadow, lightening it
    // where the shape's edge cuts a pixel.
    const Rect shapeBounds = path.bounds();
    const double growX = std::fabs(ox) + 1.5 * blur + 2, growY = std::fabs(oy) + 1.5 * blur + 2;
    const Rect room(shapeBounds.x() - growX, shapeBounds.y() - growY, shapeBounds.width() + 2 * growX,
                    shapeBounds.height() + 2 * growY);
    // The ring is drawn a whole room's height below its place, wholly outside the clip and clear of
    // the shape's pixels, so that only its shadow shows; the shadow's offset carries it back up.
    shadow.offsetY = oy + room.height();
    BezierPath frame = ringBetween(room, path);
    frame.translate(0, -room.height());
    context->setShadow(shadow);
    context->setFillColor(Color::black());
    if (where == InsideShape::InPlaceOfFill) {
        paintInPlaceOfFill(*context, path, [&] { context->fillPath(frame); });
    } else {
        context->clipToPath(path);
        context->fillPath(frame);
    }
    shadow.offsetY = oy;
    context->restoreGraphicsState();
}

BezierPath strokedPath(const BezierPath& path)
{
    // A stroke without width covers nothing (Qt's stroker would widen it to one unit).
    if (path.isEmpty() || !(path.lineWidth() > 0))
        return BezierPath();
    const QPainterPathStroker stroker(path.toQPen(Qt::black));
    // Qt's outline of a stroke is meant for the non-zero rule: where the outlines of overlapping
    // segments cross, the area stays covered.
    BezierPath area = BezierPath::fromQPainterPath(stroker.createStroke(path.toQPainterPath()));
    area.setWindingRule(WindingRule::NonZero);
    return area;
}

std::optional<QPainterPath> toLowLevelPath(const BezierPath& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path.toQPainterPath();
}

BezierPath bezierPathWithLowLevelPath(const QPainterPath* path)
{
    if (!path) {
        logDiagnostic(QStringLiteral("CG path was nil in bezierPathWithCGPath"));
        return BezierPath();
    }
    return BezierPath::fromQPainterPath(*path);
}

} // namespace lk
