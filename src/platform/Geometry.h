#pragma once
// Points, sizes and rectangles in double precision. Every rectangle uses a
// bottom-left origin with y growing upwards, like glyph outlines and the atlas.

#include <cmath>

namespace lk {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
    Rect(Point o, Size s) : origin(o), size(s) {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }

    // A rectangle with no area takes no part in unions.
    bool isEmpty() const { return !(size.width > 0) || !(size.height > 0); }
    bool isZero() const { return origin.x == 0 && origin.y == 0 && size.width == 0 && size.height == 0; }

    Rect offsetBy(double dx, double dy) const { return Rect(origin.x + dx, origin.y + dy, size.width, size.height); }
    Rect insetBy(double dx, double dy) const
    {
        return Rect(origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy);
    }
    // Smallest rectangle with whole-number edges that contains this one.
    Rect integral() const
    {
        if (isEmpty())
            return Rect();
        const double x0 = std::floor(minX()), y0 = std::floor(minY());
        const double x1 = std::ceil(maxX()), y1 = std::ceil(maxY());
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }

    bool operator==(const Rect&) const = default;
};

// Union with the rule that an empty rectangle takes no part; two empty ones give the zero rectangle.
inline Rect unionRect(const Rect& a, const Rect& b)
{
    if (a.isEmpty())
        return b.isEmpty() ? Rect() : b;
    if (b.isEmpty())
        return a;
    const double x0 = std::fmin(a.minX(), b.minX()), y0 = std::fmin(a.minY(), b.minY());
    const double x1 = std::fmax(a.maxX(), b.maxX()), y1 = std::fmax(a.maxY(), b.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace lk
