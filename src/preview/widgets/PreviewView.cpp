/*
 * Draws the sample text over a background and lets the user move the text, pick a glyph and nudge
 * its offsets. A changed setting, text or glyph record asks for a redraw; paintEvent then lays the
 * text out afresh and paints it through blockToView, the transform that glyphAt inverts to find
 * what lies under the pointer. Text, size index, origin and picture are held here as display
 * state, and storeStateBeforeSave hands the size and origin back to the settings. Setting a size
 * centres the text, so code that restores an origin does so last.
 */
#include "preview/widgets/PreviewView.h"

#include "generator/GlyphGenerator.h"
#include "platform/Color.h"
#include "project/Model.h"
#include "project/SettingCatalogue.h"
#include "render/GlyphImageView.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/controls/MagnifyingScrollView.h"
#include "workspace/MyDocument.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QUndoStack>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace lk {

namespace {

constexpr int kCheckerSquare = 8;

QImage checkerboard()
{
    QImage tile(2 * kCheckerSquare, 2 * kCheckerSquare, QImage::Format_RGB32);
    tile.fill(QColor::fromRgbF(1, 1, 1));
    QPainter painter(&tile);
    const QColor grey = QColor::fromRgbF(0.9f, 0.9f, 0.9f);
    painter.fillRect(0, 0, kCheckerSquare, kCheckerSquare, grey);
    painter.fillRect(kCheckerSquare, kCheckerSquare, kCheckerSquare, kCheckerSquare, grey);
    return tile;
}

QColor qColor(const Color& color)
{
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha));
}

// Guides and bounds take the inverse of what the eye sees under them, opaque: a background that
// is not opaque shows over the light checkerboard, and the plain inverse of a transparent
// background would itself be transparent.
QColor contrastingColour(const Color& over)
{
    const double a = std::clamp(over.alpha, 0.0, 1.0);
    // Blends the colour over white: black at alpha 0.25 is seen as 0.75 in each channel. A fully
    // transparent colour of whatever tint counts as white.
    const Color seen{over.red * a + (1 - a), over.green * a + (1 - a), over.blue * a + (1 - a), 1};
    return qColor(seen.inverted());
}

// A pen whose width stays in screen pixels whatever the magnification. Qt measures dashes in pen
// widths, so dash, given in pixels, is divided by the width: {5, 3} at width 1.5 becomes 3.33 and
// 2. A dashed pen therefore needs a width above 0.
QPen cosmeticPen(const QColor& color, double width, bool dashed = false, std::pair<double, double> dash = {2, 2})
{
    QPen pen(color, width);
    pen.setCosmetic(true);
    if (dashed)
        pen.setDashPattern({dash.first / width, dash.second / width});
    return pen;
}

} // namespace

// Gives 0 by 0 for an index out of range and for the background's index without a picture. The
// table needs an entry for every index below kBackgroundSizeIndex.
QSize PreviewView::sizeForIndex(int index, const Image& background)
{
    static const QSize sizes[] = {{320, 480}, {480, 320},  {640, 960},   {960, 640},
                                  {1024, 768}, {768, 1024}, {2048, 1536}, {1536, 2048}};
    if (index >= 0 && index < kBackgroundSizeIndex)
        return sizes[index];
    if (index == kBackgroundSizeIndex && !background.isNull())
        return QSize(background.pixelWidth(), background.pixelHeight());
    return QSize(0, 0);
}

QString PreviewView::pointText(QPointF point)
{
    return QStringLiteral("{%1, %2}").arg(point.x()).arg(point.y());
}

// Reads what pointText writes, with spaces allowed around the numbers, as in "{ 12, -3.5 }". Text
// in another form gives (0, 0), the centre of the preview.
QPointF PreviewView::pointFromText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*\\{\\s*([-+0-9.eE]+)\\s*,\\s*([-+0-9.eE]+)\\s*\\}\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    // The pattern lets through character runs that are no numbers, such as 1-2, so the conversions
    // are checked as well.
    bool xOk = false;
    bool yOk = false;
    const double x = match.captured(1).toDouble(&xOk);
    const double y = match.captured(2).toDouble(&yOk);
    // An origin far outside any preview is no origin a user made.
    if (!xOk || !yOk || !std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
        return {};
    return {x, y};
}

bool PreviewView::acceptsDroppedFile(const QString& path)
{
    // Goes by the last suffix in lower case, so "Photo.PNG" passes; the content is not looked at
    // until the picture is loaded.
    static const QStringList extensions{QStringLiteral("png"), QStringLiteral("bmp"), QStringLiteral("gif"),
                                        QStringLiteral("tiff"), QStringLiteral("jpg")};
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

PreviewView::PreviewView(MyDocument& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_checkers(checkerboard())
{
    setObjectName(QStringLiteral("previewView"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setMouseTracking(true);

    DocumentGlyphCache& cache = document.glyphCache();
    for (auto signal : {&DocumentGlyphCache::glyphsRendered, &DocumentGlyphCache::atlasLaidOut,
                        &DocumentGlyphCache::previewRedrawRequested, &DocumentGlyphCache::selectedGlyphChanged,
                        &DocumentGlyphCache::glyphCacheCleared})
        connect(&cache, signal, this, [this] { update(); });
    connect(&cache, &DocumentGlyphCache::glyphRecordChanged, this, [this] { update(); });
    connect(&document.model(), &Model::valueChanged, this, [this](const QString& key) { settingChanged(key); });
    connect(&document, &MyDocument::settingsTakenIntoUse, this, &PreviewView::takeStoredStateIntoUse);
    connect(&document, &MyDocument::refreshBeforeSave, this, &PreviewView::storeStateBeforeSave);
    setPreviewSizePopupIndex(1);
}

PreviewView::~PreviewView() = default;

// Serves the menu and the code alike: the signal brings the menu to the index chosen here. The
// text is centred on the way, which discards the current origin. For the background's index the
// picture has to be in m_backgroundImage already, as its size is read from there.
void PreviewView::setPreviewSizePopupIndex(int index)
{
    m_previewSizePopupIndex = index;
    changePreviewSize();
    Q_EMIT previewSizeIndexChanged(index);
}

void PreviewView::changePreviewSize()
{
    m_originalSize = sizeForIndex(m_previewSizePopupIndex, m_backgroundImage);
    if (m_scrollView) {
        m_scrollView->setContentSize(m_originalSize);
        m_scrollView->setMagnification(1.0);
    } else {
        resize(m_originalSize);
    }
    centerText();
}

void PreviewView::centerText()
{
    m_renderPoint = QPointF(0, 0);
    update();
}

void PreviewView::setRenderPoint(QPointF point)
{
    m_renderPoint = point;
    update();
}

void PreviewView::setShowGuides(bool on)
{
    m_showGuides = on;
    update();
}

void PreviewView::setPreviewText(const QString& text)
{
    m_previewText = text;
    update();
}

void PreviewView::settingChanged(const QString& key)
{
    // Every metric the layout reads comes from the settings: read them again at the next redraw.
    m_metrics.reset();
    if (key == settingKey::bgImage) {
        // Removing a picture returns to index 0, 320 by 480, but only if one was shown; otherwise
        // the chosen size stays.
        const bool had = !m_backgroundImage.isNull();
        m_backgroundImage = m_document.model().modelDictionary().objectForKey<Image>(key).value_or(Image());
        if (!m_backgroundImage.isNull())
            setPreviewSizePopupIndex(kBackgroundSizeIndex);
        else if (had)
            setPreviewSizePopupIndex(0);
        Q_EMIT backgroundChanged(!m_backgroundImage.isNull());
    } else if (key == settingKey::previewText) {
        m_previewText = m_document.model().modelDictionary().stringForKey(key);
    }
    update();
}

void PreviewView::takeStoredStateIntoUse()
{
    const SettingsDictionary& settings = m_document.model().modelDictionary();
    m_previewText = settings.stringForKey(settingKey::previewText);
    const QVariant index = settings.value(settingKey::previewSizeIndex);
    setPreviewSizePopupIndex(index.isValid() ? std::clamp(int(settings.intValueForKey(settingKey::previewSizeIndex)), 0,
                                                          kBackgroundSizeIndex)
                                             : 1);
    // The origin is kept in a local because setPreviewSizePopupIndex, called again for a picture,
    // centres the text; it is put back after the last such call.
    const QPointF origin = pointFromText(settings.stringForKey(settingKey::renderPoint));
    m_renderPoint = origin;
    m_backgroundImage = settings.objectForKey<Image>(settingKey::bgImage).value_or(Image());
    if (!m_backgroundImage.isNull())
        setPreviewSizePopupIndex(kBackgroundSizeIndex);
    Q_EMIT backgroundChanged(!m_backgroundImage.isNull());
    m_renderPoint = origin;
    update();
}

// Dragging the text and choosing a size leave these two settings alone until this point, so the
// project stores only where they ended up.
void PreviewView::storeStateBeforeSave()
{
    Model& model = m_document.model();
    model.setValue(settingKey::previewSizeIndex, m_previewSizePopupIndex);
    model.setValue(settingKey::renderPoint, pointText(m_renderPoint));
}

// Returns the message to show when the file is refused, or nothing once the picture is in the
// settings. A refusal comes before the first change, so the old background stays. The picture is
// not kept here: settingChanged picks it up from the Model and switches the size to it.
std::optional<QString> PreviewView::loadBackgroundImageNamed(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (!acceptsDroppedFile(path))
        return tr("\"%1\" is not a PNG, BMP, GIF, TIFF or JPG picture.").arg(name);
    Image picture = Image::fromFile(path);
    if (picture.isNull())
        return tr("\"%1\" could not be read as a picture.").arg(name);
    if (picture.pixelWidth() > kMaxBackgroundSide || picture.pixelHeight() > kMaxBackgroundSide)
        return tr("\"%1\" is %2 x %3 pixels; a background picture may be at most %4 pixels on each side.")
            .arg(name)
            .arg(picture.pixelWidth())
            .arg(picture.pixelHeight())
            .arg(kMaxBackgroundSide);
    // One point per pixel: the preview takes the picture's pixel size.
    picture.setSize(Size{double(picture.pixelWidth()), double(picture.pixelHeight())});
    QUndoStack& stack = m_document.undoStack();
    stack.beginMacro(tr("Set Background Picture"));
    m_document.model().setValue(settingKey::bgImage, QVariant::fromValue(picture));
    stack.endMacro();
    return std::nullopt;
}

void PreviewView::clearImage()
{
    // Without a picture the macro would leave an undo step that does nothing.
    if (m_backgroundImage.isNull())
        return;
    QUndoStack& stack = m_document.undoStack();
    stack.beginMacro(tr("Clear Background Picture"));
    m_document.model().removeValueForKey(settingKey::bgImage);
    stack.endMacro();
}

// Builds the generator on the first call after a setting has changed and reuses it until the next
// change. maxGlyphWidth comes from the glyph cache, not the settings, so it is refreshed at each
// call. The reference holds until settingChanged drops the generator.
const GlyphGenerator& PreviewView::metrics()
{
    if (!m_metrics)
        m_metrics = std::make_unique<GlyphGenerator>(GlyphGenerator::withSettingsOnly(m_document.model().modelDictionary()));
    m_metrics->maxGlyphWidth = m_document.glyphCache().maxGlyphWidth();
    return *m_metrics;
}

double PreviewView::previewLineHeight()
{
    const GlyphGenerator& generator = metrics();
    const Font& font = generator.currentFont;
    // The default height comes from the font alone: ascender 24.3, descender -6.1 and leading 0
    // give 30.4, so 31. Otherwise the glyph records decide.
    if (m_document.glyphCache().defaultLineHeight())
        return std::ceil(font.ascender() + std::fabs(font.descender()) + font.leading());
    std::vector<const GlyphImageView*> records;
    for (const DocumentGlyphCache::Record& record : m_document.glyphCache().glyphArray())
        records.push_back(record.get());
    return lineHeightOfRecords(records, font, 1.0);
}

void PreviewView::relayout()
{
    PreviewTextInput input;
    input.text = m_previewText;
    input.records = m_document.glyphCache().glyphRecords();
    const std::optional<KerningTable>& kerning = m_document.glyphCache().kerningTable();
    input.kerning = kerning ? &*kerning : nullptr;
    input.useKerning = m_document.model().modelDictionary().boolValueForKey(settingKey::useKerningState);
    input.lineHeight = previewLineHeight();
    input.metrics = &metrics();
    m_layout = layoutPreviewText(input);
}

// Maps block coordinates to the unmagnified view. Qt applies the step added last first: the
// block's centre moves to the origin, the block turns, and then it goes to the middle of the
// preview, shifted by the render point.
QTransform PreviewView::blockToView() const
{
    // A setting of 90 is upright, as 450 - 90 makes a full turn; 100 gives 350, which shows as 10
    // degrees clockwise.
    const double rotation = double(450.0f - float(m_document.model().modelDictionary().floatValueForKey(
                                                  settingKey::textRotation)));
    QTransform transform;
    // The origin is stored y up; the view counts rows downwards.
    transform.translate(m_originalSize.width() * 0.5 + m_renderPoint.x(), m_originalSize.height() * 0.5 - m_renderPoint.y());
    // The angle turns counter-clockwise on screen.
    transform.rotate(-rotation);
    // Half of an odd size is cut to whole pixels: a width of 101 shifts by 50, not by 50.5, which
    // would put upright glyphs half a pixel off.
    transform.translate(-std::trunc(m_layout.width * 0.5), -std::trunc(m_layout.height() * 0.5));
    return transform;
}

// Searches the layout of the last paint, so it finds what is on screen. Each bitmap's whole
// rectangle counts, transparent pixels included; a glyph with an empty rectangle cannot be hit.
std::shared_ptr<GlyphImageView> PreviewView::glyphAt(QPointF point) const
{
    bool invertible = false;
    const QPointF inBlock = blockToView().inverted(&invertible).map(point);
    if (!invertible)
        return nullptr;
    // The glyph drawn last lies on top.
    for (auto it = m_layout.glyphs.rbegin(); it != m_layout.glyphs.rend(); ++it) {
        if (QRectF(it->imageRect).contains(inBlock))
            return it->glyph;
    }
    return nullptr;
}

// The painter scales by the magnification, so the pointer's position is divided by it: 300 at
// magnification 2 is 150 in the preview.
QPointF PreviewView::viewPoint(QPointF widgetPoint) const
{
    const double magnification = m_scrollView ? m_scrollView->magnification() : 1.0;
    return widgetPoint / magnification;
}

void PreviewView::paintBackground(QPainter& painter, const QRectF& area)
{
    if (!m_backgroundImage.isNull()) {
        painter.drawImage(QPointF(0, 0), m_backgroundImage.pixels());
        return;
    }
    const std::optional<Color> background =
        m_document.model().modelDictionary().objectForKey<Color>(settingKey::textureAtlasBackgroundColor);
    const QColor colour = background ? qColor(*background) : QColor(0, 0, 0, 0);
    if (colour.alphaF() < 1)
        painter.fillRect(area, QBrush(m_checkers));
    painter.fillRect(area, colour);
}

void PreviewView::paintGlyphs(QPainter& painter)
{
    const SettingsDictionary& settings = m_document.model().modelDictionary();
    const bool showAllBounds = settings.boolValueForKey(settingKey::showAllBounds);
    const std::optional<Color> background = settings.objectForKey<Color>(settingKey::textureAtlasBackgroundColor);
    const QColor boundsColour = contrastingColour(background ? *background : Color{1, 1, 1, 0});
    const DocumentGlyphCache::Record selected = m_document.glyphCache().selectedGlyph();
    for (const PreviewGlyphPlacement& placed : m_layout.glyphs) {
        const GlyphImageView& glyph = *placed.glyph;
        if (!glyph.render.image.isNull())
            painter.drawImage(QRectF(placed.imageRect), glyph.render.image.pixels());
        // The two codes are the space and the ideographic space, which get no bounds even when
        // selected.
        const bool bounded = (showAllBounds || placed.glyph == selected) && glyph.source.charID != 0x20
            && glyph.source.charID != 0x3000;
        if (!bounded)
            continue;
        if (placed.imageRect.width() > 0 && placed.imageRect.height() > 0) {
            painter.setPen(cosmeticPen(boundsColour, 1));
            // Moving the outline in by half a pixel keeps the stroke inside the bitmap at full
            // scale: for a width of 10 it runs from 0.5 to 9.5.
            painter.drawRect(QRectF(placed.imageRect).adjusted(0.5, 0.5, -0.5, -0.5));
        }
        if (placed.cellRect.width() > 0 && placed.cellRect.height() > 0) {
            painter.setPen(cosmeticPen(boundsColour, 1.5, true, {5, 3}));
            painter.drawRect(QRectF(placed.cellRect).adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
}

void PreviewView::paintGuides(QPainter& painter)
{
    QColor colour;
    if (!m_backgroundImage.isNull()) {
        const QColor centre = m_backgroundImage.pixels().pixelColor(m_backgroundImage.pixelWidth() / 2,
                                                                    m_backgroundImage.pixelHeight() / 2);
        colour = contrastingColour(Color{centre.redF(), centre.greenF(), centre.blueF(), centre.alphaF()});
    } else {
        const std::optional<Color> background =
            m_document.model().modelDictionary().objectForKey<Color>(settingKey::textureAtlasBackgroundColor);
        colour = contrastingColour(background ? *background : Color{1, 1, 1, 0});
    }
    const Font& font = metrics().currentFont;
    const double ascender = font.ascender();
    // The descender is negative below the baseline, so subtracting it gives a larger y.
    const double descender = font.descender();
    const double xHeight = font.xHeight();
    const double capHeight = font.capHeight();
    const double right = m_layout.width;
    QFont labelFont(QStringLiteral("Helvetica Neue"));
    labelFont.setPixelSize(12);
    painter.setFont(labelFont);
    const double labelX = -65;
    auto label = [&](const char* text, double y) {
        painter.setPen(colour);
        painter.drawText(QPointF(labelX, y + 4), tr(text));
    };
    auto line = [&](double y, bool dashed) {
        painter.setPen(cosmeticPen(colour, 1, dashed));
        painter.drawLine(QPointF(0, y), QPointF(right, y));
    };
    // With a line height of 32 and a base of 25 the second line's baseline lies at 57.5; the half
    // centres a one-pixel stroke on a pixel row.
    for (int k = 0; k < m_layout.lineCount; ++k) {
        // Rows count downwards here: a height above the baseline is a smaller y.
        const double baseline = k * m_layout.lineHeight + m_layout.base + 0.5;
        painter.setPen(cosmeticPen(colour, 1));
        painter.drawLine(QPointF(0.5, std::round(baseline - descender)), QPointF(0.5, std::round(baseline - ascender)));
        line(baseline, true);
        label("Baseline", baseline);
        line(baseline - std::trunc(descender), false);
        // Labels are left out where they would crowd each other: this one needs a descender below
        // -16, so -20 is labelled and -12 is not.
        if (-6 - descender > 10)
            label("Descender", baseline - std::trunc(descender));
        line(baseline - std::trunc(xHeight), true);
        if (xHeight + 6 > 20)
            label("X-Height", baseline - std::trunc(xHeight));
        line(baseline - std::trunc(capHeight), true);
        if (capHeight - xHeight > 15)
            label("Cap Height", baseline - std::trunc(capHeight));
        // The ascender is drawn on the first line only, and only when it is above 14 and stands
        // more than 10 above the capitals.
        if (ascender + 6 > 20 && ascender - capHeight > 10 && k == 0) {
            line(baseline - std::trunc(ascender), false);
            label("Ascender", baseline - std::trunc(ascender));
        }
    }
}

void PreviewView::paintEvent(QPaintEvent*)
{
    // The layout comes first, since blockToView centres the block by its width and height.
    relayout();
    QPainter painter(this);
    const double magnification = m_scrollView ? m_scrollView->magnification() : 1.0;
    painter.scale(magnification, magnification);
    // Pixels are shown as they are, never smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRectF area(QPointF(0, 0), QSizeF(m_originalSize));
    paintBackground(painter, area);

    painter.save();
    // The true combines the transform with the magnification already set; otherwise it would
    // replace it.
    painter.setWorldTransform(blockToView(), true);
    paintGlyphs(painter);
    if (m_showGuides)
        paintGuides(painter);
    // Restoring drops the turn and the shift, so the frame follows the preview's edge and not the
    // text.
    painter.restore();

    painter.setPen(cosmeticPen(QColor(200, 200, 200), 1));
    // The inset is half a screen pixel: 0.25 at magnification 2.
    painter.drawRect(area.adjusted(0.5 / magnification, 0.5 / magnification, -0.5 / magnification, -0.5 / magnification));
}

void PreviewView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    m_dragStartPoint = viewPoint(event->position());
    m_dragging = false;
}

void PreviewView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    m_dragging = true;
    // The differences run from the new position to the old, hence the signs below: 3 to the right
    // gives dx -3 and adds 3 to x; 3 down gives dy -3 and takes 3 from y.
    const QPointF point = viewPoint(event->position());
    // Whole points, halves away from zero, so the block moves with the pointer pixel by pixel.
    const double dx = std::round(float(m_dragStartPoint.x() - point.x()));
    const double dy = std::round(float(m_dragStartPoint.y() - point.y()));
    // The origin is y up; rows go down.
    m_renderPoint = QPointF(m_renderPoint.x() - dx, m_renderPoint.y() + dy);
    m_dragStartPoint = point;
    update();
}

void PreviewView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release without a move is a click and selects; over no glyph it passes null.
    if (!m_dragging)
        m_document.glyphCache().setSelectedGlyph(glyphAt(viewPoint(event->position())));
    m_dragging = false;
    update();
}

// Adds to the offset the selected glyph already has, in single precision. A key other than
// xOffsetDelta reads the y offset, so callers pass one of the two.
void PreviewView::nudgeSelectedGlyph(const QString& key, double by)
{
    const DocumentGlyphCache::Record glyph = m_document.glyphCache().selectedGlyph();
    if (!glyph)
        return;
    const double current
        = key == glyphMetricKey::xOffsetDelta ? glyph->adjustments.xOffsetDelta : glyph->adjustments.yOffsetDelta;
    m_document.glyphCache().setGlyphMetric(glyph->source.character, key, double(float(current + by)));
}

void PreviewView::keyPressEvent(QKeyEvent* event)
{
    const double step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Left:
        nudgeSelectedGlyph(glyphMetricKey::xOffsetDelta, -step);
        break;
    case Qt::Key_Right:
        nudgeSelectedGlyph(glyphMetricKey::xOffsetDelta, step);
        break;
    case Qt::Key_Down:
        // A larger y offset draws the glyph lower.
        nudgeSelectedGlyph(glyphMetricKey::yOffsetDelta, step);
        break;
    case Qt::Key_Up:
        nudgeSelectedGlyph(glyphMetricKey::yOffsetDelta, -step);
        break;
    default:
        QWidget::keyPressEvent(event);
        // Returning here keeps accept from claiming a key that was not used, so the parent can
        // still have it.
        return;
    }
    event->accept();
}

void PreviewView::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first file of a drop counts. Its name decides here; whether it can be read shows on
    // dropping.
    if (!urls.isEmpty() && urls.first().isLocalFile() && acceptsDroppedFile(urls.first().toLocalFile()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PreviewView::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) {
        event->ignore();
        return;
    }
    // The loader checks the suffix again and then the picture itself, and its message goes out by
    // signal; the drop is accepted only once the picture is set.
    if (const std::optional<QString> refused = loadBackgroundImageNamed(urls.first().toLocalFile())) {
        event->ignore();
        Q_EMIT pictureRefused(*refused);
        return;
    }
    event->acceptProposedAction();
}

} // namespace lk
