#pragma once
// The correction of a multi-channel field's interpolation artifacts against the exact outline.
//
// A multi-channel field is drawn by interpolating each channel bilinearly and taking the median.
// Where the channels of neighbouring texels disagree (edges of different colours coming close,
// or the far side of a corner), that median can cross the edge where the outline has none and
// draw a speck or a notch. Each square between four texel centres whose channels do not all agree
// is sampled at nine points; where the interpolated median puts a point on the wrong side of the
// outline by more than a sixteenth of a pixel (the exact side from the non-zero winding there,
// the exact distance when the sides differ), the texel among the four whose channels disagree most takes its true distance in every
// channel. Texels whose own median is on the wrong side take it too.

#include "render/OutlineDistance.h"

#include <algorithm>
#include <vector>

namespace lk {

// Distances in pixels, positive inside, one entry per texel, top row first.
struct FieldTexels {
    int width = 0;
    int height = 0;
    std::vector<float> red, green, blue;
    std::vector<float> trueDistance;
    std::vector<unsigned char> inside;

    size_t at(int x, int y) const { return size_t(y) * size_t(width) + size_t(x); }
    // The texel centre (x, y) in the outline's y-up pixels.
    Point centre(int x, int y) const { return Point{x + 0.5, height - y - 0.5}; }
};

void correctMultiChannelField(FieldTexels& field, const OutlineDistance& shape);

// The median of three: the distance a multi-channel texel stands for.
inline float medianOf(float a, float b, float c)
{
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

} // namespace lk
