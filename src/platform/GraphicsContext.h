#pragma once
// A drawing target over one bitmap with the semantics of a classic 2D graphics
// state machine, on Qt's raster engine.
//
// - User space is y-up with the origin at the bitmap's bottom-left corner; the
//   bitmap itself is a y-down QImage (RGBA, premultiplied). Images and pattern
//   tiles are drawn upright.
// - A state stack (save/restore) holds the clip, colours, anti-aliasing, the
//   compositing operation and the current shadow.
// - The current shadow applies to every drawing operation made outside a
//   transparency layer, and to a layer's composite when the layer ends; inside a
//   layer it is off. A shadow is made from the whole drawing before the clip, so
//   a shape lying wholly outside the clip still casts its shadow into it.
// - Each thread draws into its own context; nothing here is shared.

#include "platform/BezierPath.h"
#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Gradient.h"
#include "platform/Image.h"

#include <QImage>
#include <memory>
#include <optional>

namespace lk {

// Every bitmap says 100 dots per inch: a QImage made while a screen exists would otherwise take
// the screen's, and PNG files of the same pixels would differ between the window and the command line.
inline constexpr int kBitmapDotsPerMeter = 3937;

// How a drawing's pixels combine with those already in the target. Beyond the usual source-over,
// two let shapes that share an anti-aliased edge meet without a seam: `DestinationOut` takes the
// drawing's coverage out of what is there, `Plus` adds the drawing to it.
enum class CompositingOperation { SourceOver, DestinationOut, Plus };

struct Shadow {
    double offsetX = 0; // y-up offset of the shadow from the shape
    double offsetY = 0;
    double blurRadius = 0; // Gaussian with sigma = radius / 2
    Color color = Color{0, 0, 0, 1.0 / 3.0};
    bool operator==(const Shadow&) const = default;
};

class GraphicsContext {
public:
    // A fully transparent bitmap; one drawing unit per pixel.
    GraphicsContext(int pixelWidth, int pixelHeight);
    // A bitmap of the given pixels whose drawing space is `drawingSize` units, squeezed into them.
    GraphicsContext(int pixelWidth, int pixelHeight, Size drawingSize);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    int pixelWidth() const;
    int pixelHeight() const;
    Size drawingSize() const;

    // The finished bitmap. Only meaningful when no transparency layer is open.
    const QImage& bitmap() const;
    Image image() const;
    // The finished bitmap, for a caller that draws nothing more: the context is left without one,
    // and the bitmap keeps nothing of the painting (a painter's buffers stay with the bitmap it
    // drew into for as long as that lives).
    Image takeImage();

    void saveGraphicsState();
    void restoreGraphicsState();

    void setShouldAntialias(bool on);
    bool shouldAntialias() const;
    void setFillColor(const Color& c);
    void setStrokeColor(const Color& c);
    // Nothing or a shadow for the drawing that follows (part of the saved state).
    void setShadow(const std::optional<Shadow>& shadow);
    const std::optional<Shadow>& shadow() const;
    // For every drawing that follows, its shadow included (part of the saved state).
    void setCompositingOperation(CompositingOperation operation);

    // Replaces the pixels of the rectangle with the colour (no blending, no shadow).
    void fillRectReplacing(const Rect& r, const Color& c);
    // Fills with the fill colour by the path's own winding rule, honouring its flatness.
    void fillPath(const BezierPath& path);
    // Fills with a repeating pattern of the tile; the first tile's lower-left corner is at (0, 0).
    void fillPathWithPattern(const BezierPath& path, const Image& tile);
    // Strokes with the stroke colour and the path's width, cap, join, mitre limit, dash and flatness.
    void strokePath(const BezierPath& path);
    // Strokes a rectangle's edge with the stroke colour.
    void strokeRect(const Rect& r, double lineWidth);
    // Intersects the clip with the path's inside, by the path's own winding rule.
    void clipToPath(const BezierPath& path);
    void clipToRect(const Rect& r);
    // A linear gradient along `angleDegrees` (counter-clockwise from +x, y up) covering the rectangle:
    // first stop at the rectangle's point farthest back along the direction, last stop farthest forward.
    // Paints the rectangle within the current clip.
    void drawLinearGradient(const Gradient& gradient, const Rect& r, double angleDegrees);
    // Draws the source part of the image into the destination rectangle, source-over.
    void drawImage(const Image& image, const Rect& destination, const Rect& source, double opacity = 1.0);

    // A fresh transparent bitmap for the drawing that follows; ending it composites that bitmap
    // as one image, with the shadow of the enclosing state.
    void beginTransparencyLayer();
    void endTransparencyLayer();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Blurs premultiplied RGBA pixels in place with a Gaussian of the given sigma (separable; cost
// independent of the radius). Alpha-only images (Format_Alpha8) blur their one channel; other
// formats than the premultiplied 32-bit ones are converted to premultiplied RGBA first.
void gaussianBlur(QImage& image, double sigma);
// How many pixels beyond a shape gaussianBlur spreads it with this sigma.
int gaussianBlurReach(double sigma);

} // namespace lk
