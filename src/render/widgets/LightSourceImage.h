#pragma once
// The light source the shadow editors show and the user drags: a small sun of 20 x 20 points,
// drawn by the program.

#include <QImage>

namespace lk {

const QImage& lightSourceImage();

} // namespace lk
