#pragma once
// A vector path: move, line, cubic-curve and close elements with a winding
// rule and the parameters a stroke of it uses. Coordinates are y-up points.

#include "platform/Geometry.h"

#include <QPainterPath>
#include <algorithm>
#include <QPen>
#include <vector>

namespace lk {

enum class WindingRule { NonZero, EvenOdd };
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter = 0, Round = 1, Bevel = 2 };

class BezierPath {
public:
    enum class ElementType { MoveTo, LineTo, CurveTo, ClosePath };
    struct Element {
        ElementType type;
        Point points[3]; // MoveTo/LineTo use [0]; CurveTo: control 1, control 2, end
    };

    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point end, Point control1, Point control2);
    // A quadratic segment from the current point, as the cubic that traces it exactly.
    void quadTo(Point control, Point end);
    void closePath();
    void appendRect(const Rect& r);
    void appendPath(const BezierPath& other); // elements only
    void removeAllPoints() { m_elements.clear(); }
    // Room for this many elements in all, so that a path of known size grows once.
    void reserve(qsizetype elements) { m_elements.reserve(size_t(std::max<qsizetype>(elements, 0))); }

    bool isEmpty() const { return m_elements.empty(); }
    int elementCount() const { return int(m_elements.size()); }
    const std::vector<Element>& elements() const { return m_elements; }
    const Element& elementAt(int i) const { return m_elements.at(size_t(i)); }
    Point currentPoint() const;

    // Tight bounds of the drawn shape (curve extrema, not control points); the zero rectangle when empty.
    Rect bounds() const;
    Rect controlPointBounds() const;

    void translate(double dx, double dy);
    BezierPath translated(double dx, double dy) const;

    WindingRule windingRule() const { return m_windingRule; }
    void setWindingRule(WindingRule r) { m_windingRule = r; }
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double w) { m_lineWidth = w; }
    LineCap lineCapStyle() const { return m_lineCap; }
    void setLineCapStyle(LineCap c) { m_lineCap = c; }
    LineJoin lineJoinStyle() const { return m_lineJoin; }
    void setLineJoinStyle(LineJoin j) { m_lineJoin = j; }
    // Mitre limit in the PostScript sense: the longest mitre allowed, as a multiple of the line width.
    double miterLimit() const { return m_miterLimit; }
    void setMiterLimit(double m) { m_miterLimit = m; }
    double flatness() const { return m_flatness; }
    void setFlatness(double f) { m_flatness = f; }
    const std::vector<double>& dashPattern() const { return m_dash; }
    double dashPhase() const { return m_dashPhase; }
    void setLineDash(std::vector<double> pattern, double phase)
    {
        m_dash = std::move(pattern);
        m_dashPhase = phase;
    }

    // The path in Qt's terms, y kept as it is (the context flips the axis). With applyFlatness,
    // curves are flattened to lines within the path's flatness, or within kExactFlatness when
    // the path has none (0 or less).
    QPainterPath toQPainterPath(bool applyFlatness = false) const;
    static constexpr double kExactFlatness = 1.0 / 32;
    // Element by element: Qt's quadratic segments do not occur; cubic ones map one to one.
    static BezierPath fromQPainterPath(const QPainterPath& path);
    // The stroke parameters (width, cap, join, mitre limit, dash) as a Qt pen of the colour.
    QPen toQPen(const QColor& color) const;

private:
    // The current point, found from the last element where it can be.
    Point lastPoint() const;

    std::vector<Element> m_elements;
    WindingRule m_windingRule = WindingRule::NonZero;
    double m_lineWidth = 1.0;
    LineCap m_lineCap = LineCap::Butt;
    LineJoin m_lineJoin = LineJoin::Miter;
    double m_miterLimit = 10.0;
    double m_flatness = 0.6;
    std::vector<double> m_dash;
    double m_dashPhase = 0;
};

} // namespace lk
