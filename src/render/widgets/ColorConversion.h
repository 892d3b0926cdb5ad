#pragma once
// Our colour and Qt's, both ways.

#include "platform/Color.h"

#include <QColor>

namespace lk {

inline QColor toQColor(const Color& c)
{
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(std::clamp(c.alpha, 0.0, 1.0)));
}

inline Color fromQColor(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return Color{rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

} // namespace lk
