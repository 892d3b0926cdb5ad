/*
 * Converts angle settings to drawing directions, paints gradients clipped to a path, and turns
 * stop dictionaries into gradients.
 */
#include "render/GradientModel.h"

#include "project/GradientColor.h"

#include <cmath>
#include <vector>

namespace lk {

double gradientDrawingAngle(double angleSetting)
{
    // Setting 90 gives 540, the same direction as 180, so the last stop lies at the left.
    return 630 - angleSetting;
}

void drawGradientInPath(GraphicsContext& context, const std::optional<Gradient>& gradient, const BezierPath& path,
                        double angleSetting, double rectGrowth)
{
    if (!gradient)
        return;
    context.saveGraphicsState();
    context.clipToPath(path);
    context.drawLinearGradient(*gradient, path.bounds().insetBy(-rectGrowth, -rectGrowth),
                               gradientDrawingAngle(angleSetting));
    context.restoreGraphicsState();
}

Gradient gradientFromStopDictionary(const QVariantMap& stops)
{
    std::vector<Gradient::Stop> collected;
    for (const QVariant& entry : stops) {
        // Other kinds of value are skipped. The map iterates by key, so "color10" comes before
        // "color2" and only the location places a stop.
        if (entry.metaType() != QMetaType::fromType<GradientColor>())
            continue;
        const GradientColor stop = entry.value<GradientColor>();
        if (std::isfinite(stop.location))
            collected.push_back({stop.location, stop.color});
    }
    return Gradient(std::move(collected), QStringLiteral("genericRGB"));
}

} // namespace lk
