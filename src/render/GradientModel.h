#pragma once
// How the project's gradients are drawn and rebuilt: the angle a setting is
// drawn at, a gradient painted inside a shape, and the older stop dictionaries.

#include "platform/BezierPath.h"
#include "platform/GraphicsContext.h"
#include "platform/Gradient.h"

#include <QVariantMap>
#include <optional>

namespace lk {

// The direction, in degrees counter-clockwise from +x with y up, that the angle setting α
// (fillAngle, outlineAngle) draws a gradient along: 630 - α. Setting 0 runs the first stop at the
// top down to the last at the bottom; raising the setting turns the gradient clockwise.
double gradientDrawingAngle(double angleSetting);

// Paints the gradient inside the path (its own winding rule) at the setting's drawing angle. The
// first and last stops lie at the far sides of the path's bounds grown by `rectGrowth` on every
// side. An absent gradient paints nothing.
void drawGradientInPath(GraphicsContext& context, const std::optional<Gradient>& gradient, const BezierPath& path,
                        double angleSetting, double rectGrowth);

// Rebuilds a gradient from an older project's stop dictionary ("color0", "color1", ... mapped to
// GradientColor records): every entry holding a stop with a usable location, each stop placed by
// its location whatever order the entries come in, in the generic RGB colour space.
Gradient gradientFromStopDictionary(const QVariantMap& stops);

} // namespace lk
