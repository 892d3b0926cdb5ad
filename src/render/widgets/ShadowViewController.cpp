/*
 * Draws a sample letter with the project's shadow settings and lets the user set the offset by
 * dragging a light source. Settings come in through the Model's change signal and
 * settingsTakenIntoUse, which move the light source and repaint. A drag goes the other way: mouse
 * moves place the frame, turn its position into whole offsets and store them, while the change
 * signal leaves the frame alone. One undo macro spans the drag from its first change to the
 * release. Both kinds share this and differ in key prefix, step name and the drawing of the
 * sample.
 */
#include "render/widgets/ShadowViewController.h"

#include "platform/FontService.h"
#include "platform/GraphicsContext.h"
#include "platform/Resources.h"
#include "project/SettingCatalogue.h"
#include "render/PathAdditions.h"
#include "workspace/controls/Checkerboard.h"
#include "render/widgets/LightSourceImage.h"
#include "workspace/MyDocument.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace lk {

namespace {

const Color kLetterColor = Color::rgba(177, 186, 193, 255);
const Color kLetterColorShadowOff{2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1};
const QColor kBorderColor(205, 215, 225);

// The sample: a heavy "A" at 72 points, centred. The stand-in face ships with the application
// for machines without the named one.
BezierPath sampleLetter(int viewWidth, int viewHeight)
{
    Font font = FontService::fontWithFamily(QStringLiteral("Arial Black"), 72);
    if (font.isNull()) {
        const QList<Font> fromFile =
            FontService::fontsFromFile(resourcePath(QStringLiteral("fonts/Arial Black.ttf")), 72);
        if (!fromFile.isEmpty())
            font = fromFile.first();
    }
    const quint16 glyph = font.glyphIndexForCharacter(u'A');
    const Rect bounds = font.glyphBoundingRect(glyph);
    // Half the space left over, cut to whole units: a glyph 51 wide in a view of 140 would move by
    // trunc(44.5) = 44.
    return font.glyphOutline(glyph).translated(std::trunc((viewWidth - bounds.size.width) / 2),
                                               std::trunc((viewHeight - bounds.size.height) / 2));
}

} // namespace

ShadowEditorView::ShadowEditorView(MyDocument& document, Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_kind(kind)
    , m_prefix(kind == Kind::Drop ? settingKey::shadow : settingKey::innerShadow)
{
    setObjectName(m_prefix + QStringLiteral("View"));
    // Must come before the letter and the light source are placed, as both are worked out from
    // width() and height().
    setFixedSize(kSide, kSide);
    m_checkersImage = Image(checkerboardImage(size(), 8, QColor::fromRgbF(0.89f, 0.89f, 0.89f), Qt::white));
    m_letterPath = sampleLetter(width(), height());

    const QStringList observed{m_prefix,          key("OffsetX"), key("OffsetY"), key("Type"), key("Color"),
                               key("BlurRadius")};
    connect(&document.model(), &Model::valueChanged, this, [this, observed](const QString& changed) {
        if (!observed.contains(changed))
            return;
        // During a drag the light source follows the pointer, not its own writes.
        if (!m_dragging && (changed == key("OffsetX") || changed == key("OffsetY")))
            placeLightSourceFromSettings();
        update();
    });
    connect(&document, &MyDocument::settingsTakenIntoUse, this, [this] {
        placeLightSourceFromSettings();
        update();
    });
    placeLightSourceFromSettings();
}

QString ShadowEditorView::key(const char* suffix) const
{
    // For the drop shadow, OffsetX gives shadowOffsetX; the prefix alone is the key of the on/off
    // switch.
    return m_prefix + QLatin1String(suffix);
}

qint64 ShadowEditorView::intSetting(const char* suffix) const
{
    return m_document.model().modelDictionary().intValueForKey(key(suffix));
}

bool ShadowEditorView::shadowOn() const
{
    return m_document.model().modelDictionary().boolValueForKey(m_prefix);
}

void ShadowEditorView::placeLightSourceFromSettings()
{
    const double ox = double(intSetting("OffsetX"));
    const double oy = double(intSetting("OffsetY"));
    // In a view of 140 the ratio is 120 / 60 = 2, so offset 0 puts the frame at 2 * 30 = 60,
    // offset 30 at 0 and offset -30 at 120.
    m_lightSourceFrame = QRectF(ratioX() * (kOffsetReach - ox), ratioY() * (kOffsetReach - oy), kLightSourceSide,
                                kLightSourceSide);
}

QPointF ShadowEditorView::upright(QPointF eventPosition) const
{
    return QPointF(eventPosition.x(), height() - eventPosition.y());
}

void ShadowEditorView::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = upright(event->position());
    if (event->button() != Qt::LeftButton || !shadowOn() || !m_lightSourceFrame.contains(point))
        return;
    // Kept so that the light source does not jump when it is grabbed away from its corner.
    // topLeft() is the lower-left corner here, as y runs up.
    m_lightSourceGrabPoint = point - m_lightSourceFrame.topLeft();
    m_dragging = true;
}

void ShadowEditorView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !shadowOn() || m_document.isViewingMode())
        return;
    const QPointF point = upright(event->position()) - m_lightSourceGrabPoint;
    // The frame stays between 0 and 120, which holds dragged offsets between -30 and 30.
    const QPointF origin(std::clamp(point.x(), 0.0, double(width() - kLightSourceSide)),
                         std::clamp(point.y(), 0.0, double(height() - kLightSourceSide)));
    m_lightSourceFrame.moveTopLeft(origin);
    // Cut toward zero: a frame at x 75 gives 75 / 2 - 30 = 7.5 and stores -7. Placed from that
    // setting it would sit at 74, so during a drag the frame keeps the pointer's position.
    const qint64 ox = -qint64(std::trunc(origin.x() / ratioX() - kOffsetReach));
    const qint64 oy = -qint64(std::trunc(origin.y() / ratioY() - kOffsetReach));
    const bool changes = ox != intSetting("OffsetX") || oy != intSetting("OffsetY");
    Model& model = m_document.model();
    // Opened at the first real change, so a click or a move too small to alter an offset leaves no
    // empty undo step. The macro takes in both axes.
    if (changes && !m_dragStepOpen && model.undoRegistrationEnabled()) {
        m_document.undoStack().beginMacro(m_kind == Kind::Drop ? tr("Shadow Offset") : tr("Inner Shadow Offset"));
        m_dragStepOpen = true;
    }
    if (ox != intSetting("OffsetX"))
        model.setValue(key("OffsetX"), QVariant::fromValue(ox));
    if (oy != intSetting("OffsetY"))
        model.setValue(key("OffsetY"), QVariant::fromValue(oy));
    update();
}

void ShadowEditorView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Tests the flag and not whether the shadow is still on, so a macro once opened gets its end.
    if (m_dragStepOpen)
        m_document.undoStack().endMacro();
    m_dragStepOpen = false;
    m_dragging = false;
}

Image ShadowEditorView::drawSample() const
{
    GraphicsContext context(width(), height());
    const Rect bounds{{0, 0}, {double(width()), double(height())}};
    context.drawImage(m_checkersImage, bounds, bounds);
    context.clipToRect(bounds);

    const SettingsDictionary& settings = m_document.model().modelDictionary();
    Shadow shadow;
    shadow.offsetX = double(intSetting("OffsetX"));
    shadow.offsetY = double(intSetting("OffsetY"));
    shadow.blurRadius = double(intSetting("BlurRadius"));
    shadow.color = settings.objectForKey<Color>(key("Color")).value_or(Color::clear());

    context.saveGraphicsState();
    if (m_kind == Kind::Drop) {
        // Switched off, the drop shadow's sample is a grey letter without a shadow.
        context.setFillColor(shadowOn() ? kLetterColor : kLetterColorShadowOff);
        if (shadowOn())
            context.setShadow(shadow);
        context.fillPath(m_letterPath);
    } else {
        // The sample shows the inner shadow whether or not it is on; the light source says which.
        context.setFillColor(kLetterColor);
        context.fillPath(m_letterPath);
        fillWithInnerShadow(m_letterPath, &context, shadow);
    }
    context.restoreGraphicsState();
    return context.image();
}

void ShadowEditorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), drawSample().pixels());
    // A frame at y 0 is drawn from row 140 - 0 - 20 = 120, at the bottom of the view.
    if (shadowOn()) {
        // The frame is y up; the painter's rows run downwards.
        const QRectF frame(m_lightSourceFrame.x(), height() - m_lightSourceFrame.y() - kLightSourceSide,
                           kLightSourceSide, kLightSourceSide);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(frame, lightSourceImage());
    }
    // A stroke 2 wide on the bounds, clipped to them: one pixel shows.
    painter.setClipRect(rect());
    painter.setPen(QPen(kBorderColor, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect());
}

} // namespace lk
