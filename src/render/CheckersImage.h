#pragma once
// The built-in fill picture "checkers": what a picture fill draws until the user gives it a
// picture of their own, so that choosing the picture kind never leaves the glyphs blank.

#include "platform/Image.h"

namespace lk {

// 16 x 16 pixels: four squares of 8, white and light grey, white at the top left.
Image checkersImage();

} // namespace lk
