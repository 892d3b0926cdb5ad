#pragma once
// The fill picture as the painting tiles it: the user's picture set into a tile that is the
// picture's size times the scale. The picture is not resampled: a scale below 1 keeps the
// lower-left part of it, a scale above 1 adds transparent room at the right and at the top.

#include "platform/Image.h"

#include <QString>
#include <optional>

namespace lk {

struct ScaledFillImage {
    std::optional<Image> image; // nothing when refused
    QString refusal;            // why, in one line for the user
};

// A tile may be at most this many pixels a side; a larger one is refused, not made.
inline constexpr int kMaxFillImageSide = 8192;

// A scale of 0 or below (or not a number) gives the picture itself.
ScaledFillImage scaledBy(const Image& picture, double scale);

} // namespace lk
