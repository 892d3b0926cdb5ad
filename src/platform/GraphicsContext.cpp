#include "platform/GraphicsContext.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <functional>
#include <numbers>
#include <vector>

namespace lk {

namespace {

// Qt clips to a path of four corners, as a glyph such as "I" or "-" gives, as to a rectangle of
// whole pixels, rounding its edges: an inside outline or an inner shadow through it would then
// lose the glyph's partly covered rows and columns. A corner added halfway along the first edge
// keeps the shape and makes Qt rasterize it smoothly like any other. Whole-pixel rectangles
// lose nothing to the rounding and keep Qt's quicker way.
QPainterPath clipPathKeepingFractionalEdges(const QPainterPath& path)
{
    const int count = path.elementCount();
    if (count < 4 || count > 5 || !path.elementAt(1).isLineTo())
        return path;
    bool wholePixels = true;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        wholePixels = wholePixels && e.x == std::round(e.x) && e.y == std::round(e.y);
    }
    if (wholePixels)
        return path;
    QPainterPath split;
    split.setFillRule(path.fillRule());
    const QPointF first = path.elementAt(0), second = path.elementAt(1);
    split.moveTo(first);
    split.lineTo((first + second) / 2);
    for (int i = 1; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            split.moveTo(e);
        else
            split.lineTo(e);
    }
    return split;
}

double clamp01(double v)
{
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

QColor toQColor(const Color& c)
{
    return QColor::fromRgbF(float(clamp01(c.red)), float(clamp01(c.green)), float(clamp01(c.blue)),
                            float(clamp01(c.alpha)));
}

QRectF toQRectF(const Rect& r)
{
    return QRectF(r.x(), r.y(), r.width(), r.height());
}

// Qt keeps one stop per position (a second stop at the same place replaces the first) and wants
// positions within 0 to 1. Equal locations make a hard edge, so they are spread by a step too
// small to see instead.
QGradientStops qtStops(const Gradient& gradient)
{
    constexpr double kStep = 1e-6;
    const int n = gradient.numberOfColorStops();
    std::vector<double> positions(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        positions[size_t(i)] = clamp01(gradient.stopAtIndex(i).location);
        if (i > 0)
            positions[size_t(i)] = std::max(positions[size_t(i)], positions[size_t(i - 1)] + kStep);
    }
    // Pulled back from the end, the steps must not push a stop below 0: Qt would drop it with a
    // warning, one by one, for every gradient drawn.
    for (int i = n - 1; i >= 0; --i)
        positions[size_t(i)] = std::max(
            0.0, std::min(positions[size_t(i)], i == n - 1 ? 1.0 : positions[size_t(i + 1)] - kStep));
    QGradientStops stops;
    for (int i = 0; i < n; ++i)
        stops.append({positions[size_t(i)], toQColor(gradient.stopAtIndex(i).color)});
    return stops;
}

// The shadow's pixels: the blurred coverage in the shadow colour, whose alpha scales it.
QImage tintedShadow(const QImage& coverage, const Color& color)
{
    const double a = clamp01(color.alpha);
    // One premultiplied pixel per coverage level, stored as the image stores it.
    quint32 table[256];
    for (int v = 0; v < 256; ++v) {
        const double alpha = a * v / 255.0;
        const uchar pixel[4] = {uchar(std::lround(clamp01(color.red) * alpha * 255)),
                                uchar(std::lround(clamp01(color.green) * alpha * 255)),
                                uchar(std::lround(clamp01(color.blue) * alpha * 255)), uchar(std::lround(alpha * 255))};
        std::memcpy(&table[v], pixel, 4);
    }
    QImage shadow(coverage.size(), QImage::Format_RGBA8888_Premultiplied);
    if (shadow.isNull())
        return shadow;
    const int width = coverage.width(), height = coverage.height();
    for (int y = 0; y < height; ++y) {
        const uchar* in = coverage.constScanLine(y);
        auto* out = reinterpret_cast<quint32*>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = table[in[x]];
    }
    return shadow;
}

// The same elements with the same coordinates and fill rule. (QPainterPath's own comparison lets
// coordinates differ by a little.)
bool sameElements(const QPainterPath& a, const QPainterPath& b)
{
    if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element ea = a.elementAt(i), eb = b.elementAt(i);
        if (ea.type != eb.type || ea.x != eb.x || ea.y != eb.y)
            return false;
    }
    return true;
}

bool isWholePixels(double offset)
{
    return offset == std::trunc(offset) && std::fabs(offset) < 1e6;
}

// Zeroed memory for the pixels of one bitmap. A QImage keeps the paint engine that drew into it
// (a few kilobytes of rasterizer buffers) for as long as it lives; a finished bitmap therefore
// moves into a QImage of its own over the same memory, and the memory is shared by the two.
struct PixelMemory {
    std::shared_ptr<uchar> bytes;
    qsizetype bytesPerLine = 0;
};

// Large bitmaps come from pages the system zeroes when they are first touched, so that the parts
// nothing is drawn on cost neither clearing nor memory.
std::optional<PixelMemory> zeroedPixels(QSize size, QImage::Format format)
{
    if (size.isEmpty())
        return std::nullopt;
    const int bytesPerPixel = format == QImage::Format_Alpha8 ? 1 : 4;
    // Rows start on 32-bit boundaries, as Qt's own bitmaps' do.
    const qint64 bytesPerLine = (qint64(size.width()) * bytesPerPixel + 3) / 4 * 4;
    if (bytesPerLine > std::numeric_limits<int>::max() || qint64(size.height()) > PTRDIFF_MAX / bytesPerLine)
        return std::nullopt;
    void* pixels = std::calloc(size_t(size.height()), size_t(bytesPerLine));
    if (!pixels)
        return std::nullopt;
    return PixelMemory{std::shared_ptr<uchar>(static_cast<uchar*>(pixels), [](uchar* p) { std::free(p); }),
                       qsizetype(bytesPerLine)};
}

QImage imageOver(const PixelMemory& memory, QSize size, QImage::Format format)
{
    auto* holder = new std::shared_ptr<uchar>(memory.bytes);
    QImage bitmap(holder->get(), size.width(), size.height(), memory.bytesPerLine, format,
                  [](void* held) { delete static_cast<std::shared_ptr<uchar>*>(held); }, holder);
    // A new QImage takes the screen's resolution when the process has one and 100 dots per inch
    // otherwise; the PNG files record it, so the windowed application and the command line would
    // write different bytes for the same glyphs. Every bitmap carries the headless one.
    bitmap.setDotsPerMeterX(kBitmapDotsPerMeter);
    bitmap.setDotsPerMeterY(kBitmapDotsPerMeter);
    return bitmap;
}

// A fully transparent bitmap in zeroed memory.
QImage transparentBitmap(QSize size, QImage::Format format)
{
    const std::optional<PixelMemory> memory = zeroedPixels(size, format);
    return memory ? imageOver(*memory, size, format) : QImage();
}

// The alpha of a premultiplied RGBA image moved by whole pixels into a transparent bitmap of the
// given size: what drawing the image there would leave in the bitmap's alpha.
QImage shiftedAlpha(const QImage& image, QSize size, int dx, int dy)
{
    QImage alpha = transparentBitmap(size, QImage::Format_Alpha8);
    if (alpha.isNull())
        return alpha;
    const QRect placed = QRect(QPoint(dx, dy), image.size()).intersected(alpha.rect());
    for (int y = placed.top(); y <= placed.bottom(); ++y) {
        const uchar* in = image.constScanLine(y - dy) + 4 * (placed.left() - dx) + 3;
        uchar* out = alpha.scanLine(y) + placed.left();
        for (int x = 0; x < placed.width(); ++x)
            out[x] = in[4 * x];
    }
    return alpha;
}

QPainter::CompositionMode qtCompositionMode(CompositingOperation operation)
{
    switch (operation) {
    case CompositingOperation::DestinationOut: return QPainter::CompositionMode_DestinationOut;
    case CompositingOperation::Plus: return QPainter::CompositionMode_Plus;
    case CompositingOperation::SourceOver: break;
    }
    return QPainter::CompositionMode_SourceOver;
}

bool sameClips(const std::vector<QPainterPath>& a, const std::vector<QPainterPath>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameElements);
}

bool isWholePixelRect(const QRectF& r)
{
    return isWholePixels(r.x()) && isWholePixels(r.y()) && isWholePixels(r.width()) && isWholePixels(r.height());
}

// Whether two device rectangles, each grown by the reach of anti-aliasing, meet.
bool meetWithinSmoothing(const QRectF& a, const QRectF& b)
{
    constexpr double kSmoothing = 2;
    return a.adjusted(-kSmoothing, -kSmoothing, kSmoothing, kSmoothing)
        .intersects(b.adjusted(-kSmoothing, -kSmoothing, kSmoothing, kSmoothing));
}

} // namespace

struct GraphicsContext::Impl {
    struct State {
        // Device-space paths; the clip is their intersection.
        std::vector<QPainterPath> clip;
        Color fillColor = Color::black();
        Color strokeColor = Color::black();
        bool antialias = true;
        CompositingOperation compositing = CompositingOperation::SourceOver;
        std::optional<Shadow> shadow;
    };
    struct Layer {
        QImage pixels;
        // The state saved when the layer began sits at this depth of the stack, minus one.
        size_t stateDepth = 0;
        // Drawn straight into the untouched bitmap, which then holds what the layer's composite
        // would have left there; see beginTransparencyLayer.
        bool inPlace = false;
    };
    // Paints one operation; the painter maps device pixels to its own with `deviceToPainter`.
    using Drawing = std::function<void(QPainter& painter, const QTransform& deviceToPainter)>;

    Impl(int pixelWidth, int pixelHeight, Size size)
        : bitmapMemory(zeroedPixels(QSize(pixelWidth, pixelHeight), kBitmapFormat))
        , bitmap(bitmapMemory ? imageOver(*bitmapMemory, QSize(pixelWidth, pixelHeight), kBitmapFormat) : QImage())
        , drawingSize(size)
    {
        const auto scale = [](int pixels, double units) {
            return std::isfinite(units) && units > 0 ? pixels / units : 1.0;
        };
        // y up: user (0, 0) is the bitmap's bottom-left corner.
        userToDevice = QTransform(scale(pixelWidth, size.width), 0, 0, -scale(pixelHeight, size.height), 0,
                                  bitmap.height());
    }

    QImage& target()
    {
        for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
            if (!layer->inPlace)
                return layer->pixels;
        return bitmap;
    }

    // Everything drawn goes through here or fillRectReplacing; the bitmap stays untouched until
    // something is drawn into it.
    QImage& targetForDrawing()
    {
        QImage& drawn = target();
        if (&drawn == &bitmap)
            untouched = false;
        return drawn;
    }

    // A device rectangle holding the whole clip, or nothing when there is no clip.
    std::optional<QRectF> clipBounds() const
    {
        if (state.clip.empty())
            return std::nullopt;
        QRectF bounds = state.clip.front().controlPointRect();
        for (const QPainterPath& path : state.clip)
            bounds = bounds.intersected(path.controlPointRect());
        return bounds;
    }

    void useUserSpace(QPainter& painter, const QTransform& deviceToPainter) const
    {
        painter.setWorldTransform(userToDevice * deviceToPainter);
    }

    // Qt smooths a clip's edge when the drawing through it is anti-aliased, whatever the setting
    // was when the clip was made; the glyph painting clips and draws with the same setting.
    void setUpPainter(QPainter& painter, bool clipped) const
    {
        painter.setRenderHint(QPainter::Antialiasing, state.antialias);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        if (!clipped)
            return;
        for (size_t i = 0; i < state.clip.size(); ++i)
            painter.setClipPath(state.clip[i], i == 0 ? Qt::ReplaceClip : Qt::IntersectClip);
    }

    // What a drawing's shadow can be made from more cheaply than from the drawing itself.
    struct ShadowSource {
        // The drawing fills this device-independent shape with this colour.
        const QPainterPath* filledShape = nullptr;
        QColor fillColor;
        // The drawing draws this image unscaled at the origin.
        const QImage* image = nullptr;
    };

    // The current shadow first, then the drawing, both through the clip. `deviceBounds`, when
    // known, holds everything the drawing covers: a drawing wholly outside the clip leaves no
    // pixel changed and is not painted (its shadow may still fall inside).
    void draw(const Drawing& drawing) { draw(drawing, std::nullopt, ShadowSource{}); }
    void draw(const Drawing& drawing, const std::optional<QRectF>& deviceBounds, const ShadowSource& source)
    {
        QImage& onto = targetForDrawing();
        if (onto.isNull())
            return;
        if (state.compositing == CompositingOperation::Plus) {
            drawAdded(onto, drawing, deviceBounds, source);
            return;
        }
        QPainter& painter = painterFor(onto);
        painter.save();
        painter.setCompositionMode(qtCompositionMode(state.compositing));
        paintWithShadow(painter, drawing, deviceBounds, source);
        painter.restore();
    }

    void paintWithShadow(QPainter& painter, const Drawing& drawing, const std::optional<QRectF>& deviceBounds,
                         const ShadowSource& source)
    {
        if (state.shadow) {
            if (const ShadowPixels* shadow = shadowPixels(*state.shadow, drawing, source))
                painter.drawImage(QPointF(-shadow->margin, -shadow->margin), shadow->pixels);
        }
        const std::optional<QRectF> clip = clipBounds();
        if (!deviceBounds || !clip || meetWithinSmoothing(*deviceBounds, *clip))
            drawing(painter, QTransform());
    }

    // Qt adds a drawing to a partly covered pixel by saturating the sum at full coverage and then
    // blending by the coverage, so the pixel gains too little wherever the sum saturates. The
    // drawing is made on its own first, where its coverage is applied as usual, and that is
    // added whole.
    void drawAdded(QImage& onto, const Drawing& drawing, const std::optional<QRectF>& deviceBounds,
                   const ShadowSource& source)
    {
        QImage alone = transparentBitmap(onto.size(), QImage::Format_RGBA8888_Premultiplied);
        if (alone.isNull())
            return;
        {
            QPainter painter(&alone);
            setUpPainter(painter, true);
            paintWithShadow(painter, drawing, deviceBounds, source);
        }
        QPainter& painter = painterFor(onto);
        painter.save();
        painter.setClipping(false);
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        painter.drawImage(QPoint(0, 0), alone);
        painter.restore();
    }

    // One painter stays open on the target for as long as the target, the clip and the
    // anti-aliasing the clip was rasterized with stay the same: Qt rasterizes a clip path each time
    // one is set, and a glyph draws several times through the same clip. Each drawing runs between
    // the painter's save and restore, so that nothing it sets outlives it.
    QPainter& painterFor(QImage& onto)
    {
        if (painter && painterTarget == &onto && painterAntialias == state.antialias
            && sameClips(painterClip, state.clip))
            return *painter;
        endPainter();
        painter.emplace(&onto);
        setUpPainter(*painter, true);
        painterTarget = &onto;
        painterClip = state.clip;
        painterAntialias = state.antialias;
        return *painter;
    }

    // Before the target's pixels are read, or the target itself goes away.
    void endPainter()
    {
        painter.reset();
        painterTarget = nullptr;
        painterClip.clear();
    }

    // A shadow's pixels, drawn `margin` pixels up and left of the target's corner.
    struct ShadowPixels {
        QImage pixels;
        int margin = 0;
    };
    // The last shadow of a shape fill, with what it was made from: a glyph's inner shadow is often
    // drawn twice alike.
    struct FillShadow {
        QPainterPath shape;
        QColor fillColor;
        bool antialias = true;
        Shadow shadow;
        QSize targetSize;
        ShadowPixels made;
    };

    // The shadow is made from the drawing's whole coverage, before the clip: a shape lying
    // outside the clip still casts its shadow into it. The coverage is drawn displaced by the
    // offset into a scratch bitmap that extends beyond the target by as far as the blur spreads.
    // Nothing when the shadow shows nothing.
    const ShadowPixels* shadowPixels(const Shadow& shadow, const Drawing& drawing, const ShadowSource& source)
    {
        if (!(shadow.color.alpha > 0) || !std::isfinite(shadow.offsetX) || !std::isfinite(shadow.offsetY))
            return nullptr;
        const QSize targetSize = target().size();
        if (source.filledShape && lastFillShadow && lastFillShadow->antialias == state.antialias
            && lastFillShadow->shadow == shadow && lastFillShadow->targetSize == targetSize
            && lastFillShadow->fillColor == source.fillColor && sameElements(lastFillShadow->shape, *source.filledShape))
            return &lastFillShadow->made;

        const double sigma = std::isfinite(shadow.blurRadius) && shadow.blurRadius > 0 ? shadow.blurRadius / 2 : 0;
        // Beyond the bitmap's own size more room adds nothing worth its memory: so wide a blur
        // leaves only a faint wash.
        const int margin = std::min(gaussianBlurReach(sigma), std::max(targetSize.width(), targetSize.height()));
        const QSize coverageSize(targetSize.width() + 2 * margin, targetSize.height() + 2 * margin);
        // Device offsets are y down.
        const QTransform displacement = QTransform::fromTranslate(margin + shadow.offsetX, margin - shadow.offsetY);
        QImage alpha;
        if (source.image && isWholePixels(shadow.offsetX) && isWholePixels(shadow.offsetY)) {
            alpha = shiftedAlpha(*source.image, coverageSize, int(displacement.dx()), int(displacement.dy()));
        } else {
            // A shape's fill covers a bitmap of its alpha alone exactly as it covers colour; any
            // other drawing is drawn in colour and its alpha taken.
            const bool alphaOnly = source.filledShape != nullptr;
            QImage coverage =
                transparentBitmap(coverageSize, alphaOnly ? QImage::Format_Alpha8 : QImage::Format_ARGB32_Premultiplied);
            if (coverage.isNull())
                return nullptr;
            {
                QPainter painter(&coverage);
                setUpPainter(painter, false);
                drawing(painter, displacement);
            }
            alpha = alphaOnly ? std::move(coverage) : coverage.convertToFormat(QImage::Format_Alpha8);
        }
        if (alpha.isNull())
            return nullptr;
        gaussianBlur(alpha, sigma);
        ShadowPixels made{tintedShadow(alpha, shadow.color), margin};
        if (made.pixels.isNull())
            return nullptr;
        if (!source.filledShape) {
            scratchShadow = std::move(made);
            return &scratchShadow;
        }
        lastFillShadow = FillShadow{*source.filledShape, source.fillColor, state.antialias, shadow, targetSize,
                                    std::move(made)};
        return &lastFillShadow->made;
    }

    void restore()
    {
        state = std::move(savedStates.back());
        savedStates.pop_back();
    }

    ~Impl() { endPainter(); }

    static constexpr QImage::Format kBitmapFormat = QImage::Format_RGBA8888_Premultiplied;
    std::optional<PixelMemory> bitmapMemory;
    QImage bitmap;
    // Nothing has been drawn into the bitmap since it was made fully transparent.
    bool untouched = true;
    std::optional<FillShadow> lastFillShadow;
    ShadowPixels scratchShadow;
    std::optional<QPainter> painter;
    const QImage* painterTarget = nullptr;
    std::vector<QPainterPath> painterClip;
    bool painterAntialias = true;
    Size drawingSize;
    QTransform userToDevice;
    State state;
    std::vector<State> savedStates;
    std::vector<Layer> layers;
};

GraphicsContext::GraphicsContext(int pixelWidth, int pixelHeight)
    : GraphicsContext(pixelWidth, pixelHeight, Size{double(pixelWidth), double(pixelHeight)})
{
}

GraphicsContext::GraphicsContext(int pixelWidth, int pixelHeight, Size drawingSize)
    : d(std::make_unique<Impl>(pixelWidth, pixelHeight, drawingSize))
{
}

GraphicsContext::~GraphicsContext() = default;

int GraphicsContext::pixelWidth() const { return d->bitmap.width(); }
int GraphicsContext::pixelHeight() const { return d->bitmap.height(); }
Size GraphicsContext::drawingSize() const { return d->drawingSize; }
const QImage& GraphicsContext::bitmap() const
{
    d->endPainter();
    return d->bitmap;
}

Image GraphicsContext::image() const
{
    d->endPainter();
    return Image(d->bitmap, d->drawingSize);
}

Image GraphicsContext::takeImage()
{
    d->endPainter();
    // A copy handed out earlier shares the QImage; the pixels must then stay with it alone.
    if (!d->bitmap.isDetached())
        return image();
    const QImage finished = d->bitmapMemory ? imageOver(*d->bitmapMemory, d->bitmap.size(), Impl::kBitmapFormat)
                                            : QImage();
    // The QImage that was drawn into goes, and the paint engine it kept with it.
    d->bitmap = QImage();
    d->bitmapMemory.reset();
    return Image(finished, d->drawingSize);
}

void GraphicsContext::saveGraphicsState()
{
    d->savedStates.push_back(d->state);
}

void GraphicsContext::restoreGraphicsState()
{
    // A restore without its save, or one reaching into the state an open layer began with, is
    // ignored rather than unbalancing the layer.
    const size_t floor = d->layers.empty() ? 0 : d->layers.back().stateDepth;
    if (d->savedStates.size() > floor)
        d->restore();
}

void GraphicsContext::setShouldAntialias(bool on) { d->state.antialias = on; }
bool GraphicsContext::shouldAntialias() const { return d->state.antialias; }
void GraphicsContext::setFillColor(const Color& c) { d->state.fillColor = c; }
void GraphicsContext::setStrokeColor(const Color& c) { d->state.strokeColor = c; }
void GraphicsContext::setShadow(const std::optional<Shadow>& shadow) { d->state.shadow = shadow; }
void GraphicsContext::setCompositingOperation(CompositingOperation operation) { d->state.compositing = operation; }
const std::optional<Shadow>& GraphicsContext::shadow() const { return d->state.shadow; }

void GraphicsContext::fillRectReplacing(const Rect& r, const Color& c)
{
    // Replacing pixels of the untouched bitmap with fully transparent ones changes none of them.
    const QColor color = toQColor(c);
    if (d->untouched && &d->target() == &d->bitmap && color.rgba64().alpha() == 0)
        return;
    QImage& target = d->targetForDrawing();
    if (target.isNull())
        return;
    QPainter& painter = d->painterFor(target);
    painter.save();
    d->useUserSpace(painter, QTransform());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(toQRectF(r), color);
    painter.restore();
}

void GraphicsContext::fillPath(const BezierPath& path)
{
    const QPainterPath shape = path.toQPainterPath(true);
    const QColor color = toQColor(d->state.fillColor);
    d->draw(
        [&](QPainter& painter, const QTransform& deviceToPainter) {
            d->useUserSpace(painter, deviceToPainter);
            painter.fillPath(shape, color);
        },
        d->userToDevice.mapRect(shape.controlPointRect()), Impl::ShadowSource{&shape, color, nullptr});
}

void GraphicsContext::fillPathWithPattern(const BezierPath& path, const Image& tile)
{
    if (tile.isNull())
        return;
    const Size points = tile.size().width > 0 && tile.size().height > 0
                            ? tile.size()
                            : Size{double(tile.pixelWidth()), double(tile.pixelHeight())};
    // Tile pixels run top row first; in y-up units the first tile spans (0, 0) to its size.
    QBrush brush(tile.pixels());
    brush.setTransform(QTransform(points.width / tile.pixelWidth(), 0, 0, -points.height / tile.pixelHeight(), 0,
                                  points.height));
    const QPainterPath shape = path.toQPainterPath(true);
    d->draw([&](QPainter& painter, const QTransform& deviceToPainter) {
        d->useUserSpace(painter, deviceToPainter);
        painter.fillPath(shape, brush);
    });
}

void GraphicsContext::strokePath(const BezierPath& path)
{
    const QPainterPath shape = path.toQPainterPath(true);
    QPen pen = path.toQPen(toQColor(d->state.strokeColor));
    // Qt fades a hard-edged line thinner than a pixel by its width; such a line shows as one
    // whole pixel instead (a zero width is Qt's one-pixel line, with dashes counted in pixels).
    const double pixelsPerUnit = std::min(std::fabs(d->userToDevice.m11()), std::fabs(d->userToDevice.m22()));
    if (!d->state.antialias && pen.widthF() * pixelsPerUnit < 1) {
        BezierPath hairline = path;
        hairline.setLineWidth(0);
        pen = hairline.toQPen(toQColor(d->state.strokeColor));
    }
    d->draw([&](QPainter& painter, const QTransform& deviceToPainter) {
        d->useUserSpace(painter, deviceToPainter);
        painter.strokePath(shape, pen);
    });
}

void GraphicsContext::strokeRect(const Rect& r, double lineWidth)
{
    BezierPath edge;
    edge.appendRect(r);
    edge.setLineWidth(lineWidth);
    strokePath(edge);
}

void GraphicsContext::clipToPath(const BezierPath& path)
{
    d->state.clip.push_back(clipPathKeepingFractionalEdges(d->userToDevice.map(path.toQPainterPath(true))));
}

void GraphicsContext::clipToRect(const Rect& r)
{
    QPainterPath rect;
    rect.addRect(toQRectF(r));
    d->state.clip.push_back(clipPathKeepingFractionalEdges(d->userToDevice.map(rect)));
}

void GraphicsContext::drawLinearGradient(const Gradient& gradient, const Rect& r, double angleDegrees)
{
    if (gradient.numberOfColorStops() == 0 || r.isEmpty() || !std::isfinite(angleDegrees))
        return;
    QBrush brush;
    if (gradient.numberOfColorStops() == 1) {
        brush = QBrush(toQColor(gradient.stopAtIndex(0).color));
    } else {
        // The gradient runs through the centre along the direction, from the rectangle's point
        // farthest back to its point farthest forward.
        const double angle = angleDegrees * std::numbers::pi / 180;
        const QPointF direction(std::cos(angle), std::sin(angle));
        const double halfSpan = (r.width() * std::fabs(direction.x()) + r.height() * std::fabs(direction.y())) / 2;
        const QPointF centre(r.x() + r.width() / 2, r.y() + r.height() / 2);
        QLinearGradient linear(centre - direction * halfSpan, centre + direction * halfSpan);
        linear.setStops(qtStops(gradient));
        linear.setSpread(QGradient::PadSpread);
        // Colours blend component by component, as the gradient's own colour at a location does.
        linear.setInterpolationMode(QGradient::ComponentInterpolation);
        brush = QBrush(linear);
    }
    const QRectF rect = toQRectF(r);
    d->draw([&](QPainter& painter, const QTransform& deviceToPainter) {
        d->useUserSpace(painter, deviceToPainter);
        painter.fillRect(rect, brush);
    });
}

void GraphicsContext::drawImage(const Image& image, const Rect& destination, const Rect& source, double opacity)
{
    if (image.isNull() || destination.isEmpty())
        return;
    const Size points = image.size().width > 0 && image.size().height > 0
                            ? image.size()
                            : Size{double(image.pixelWidth()), double(image.pixelHeight())};
    QRectF sourcePixels(0, 0, image.pixelWidth(), image.pixelHeight());
    if (!source.isZero()) {
        // The source is in the image's y-up points; its pixels run top row first.
        const double kx = image.pixelWidth() / points.width, ky = image.pixelHeight() / points.height;
        sourcePixels = QRectF(source.x() * kx, (points.height - source.maxY()) * ky, source.width() * kx,
                              source.height() * ky);
    }
    // Drawn in device space, so that the image stays upright.
    const QRectF destinationPixels = d->userToDevice.mapRect(toQRectF(destination));
    const bool unscaled = isWholePixelRect(sourcePixels) && destinationPixels.size() == sourcePixels.size();
    d->draw([&](QPainter& painter, const QTransform& deviceToPainter) {
        painter.setWorldTransform(deviceToPainter);
        painter.setOpacity(clamp01(opacity));
        // Moved by whole pixels and not scaled, every pixel lands on one pixel: smoothing has
        // nothing to blend, and without it Qt copies the pixels by its fast path.
        if (unscaled && isWholePixelRect(deviceToPainter.mapRect(destinationPixels))
            && deviceToPainter.type() <= QTransform::TxTranslate)
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(destinationPixels, image.pixels(), sourcePixels);
    });
}

void GraphicsContext::beginTransparencyLayer()
{
    // Composited without shadow and clip onto a bitmap that is still fully transparent, a layer
    // would leave exactly its own pixels there; it is then drawn in place and needs no bitmap.
    const bool inPlace = d->layers.empty() && d->untouched && !d->state.shadow && d->state.clip.empty()
        && d->state.compositing == CompositingOperation::SourceOver;
    if (!inPlace)
        d->endPainter();
    saveGraphicsState();
    QImage pixels;
    if (!inPlace) {
        pixels = transparentBitmap(d->bitmap.size(), QImage::Format_RGBA8888_Premultiplied);
    }
    d->layers.push_back(Impl::Layer{std::move(pixels), d->savedStates.size(), inPlace});
    // The enclosing shadow falls on the layer's composite, not on what is drawn inside it.
    d->state.shadow.reset();
}

void GraphicsContext::endTransparencyLayer()
{
    if (d->layers.empty())
        return;
    d->endPainter();
    Impl::Layer layer = std::move(d->layers.back());
    d->layers.pop_back();
    while (d->savedStates.size() >= layer.stateDepth)
        d->restore();
    if (layer.inPlace || layer.pixels.isNull())
        return;
    d->draw(
        [&](QPainter& painter, const QTransform& deviceToPainter) {
            painter.setWorldTransform(deviceToPainter);
            painter.drawImage(QPointF(0, 0), layer.pixels);
        },
        std::nullopt, Impl::ShadowSource{nullptr, QColor(), &layer.pixels});
}

} // namespace lk
