#pragma once
// One colour stop of the older stop dictionaries ("color0", "color1", ... mapped
// to stops) that projects kept their gradients in before gradients were stored
// whole. Nothing writes them any more; older project files still hold them.

#include "platform/Color.h"

#include <QMetaType>

namespace lk {

struct GradientColor {
    float location = 0; // 0.0 to 1.0
    Color color;

    bool operator==(const GradientColor&) const = default;
};

} // namespace lk

Q_DECLARE_METATYPE(lk::GradientColor)
