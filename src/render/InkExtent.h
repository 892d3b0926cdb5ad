#pragma once
// How far a render's ink reaches, measured on the glyph outline where the render placed it, so
// that the bitmap can be made large enough for everything drawn.
//
// A fill reaches no further than the outline's bounds. A stroke with round or bevel joins reaches
// half its line width beyond them; mitre joins can reach much further and are measured on the
// stroke itself. A blurred shadow fades below half an 8-bit level within three sigma.

#include "platform/BezierPath.h"
#include "platform/Geometry.h"

namespace lk {

struct GlyphRenderAttributes;

// Whole pixels by which each side of a bitmap must grow.
struct SideRoom {
    int left = 0, bottom = 0, right = 0, top = 0;

    bool isNone() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    // The larger of the two on each side.
    SideRoom atLeast(const SideRoom& other) const;
};

// Whether the fill layer is drawn at all: a fill of an unknown type, or a picture fill without a
// picture, leaves out the inner shadow and the outline with it.
bool fillLayerIsDrawn(const GlyphRenderAttributes& a);

// The rectangle the outline's band covers around the placed glyph outline; the zero rectangle when
// no outline is drawn. An inside band lies within the glyph's own bounds.
Rect outlineInkBounds(const BezierPath& placedGlyph, const GlyphRenderAttributes& a);

// The rectangle a drop shadow of ink within `ink` covers wherever it shows in 8 bits.
Rect shadowInkBounds(const Rect& ink, double offsetX, double offsetY, double blurRadius);

// The pixels each side must grow by so that `ink` lies within `room`; an edge that passes the room
// by less than a thousandth of a pixel leaves no visible coverage beyond it and needs nothing.
SideRoom roomMissing(const Rect& ink, const Rect& room);

} // namespace lk
