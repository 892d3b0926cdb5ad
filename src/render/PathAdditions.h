#pragma once
// Path operations the glyph painting needs beyond plain fills and strokes: a
// stroke lying only inside or only outside a shape, the inner shadow, the area
// a stroke covers as a fillable path, and the conversion to and from Qt's path.
//
// The drawing operations take the context they draw into; each saves and
// restores its state around its own changes. A missing context or path is a
// programming error: it is reported to the diagnostic log and the operation
// does nothing.

#include "platform/BezierPath.h"
#include "platform/Geometry.h"
#include "platform/GraphicsContext.h"

#include <QPainterPath>
#include <functional>
#include <optional>

namespace lk {

// Where what a helper paints inside a shape goes: over whatever the target holds, or in place of the
// shape's own fill, when the target holds that fill and nothing outside the shape. Painted over
// the fill, a pixel cut by the shape's edge gets the fill's and the painting's anti-aliased edges
// stacked, which mixes the fill's colour into the painting's there; in its place the painting
// keeps its own colour and only the edge's coverage.
enum class InsideShape { Over, InPlaceOfFill };

// The rectangle followed by the shape's subpaths, filled by the even-odd rule: the ring between
// them (the bitmap less the glyph). Curves flatten as the shape's own do, so the ring's inner edge
// meets the shape exactly.
BezierPath ringBetween(const Rect& outer, const BezierPath& shape);

// Paints with `paint` (which draws with the context's current state) inside the shape, in place of
// the shape's fill: first what the painting covers is taken out of the target, unclipped, then
// the painting is added within the shape.
void paintInPlaceOfFill(GraphicsContext& context, const BezierPath& shape, const std::function<void()>& paint);

// Paints a band w wide just inside the shape with the stroke colour: a stroke 2w wide, clipped to
// the shape. The path keeps the line width 2w afterwards.
void strokeInnerWidth(BezierPath& path, GraphicsContext* context, double w, InsideShape where = InsideShape::Over);

// Paints a band w wide just outside the shape and within `bounds` with the stroke colour: a stroke
// 2w wide, clipped to the inside of `bounds` less the shape. The path keeps the line width 2w.
void strokeOuterWidth(BezierPath& path, GraphicsContext* context, double w, const Rect& bounds);

// Paints the shadow that the region outside the shape casts into it. The shadow's offset is
// changed while painting and set back afterwards.
void fillWithInnerShadow(const BezierPath& path, GraphicsContext* context, Shadow& shadow,
                         InsideShape where = InsideShape::Over);

// The area covered by stroking the path with its own width, cap, join, mitre limit and dash, as
// a path filled by the non-zero rule.
BezierPath strokedPath(const BezierPath& path);

// The path in Qt's terms, element by element; nothing for a path without elements.
std::optional<QPainterPath> toLowLevelPath(const BezierPath& path);

// Qt's path element by element, with its fill rule; an empty path when none is given.
BezierPath bezierPathWithLowLevelPath(const QPainterPath* path);

} // namespace lk
