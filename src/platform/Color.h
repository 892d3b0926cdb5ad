#pragma once
// An RGBA colour with components from 0 to 1. Device and generic RGB are
// treated alike: every colour the system stores is plain RGB.

#include <QMetaType>
#include <algorithm>

namespace lk {

struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    bool operator==(const Color&) const = default;

    static Color clear() { return Color{0, 0, 0, 0}; }
    static Color black() { return Color{0, 0, 0, 1}; }
    static Color white() { return Color{1, 1, 1, 1}; }

    Color withAlpha(double a) const { return Color{red, green, blue, a}; }

    // Components on the 0 to 255 scale; an alpha above 1.0 counts as 1.0.
    static Color rgba(double r, double g, double b, double a)
    {
        return Color{r / 255.0, g / 255.0, b / 255.0, std::min(a / 255.0, 1.0)};
    }

    Color inverted() const { return Color{1 - red, 1 - green, 1 - blue, alpha}; }
};

} // namespace lk

Q_DECLARE_METATYPE(lk::Color)
