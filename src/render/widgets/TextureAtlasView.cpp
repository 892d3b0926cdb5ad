#include "render/widgets/TextureAtlasView.h"

#include "generator/GlyphGenerator.h"
#include "platform/Color.h"
#include "project/SettingCatalogue.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/controls/MagnifyingScrollView.h"
#include "workspace/MyDocument.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace lk {

namespace {

// A glyph's bitmap as it is painted fastest: the record's copy in the screen's pixel order when it
// is a copy of the bitmap shown.
const QImage& pixelsToPaint(const GlyphImageView& record)
{
    const QImage& pixels = record.render.image.pixels();
    if (!record.screen.screenImage.isNull() && record.screen.screenImageSource == pixels.cacheKey())
        return record.screen.screenImage;
    return pixels;
}

// Qt hands a fill or a copy of more than about 95 rows to a thread pool of its own and waits for
// it. While glyphs render, those threads wait for a core behind the render workers, and the main
// thread waited milliseconds for work it does alone in a fraction of one. Bands of 64 device rows
// stay on the calling thread. Adjacent bands share their edge, so no pixel is painted twice.
constexpr int kBandRows = 64;

template <typename Paint>
void paintInBands(const QRectF& rect, double deviceRowsPerUnit, Paint paint)
{
    const double step = kBandRows / deviceRowsPerUnit;
    for (double y = rect.top(); y < rect.bottom(); y += step)
        paint(QRectF(rect.left(), y, rect.width(), std::min(step, rect.bottom() - y)));
}

QColor toQColor(const Color& color)
{
    return QColor::fromRgbF(float(std::clamp(color.red, 0.0, 1.0)), float(std::clamp(color.green, 0.0, 1.0)),
                            float(std::clamp(color.blue, 0.0, 1.0)), float(std::clamp(color.alpha, 0.0, 1.0)));
}

// Squares of 8 atlas pixels in light grey and white; the brush repeats it from the atlas origin,
// so the squares stay fixed to the atlas whatever part is repainted.
QImage makeCheckers()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    const QColor grey = QColor::fromRgbF(0.89f, 0.89f, 0.89f);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            image.setPixelColor(x, y, ((x / 8) + (y / 8)) % 2 ? Qt::white : grey);
    }
    return image;
}

// Labels are laid out at this pixel size and scaled to the size they are drawn at, since a
// label may be smaller than one pixel at magnification 1.
constexpr double kLabelLayoutSize = 100;

QFont labelFont()
{
    QFont font(QStringLiteral("Arial Narrow"));
    font.setPixelSize(int(kLabelLayoutSize));
    return font;
}

struct Label {
    QString text;
    double scale; // from the layout size to the drawn size
    QSizeF size;  // drawn size, atlas units
};

Label measureLabel(const QString& text, double size)
{
    const QFontMetricsF metrics(labelFont());
    const double scale = size / kLabelLayoutSize;
    return Label{text, scale, QSizeF(metrics.horizontalAdvance(text) * scale, metrics.height() * scale)};
}

void drawLabel(QPainter& painter, const Label& label, QPointF topLeft)
{
    painter.save();
    painter.translate(topLeft);
    painter.scale(label.scale, label.scale);
    painter.setFont(labelFont());
    painter.setPen(Qt::white);
    const QFontMetricsF metrics(labelFont());
    painter.drawText(QPointF(0, metrics.ascent()), label.text);
    painter.restore();
}

} // namespace

TextureAtlasView::TextureAtlasView(MyDocument& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_cache(document.glyphCache())
    , m_checkers(makeCheckers())
{
    setObjectName(QStringLiteral("textureAtlasView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
    connect(&m_cache, &DocumentGlyphCache::atlasLaidOut, this, &TextureAtlasView::atlasSizeChanged);
    connect(&m_cache, &DocumentGlyphCache::atlasRedrawRequested, this, qOverload<>(&QWidget::update));
    connect(&m_cache, &DocumentGlyphCache::glyphsRendered, this, qOverload<>(&QWidget::update));
    connect(&m_cache, &DocumentGlyphCache::selectedGlyphChanged, this, qOverload<>(&QWidget::update));
    connect(&m_cache, &DocumentGlyphCache::glyphCacheCleared, this, qOverload<>(&QWidget::update));
}

double TextureAtlasView::magnification() const
{
    return m_scrollView ? m_scrollView->magnification() : 1.0;
}

void TextureAtlasView::atlasSizeChanged()
{
    const Size size = m_cache.textureAtlasSize();
    if (m_scrollView)
        m_scrollView->setContentSize(QSize(int(std::ceil(size.width)), int(std::ceil(size.height))));
    update();
}

Point TextureAtlasView::atlasPointFromWidget(QPointF widgetPoint) const
{
    const double m = magnification();
    return Point{widgetPoint.x() / m, m_cache.textureAtlasSize().height - widgetPoint.y() / m};
}

QRectF TextureAtlasView::widgetRectFromAtlas(const Rect& atlasRect) const
{
    const double m = magnification();
    const double top = m_cache.textureAtlasSize().height - atlasRect.maxY();
    return QRectF(atlasRect.x() * m, top * m, atlasRect.width() * m, atlasRect.height() * m);
}

std::shared_ptr<GlyphImageView> TextureAtlasView::recordAtAtlasPoint(Point point) const
{
    for (const DocumentGlyphCache::Record& record : m_cache.glyphArray()) {
        if (record->placement.frame.contains(point))
            return record;
    }
    return nullptr;
}

Rect TextureAtlasView::rectForSmartMagnificationAtPoint(Point point) const
{
    const std::shared_ptr<GlyphImageView> record = recordAtAtlasPoint(point);
    if (!record)
        return Rect();
    const double grow = std::trunc(std::max(record->placement.frame.width(), record->placement.frame.height()));
    const Rect& frame = record->placement.frame;
    return Rect(frame.x() - grow, frame.y() - grow, frame.width() + 2 * grow, frame.height() + 2 * grow);
}

QImage TextureAtlasView::renderAtlas(AtlasDrawing drawing) const
{
    const Size size = m_cache.textureAtlasSize();
    QImage image(int(std::ceil(size.width)), int(std::ceil(size.height)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintAtlas(painter, 1.0, QRectF(0, 0, image.width(), image.height()), drawing);
    return image;
}

void TextureAtlasView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Around an atlas smaller than the view.
    const QBrush window = palette().window();
    paintInBands(QRectF(event->rect()), devicePixelRatioF(), [&](const QRectF& band) { painter.fillRect(band, window); });
    const double m = magnification();
    painter.scale(m, m);
    const QRectF exposed(event->rect().x() / m, event->rect().y() / m, event->rect().width() / m,
                         event->rect().height() / m);
    paintAtlas(painter, m, exposed);
}

void TextureAtlasView::paintAtlas(QPainter& painter, double m, const QRectF& exposed, AtlasDrawing drawing) const
{
    // Hard pixels when magnified.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const Size size = m_cache.textureAtlasSize();
    const QRectF atlas(0, 0, size.width, size.height);
    const QRectF area = exposed.intersected(atlas);
    // Read once per paint: a repertoire's atlas shows hundreds of glyphs at a time.
    const SettingsDictionary& settings = m_document.model().modelDictionary();
    DrawingOptions options;
    options.magnification = m;
    options.decorated = drawing == Everything;
    options.background =
        settings.objectForKey<Color>(settingKey::textureAtlasBackgroundColor).value_or(Color::clear());
    options.showAllBounds = options.decorated && settings.boolValueForKey(settingKey::showAllBounds);
    options.showSubstitutedGlyphs =
        options.decorated && settings.boolValueForKey(settingKey::showSubstitutedGlyphs);
    const double deviceRowsPerUnit = m * painter.device()->devicePixelRatioF();
    if (options.background.alpha < 1.0 && options.decorated) {
        const QRectF whole(std::floor(area.x()), std::floor(area.y()), std::ceil(area.right()) - std::floor(area.x()),
                           std::ceil(area.bottom()) - std::floor(area.y()));
        // The squares are opaque: copied, not blended, which is the same and several times faster.
        const QBrush checkers(m_checkers);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        paintInBands(whole.intersected(atlas), deviceRowsPerUnit,
                     [&](const QRectF& band) { painter.fillRect(band, checkers); });
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // A field atlas holds the field's far outside between the glyphs, whatever the background.
    const DistanceFieldType field = GlyphGenerator::distanceFieldTypeOf(settings);
    if (field != DistanceFieldType::None) {
        const QColor farOutside = distanceFieldFarOutside(field);
        paintInBands(area, deviceRowsPerUnit, [&](const QRectF& band) { painter.fillRect(band, farOutside); });
    } else if (options.decorated) {
        const QColor background = toQColor(options.background);
        paintInBands(area, deviceRowsPerUnit, [&](const QRectF& band) { painter.fillRect(band, background); });
    }

    for (const DocumentGlyphCache::Record& record : m_cache.glyphArray()) {
        const double top = size.height - record->placement.frame.maxY();
        const QRectF frame(record->placement.frame.x(), top, record->placement.frame.width(),
                           record->placement.frame.height());
        if (!frame.intersects(exposed) || frame.isEmpty())
            continue;
        paintRecord(painter, *record, frame, options);
    }
    if (!options.decorated)
        return;

    // One screen pixel wide at any magnification.
    QPen border(QColor::fromRgbF(0.83f, 0.83f, 0.83f), 0);
    border.setCosmetic(true);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(atlas);
}

void TextureAtlasView::paintRecord(QPainter& painter, const GlyphImageView& record, const QRectF& frame,
                                   const DrawingOptions& options) const
{
    const bool boxed = options.decorated && (record.selected || options.showAllBounds);
    const bool marked = record.source.substitute && options.showSubstitutedGlyphs;
    if (!boxed && !marked) {
        // The common case, drawn without a change of the painter's state.
        if (!record.render.image.isNull()) {
            const QImage& pixels = pixelsToPaint(record);
            painter.drawImage(frame, pixels, QRectF(0, 0, pixels.width(), pixels.height()));
        }
        return;
    }

    painter.save();
    painter.translate(frame.topLeft());
    const double m = options.magnification;
    const double width = frame.width();
    const double height = frame.height();
    const QRectF R(0, 0, width, height);
    const QColor inverted = toQColor(options.background.inverted());
    if (marked) {
        // Fades out as the view zooms in, gone from about 62.5 times.
        const double alpha = std::max(0.0, 200 - 3.2 * m);
        painter.fillRect(R, toQColor(Color::rgba(255, 0, 0, alpha)));
    }
    if (boxed) {
        QColor fill = inverted;
        fill.setAlphaF(0.15f);
        painter.fillRect(R, fill);
    }
    if (!record.render.image.isNull()) {
        const QImage& pixels = pixelsToPaint(record);
        painter.drawImage(R, pixels, QRectF(0, 0, pixels.width(), pixels.height()));
    }
    if (boxed)
        paintBox(painter, record, R, options);
    painter.restore();
}

void TextureAtlasView::paintBox(QPainter& painter, const GlyphImageView& record, const QRectF& R,
                                const DrawingOptions& options) const
{
    const double m = options.magnification;
    const double width = R.width();
    const double height = R.height();
    // Dark and light dashes, so that the box shows on any background: the inverted colour of a
    // transparent background is white, which vanishes on the checkerboard's white squares.
    QPen pen(toQColor(options.background.inverted().withAlpha(1)), 0);
    pen.setCosmetic(true);
    painter.setBrush(Qt::NoBrush);
    const QColor under = pen.color().lightness() > 127 ? QColor(Qt::black) : QColor(Qt::white);
    painter.setPen(QPen(under, 0));
    painter.drawRect(R);
    pen.setDashPattern({3, 3});
    painter.setPen(pen);
    painter.drawRect(R);

    const double labelSize = std::min({0.25 * width, 0.25 * height, 24.0});
    const Label label = measureLabel(QStringLiteral("%1 x %2").arg(int(width)).arg(int(height)), labelSize);
    const double th = label.size.height();
    painter.fillRect(QRectF(0, height - th, width, th), QColor(0, 0, 0, 115));
    if (width * m > label.size.width() && height * m > th)
        drawLabel(painter, label, QPointF((width - label.size.width()) / 2, height - th));
    if (record.source.substitute) {
        const Label mark = measureLabel(QStringLiteral(" S "), labelSize);
        painter.fillRect(QRectF(QPointF(0, 0), mark.size), QColor(0, 0, 0, 150));
        drawLabel(painter, mark, QPointF(0, 0));
    }
}

void TextureAtlasView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_cache.setSelectedGlyph(recordAtAtlasPoint(atlasPointFromWidget(event->position())));
}

void TextureAtlasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_scrollView)
        return QWidget::mouseDoubleClickEvent(event);
    const Rect target = rectForSmartMagnificationAtPoint(atlasPointFromWidget(event->position()));
    if (target.width() <= 0 || target.height() <= 0) {
        // Without a glyph there: between actual size and twice that.
        m_scrollView->setMagnification(magnification() == 1.0 ? 2.0 : 1.0);
        return;
    }
    const double top = m_cache.textureAtlasSize().height - target.maxY();
    m_scrollView->magnifyToFit(QRectF(target.x(), top, target.width(), target.height()));
}

void TextureAtlasView::mouseMoveEvent(QMouseEvent* event)
{
    const Point point = atlasPointFromWidget(event->position());
    setPointerPosition(int(point.x), int(point.y));
    QWidget::mouseMoveEvent(event);
}

void TextureAtlasView::leaveEvent(QEvent* event)
{
    setPointerPosition(0, 0);
    QWidget::leaveEvent(event);
}

void TextureAtlasView::setPointerPosition(int x, int y)
{
    if (x == m_mouseX && y == m_mouseY)
        return;
    m_mouseX = x;
    m_mouseY = y;
    Q_EMIT pointerPositionChanged(x, y);
}

void TextureAtlasView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier) || !m_scrollView)
        return QWidget::wheelEvent(event);
    // One notch of a wheel (120) zooms by a quarter of a doubling.
    m_scrollView->setMagnification(magnification() * std::pow(2.0, event->angleDelta().y() / 480.0));
    event->accept();
}

QString TextureAtlasView::droppedPicturePath(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return QString();
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile() || !DocumentGlyphCache::isPictureFileName(url.toLocalFile()))
        return QString();
    return url.toLocalFile();
}

void TextureAtlasView::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedPicturePath(event->mimeData()).isEmpty() || m_document.isViewingMode())
        return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TextureAtlasView::dragMoveEvent(QDragMoveEvent* event)
{
    // Only a glyph takes a picture.
    if (!recordAtAtlasPoint(atlasPointFromWidget(event->position())))
        return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TextureAtlasView::dropEvent(QDropEvent* event)
{
    const QString path = droppedPicturePath(event->mimeData());
    const std::shared_ptr<GlyphImageView> record = recordAtAtlasPoint(atlasPointFromWidget(event->position()));
    if (path.isEmpty() || !record || m_document.isViewingMode())
        return event->ignore();
    if (const std::optional<QString> refusal = m_cache.setManualImageFromFile(record, path)) {
        event->ignore();
        Q_EMIT dropRefused(*refusal);
        auto* alert = new QMessageBox(QMessageBox::Warning, QString(), tr("The picture cannot be used"),
                                      QMessageBox::Ok, window());
        alert->setInformativeText(*refusal);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace lk
