#pragma once
// Building glyph records from synthetic outlines, style attributes, and reading
// rendered pixels back in the glyph's y-up coordinates.

#include "platform/Color.h"
#include "platform/Gradient.h"
#include "platform/Image.h"
#include "project/SettingsDictionary.h"
#include "render/GlyphImageView.h"

#include <QImage>
#include <initializer_list>
#include <memory>

namespace lk::test {

// The outline a font would give: a move to the glyph origin, then the contour.
inline BezierPath polygonOutline(std::initializer_list<Point> corners)
{
    BezierPath path;
    path.moveTo({0, 0});
    bool first = true;
    for (const Point& p : corners) {
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    path.closePath();
    return path;
}

// A record whose glyph is the rectangle (x, y, w, h), as updateGlyphInfo would leave it.
inline std::unique_ptr<GlyphImageView> rectangleGlyph(double x, double y, double w, double h, double advance = 0)
{
    auto record = std::make_unique<GlyphImageView>(quint16(1), quint16('a'), QStringLiteral("a"), Font());
    record->setGlyphOutline(polygonOutline({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}), Rect(x, y, w, h),
                            advance);
    return record;
}

inline void setColor(SettingsDictionary& d, const char* key, Color c)
{
    d.setValue(QString::fromLatin1(key), QVariant::fromValue(c));
}

inline void setGradient(SettingsDictionary& d, const char* key, Gradient g)
{
    d.setValue(QString::fromLatin1(key), QVariant::fromValue(g));
}

inline Gradient twoStopGradient(Color first, Color last)
{
    return Gradient({{0.0, first}, {1.0, last}});
}

// Anti-aliased solid red fill and nothing else.
inline SettingsDictionary plainFill()
{
    SettingsDictionary d;
    d.setBoolValue(true, QStringLiteral("textureAntiAliasing"));
    d.setBoolValue(true, QStringLiteral("fill"));
    d.setIntValue(0, QStringLiteral("fillType"));
    setColor(d, "fillColor", Color{1, 0, 0, 1});
    setColor(d, "outlineColor", Color{0, 0, 1, 1});
    setColor(d, "shadowColor", Color{0, 0, 0, 1});
    setColor(d, "textureAtlasBackgroundColor", Color{0, 1, 0, 1});
    return d;
}

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0; // premultiplied, 0 to 255
    bool operator==(const Pixel&) const = default;
};

// Pixel (x, y) counted from the bitmap's bottom-left corner.
inline Pixel pixelAt(const Image& image, int x, int y)
{
    const QImage& q = image.pixels();
    const uchar* p = q.constScanLine(q.height() - 1 - y) + 4 * x;
    return Pixel{p[0], p[1], p[2], p[3]};
}

} // namespace lk::test
