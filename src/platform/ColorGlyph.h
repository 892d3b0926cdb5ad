#pragma once
// A glyph that carries its own colours: layers of outlines each filled with a colour of the
// font's palette (COLR version 0 with CPAL), or a colour picture from one of the font's bitmap
// strikes (CBDT/CBLC). Lengths are in points at the font's size, y up, the glyph origin at (0, 0).

#include "platform/BezierPath.h"
#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Image.h"

#include <optional>
#include <vector>

namespace lk {

struct ColorGlyphLayer {
    BezierPath path;
    // Nothing: the layer takes the colour the text is drawn in.
    std::optional<Color> color;
};

struct ColorGlyph {
    std::vector<ColorGlyphLayer> layers;
    // The strike's picture, premultiplied, in the pixels the font stores it at, and where it lies.
    Image bitmap;
    Rect bitmapRect;
    // The glyph's shape: the layers together, or the outline of the picture's opaque half. Its
    // outline and shadows are drawn around it, and a project that draws colour glyphs as plain
    // shapes fills it.
    BezierPath shape;
};

} // namespace lk
