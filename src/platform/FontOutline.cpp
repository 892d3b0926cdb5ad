#include "platform/FontOutline.h"

namespace lk {

namespace {

Point pointAt(const FT_Outline& outline, int index, double scale)
{
    const FT_Vector& v = outline.points[index];
    return {double(v.x) * scale, double(v.y) * scale};
}

Point midpoint(Point a, Point b)
{
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

// One contour, points first to last, in the way of FreeType's FT_Outline_Decompose: on-curve points
// join by lines, an off-curve point is the control of a quadratic segment, two cubic ones are the
// controls of a cubic segment, and the contour closes back to its start.
bool traceContour(const FT_Outline& outline, int first, int last, double scale, BezierPath& path)
{
    const auto tag = [&](int index) { return FT_CURVE_TAG(outline.tags[index]); };
    if (tag(first) == FT_CURVE_TAG_CUBIC)
        return false;

    Point start = pointAt(outline, first, scale);
    int point = first; // the last point taken
    int limit = last;
    if (tag(first) == FT_CURVE_TAG_CONIC) {
        // A contour starting off the curve starts at its last point when that one is on it, and
        // otherwise at the point implied between the two.
        if (tag(last) == FT_CURVE_TAG_ON) {
            start = pointAt(outline, last, scale);
            --limit;
        } else {
            start = midpoint(start, pointAt(outline, last, scale));
        }
        --point;
    }
    path.moveTo(start);

    while (point < limit) {
        ++point;
        switch (tag(point)) {
        case FT_CURVE_TAG_ON:
            path.lineTo(pointAt(outline, point, scale));
            continue;
        case FT_CURVE_TAG_CONIC: {
            Point control = pointAt(outline, point, scale);
            for (;;) {
                if (point == limit) {
                    path.quadTo(control, start);
                    path.closePath();
                    return true;
                }
                ++point;
                const Point next = pointAt(outline, point, scale);
                if (tag(point) == FT_CURVE_TAG_ON) {
                    path.quadTo(control, next);
                    break;
                }
                if (tag(point) != FT_CURVE_TAG_CONIC)
                    return false;
                path.quadTo(control, midpoint(control, next));
                control = next;
            }
            continue;
        }
        default: { // two cubic controls, then the end point
            if (point + 1 > limit || tag(point + 1) != FT_CURVE_TAG_CUBIC)
                return false;
            const Point control1 = pointAt(outline, point, scale);
            const Point control2 = pointAt(outline, point + 1, scale);
            point += 2;
            if (point <= limit) {
                path.curveTo(pointAt(outline, point, scale), control1, control2);
                continue;
            }
            path.curveTo(start, control1, control2);
            path.closePath();
            return true;
        }
        }
    }
    path.lineTo(start);
    path.closePath();
    return true;
}

} // namespace

bool appendFontOutline(const FT_Outline& outline, double scale, BezierPath& path)
{
    BezierPath traced;
    int first = 0;
    for (int contour = 0; contour < outline.n_contours; ++contour) {
        const int last = outline.contours[contour];
        if (last < first || last >= outline.n_points)
            return false;
        if (!traceContour(outline, first, last, scale, traced))
            return false;
        first = last + 1;
    }
    path.appendPath(traced);
    return true;
}

} // namespace lk
