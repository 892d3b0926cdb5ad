/*
 * Shows one gradient setting as a bar with markers and turns mouse and key input into edits of its
 * stops. An edit builds a changed copy of the gradient and hands it to store(), which writes the
 * setting; the Model's change signal then runs showGradientFromSetting(), where m_gradient takes
 * the new value and is reported. Undo and a newly opened project lead to the same method. A press
 * opens an undo macro at its first store, and the release or a disabling of the view closes it.
 * The colour panel recolours the selected stop through a callback.
 */
#include "render/widgets/QMGradientEditorView.h"

#include "project/SettingStepNames.h"
#include "render/GradientModel.h"
#include "workspace/controls/Checkerboard.h"
#include "render/widgets/ColorConversion.h"
#include "render/widgets/ColorPanel.h"
#include "render/widgets/StopRemovalCursor.h"
#include "workspace/MyDocument.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace lk {

namespace {

// A new editor's gradient, until the project's takes its place.
Gradient defaultGradient()
{
    // Also written to the setting when a project has neither a gradient nor older stops to rebuild
    // one from.
    return Gradient({{0.0, Color{0, 0, 1, 1}}, {0.5, Color{1, 1, 0, 1}}, {1.0, Color{1, 0, 0, 1}}});
}

QString addStepName()
{
    return QMGradientEditorView::tr("Add gradient color");
}

QString removeStepName()
{
    return QMGradientEditorView::tr("Remove gradient color");
}

// The marker under the bar: a drop pointing up at its stop, in a box of 15 x 18, y up.
QPainterPath markerPath()
{
    // Both sides mirror each other about x = 7.5 and meet in the tip at (7.5, 18); paintEvent()
    // relies on that middle to place the tip at the stop.
    QPainterPath path;
    path.moveTo(12, 2.5);
    path.cubicTo(13.95, 4.35, 10.29, 18, 7.5, 18);
    path.cubicTo(4.71, 18, 1.05, 4.35, 3, 2.5);
    path.cubicTo(4.95, 0.65, 10.05, 0.65, 12, 2.5);
    path.closeSubpath();
    return path;
}

} // namespace

// The connections must stand before the closing showGradientFromSetting(): with nothing stored
// under the key, that call writes the setting and counts on valueChanged to come back and finish
// the work.
QMGradientEditorView::QMGradientEditorView(MyDocument& document, QString settingKey, QString keyPath, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_colorPanel(ColorPanel::forDocument(document))
    , m_key(std::move(settingKey))
    , m_keyPath(std::move(keyPath))
    , m_gradient(defaultGradient())
{
    setObjectName(m_key + QStringLiteral("Editor"));
    // Without focus from a click the delete key would not reach the view.
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // With a bar 25 high this is 0.25 * 23 + 2.5 = 8.25, about three rows of squares.
    const double square = 0.25 * (gradientHeight() - 2) + 2.5;
    m_backgroundImage = checkerboardImage(QSize(1024, gradientHeight()), square, QColor::fromRgbF(0.9f, 0.9f, 0.9f),
                                          Qt::white);

    connect(&m_colorPanel, &ColorPanel::colorStopSelected, this, &QMGradientEditorView::deselectAllColorStops);
    connect(&m_colorPanel, &ColorPanel::colorWellActivated, this, &QMGradientEditorView::deselectAllColorStops);
    connect(&document.model(), &Model::valueChanged, this, [this](const QString& key) {
        if (key == m_key)
            showGradientFromSetting();
    });
    connect(&document, &MyDocument::settingsTakenIntoUse, this, &QMGradientEditorView::showGradientFromSetting);
    // Saving stores the gradient the editor shows.
    connect(&document, &MyDocument::refreshBeforeSave, this,
            [this] { m_document.model().setValue(m_key, QVariant::fromValue(m_gradient)); });
    showGradientFromSetting();
}

void QMGradientEditorView::setDrawBackground(bool on)
{
    m_drawBackground = on;
    update();
}

QRectF QMGradientEditorView::gradientRect() const
{
    // A view of 220 x 45 gives x 18.5, y 15.5 and a width of 184. Below a view width of 36 the
    // bar's width is 0, not negative, and gradientLocationFromViewPoint() tests for that before
    // dividing.
    const double h = horizontalBorderWidth();
    const double w = std::max(0, width() - 2 * horizontalBorderWidth());
    return QRectF(h + 0.5, height() - gradientHeight() - verticalBorderWidth() + 0.5, w, gradientHeight());
}

QPointF QMGradientEditorView::viewPointFromGradientLocation(double location) const
{
    // In a view 220 wide, location 0.5 lies at 0.5 * 184 + 18 = 110, and the way back gives (110 -
    // 18) / 184 = 0.5. The y is mid-height, the centre of the area in which press() catches a
    // click.
    return QPointF(location * gradientRect().width() + horizontalBorderWidth(), height() / 2.0);
}

double QMGradientEditorView::gradientLocationFromViewPoint(QPointF point) const
{
    const double w = gradientRect().width();
    return w > 0 ? (point.x() - horizontalBorderWidth()) / w : 0;
}

void QMGradientEditorView::showGradientFromSetting()
{
    const Gradient old = m_gradient;
    const SettingsDictionary& settings = m_document.model().modelDictionary();
    if (const auto stored = settings.objectForKey<Gradient>(m_key)) {
        m_gradient = *stored;
    } else {
        // An older project keeps its stops in a dictionary; either way the setting then holds
        // what the editor shows, so the glyphs are drawn with it.
        const QVariant stops = settings.value(m_key + QStringLiteral("Colors"));
        Gradient rebuilt = stops.typeId() == QMetaType::QVariantMap ? gradientFromStopDictionary(stops.toMap())
                                                                     : Gradient();
        // A dictionary that yields no stops counts as missing, so the editor is not left with an
        // empty gradient.
        m_gradient = rebuilt.numberOfColorStops() > 0 ? rebuilt : defaultGradient();
        // Kept off the undo stack, since the user has edited nothing.
        m_document.withoutUndoRegistration(
            [this] { m_document.model().setValue(m_key, QVariant::fromValue(m_gradient)); });
        return; // the store above came back through showGradientFromSetting
    }
    // Undoing an added stop can leave the index past the end: with index 3 selected and three
    // stops left, nothing is selected any more.
    if (m_selectedStopIndex >= m_gradient.numberOfColorStops())
        m_selectedStopIndex = -1;
    update();
    m_document.dispatcher().keyPathChanged(m_keyPath, QVariant::fromValue(old), QVariant::fromValue(m_gradient));
    Q_EMIT gradientChanged(m_gradient);
}

// Writes the setting and leaves m_gradient to the Model's report. The step name also tells the
// kind of edit: m_key itself stands for a move or a recolouring, other names for adding and
// removing. In viewing mode nothing is stored and the old gradient stays.
void QMGradientEditorView::store(const Gradient& gradient, const QString& stepName, quint64 continuousSession)
{
    if (m_document.isViewingMode())
        return;
    Model& model = m_document.model();
    QUndoStack& stack = m_document.undoStack();
    const QVariant value = QVariant::fromValue(gradient);
    if (!model.undoRegistrationEnabled()) {
        model.setValue(m_key, value);
        return;
    }
    if (m_pressed) {
        // Opened at the first store and not at the press, so a click that merely selects a stop
        // leaves no empty step. Later stores of the same drag fall into the open macro.
        if (!m_pressStepOpen) {
            // A move is named after the setting; adding and removing a stop have names of their own.
            stack.beginMacro(stepName == m_key ? settingStepName(m_key) : stepName);
            m_pressStepOpen = true;
            m_pressStepIsMove = stepName == m_key;
        }
        model.setValue(m_key, value);
    } else if (stepName != m_key) {
        // The macro wraps a single store to give the step its name.
        stack.beginMacro(stepName);
        model.setValue(m_key, value);
        stack.endMacro();
    } else {
        model.setValue(m_key, value, continuousSession);
    }
}

void QMGradientEditorView::endPressStep()
{
    // endMacro() must pair with beginMacro(), so the flag decides; with no step open the stack is
    // left alone.
    if (m_pressStepOpen)
        m_document.undoStack().endMacro();
    m_pressStepOpen = false;
    m_pressStepIsMove = false;
}

void QMGradientEditorView::addColorAtLocation(double location)
{
    std::vector<Gradient::Stop> stops = m_gradient.stops();
    // Added at the end of the list with the colour the gradient already has there. Gradient puts
    // it in order, so its index has to be searched for afterwards.
    stops.push_back({location, m_gradient.interpolatedColorAtLocation(location)});
    store(Gradient(std::move(stops)), addStepName());
    // Stops of equal location keep their order, so the new one is the last at its location.
    int added = -1;
    // The store has already come back, so m_gradient holds the new stop. Adding at 0.5 to stops at
    // 0, 0.5 and 1 gives 0, 0.5, 0.5, 1, and the loop ends with index 2.
    for (int i = 0; i < m_gradient.numberOfColorStops(); ++i) {
        if (m_gradient.stopAtIndex(i).location == location)
            added = i;
    }
    m_selectedStopIndex = added;
    update();
    openColorPanelOnSelectedStop();
}

void QMGradientEditorView::deleteColorAtIndex(int index)
{
    if (m_gradient.numberOfColorStops() <= 1 || index < 0 || index >= m_gradient.numberOfColorStops())
        return;
    std::vector<Gradient::Stop> stops = m_gradient.stops();
    stops.erase(stops.begin() + index);
    // Worked out before the store but set after it, because the store runs
    // showGradientFromSetting(), which drops an index past the new end. With index 2 of three
    // stops selected and index 0 deleted, the selection becomes 1.
    int selected = m_selectedStopIndex;
    if (selected == index)
        selected = -1;
    else if (selected > index)
        --selected;
    if (selected < 0)
        m_colorPanel.releaseTarget(this);
    store(Gradient(std::move(stops)), removeStepName());
    m_selectedStopIndex = selected;
    update();
}

void QMGradientEditorView::setLocationForColorAtIndex(double location, int index)
{
    if (index < 0 || index >= m_gradient.numberOfColorStops())
        return;
    // A pointer dragged past an end of the bar leaves the stop at 0 or 1.
    const double target = std::clamp(location, 0.0, 1.0);
    std::vector<Gradient::Stop> stops = m_gradient.stops();
    Gradient::Stop moved = stops[size_t(index)];
    const double old = moved.location;
    if (target == old)
        return;
    stops.erase(stops.begin() + index);
    // The moved stop passes every other stop it reaches: those with old < l <= target moving up,
    // those with target <= l < old moving down. Placing it there keeps the list in order.
    int newIndex = index;
    // Moving the first of 0, 0.5, 1 to 0.6 passes 0.5 but not 1, so the index goes from 0 to 1 and
    // the list reads 0.5, 0.6, 1.
    for (const Gradient::Stop& other : stops) {
        if (old < other.location && other.location <= target)
            ++newIndex;
        else if (target <= other.location && other.location < old)
            --newIndex;
    }
    moved.location = target;
    stops.insert(stops.begin() + newIndex, moved);
    store(Gradient(std::move(stops)), m_key);
    m_selectedStopIndex = newIndex;
    update();
}

void QMGradientEditorView::setColorForColorStopIndex(const Color& color, int index)
{
    // A press beside the stops clears the selection without releasing the panel, so a colour can
    // still arrive with no stop to take it.
    if (m_selectedStopIndex < 0 || index != m_selectedStopIndex || index >= m_gradient.numberOfColorStops())
        return;
    std::vector<Gradient::Stop> stops = m_gradient.stops();
    if (stops[size_t(index)].color == color)
        return;
    stops[size_t(index)].color = color;
    store(Gradient(std::move(stops)), m_key, m_colorSession);
}

void QMGradientEditorView::deselectAllColorStops()
{
    // With nothing selected here the panel is left alone, as its target may be another control.
    if (m_selectedStopIndex < 0)
        return;
    m_selectedStopIndex = -1;
    m_colorPanel.releaseTarget(this);
    update();
}

void QMGradientEditorView::openColorPanelOnSelectedStop()
{
    if (m_selectedStopIndex < 0)
        return;
    // A new session number keeps these picks apart from those of an earlier opening. The callback
    // reads m_selectedStopIndex when a colour arrives, so it follows the stop when a move changes
    // its index.
    m_colorSession = Model::newContinuousSession();
    m_colorPanel.showFor(this, m_gradient.stopAtIndex(m_selectedStopIndex).color,
                         [this](const Color& color) { setColorForColorStopIndex(color, m_selectedStopIndex); });
}

QPointF QMGradientEditorView::upright(QPointF eventPosition) const
{
    // Qt counts y from the top: in a view 45 high, an event at y 5 becomes 40.
    return QPointF(eventPosition.x(), height() - eventPosition.y());
}

bool QMGradientEditorView::pointIsInside(QPointF point) const
{
    return point.x() >= 0 && point.y() >= 0 && point.x() < width() && point.y() < height();
}

void QMGradientEditorView::press(QPointF point)
{
    m_pressed = true;
    int hit = -1;
    for (int i = 0; i < m_gradient.numberOfColorStops(); ++i) {
        const QPointF stop = viewPointFromGradientLocation(m_gradient.stopAtIndex(i).location);
        // Where the circles of two stops overlap, the lower index wins.
        if (std::hypot(stop.x() - point.x(), stop.y() - point.y()) <= colorStopRadius()) {
            hit = i;
            break;
        }
    }
    if (hit >= 0) {
        // Announced before selecting: every editor (this one too) and every colour well lets go
        // first, so one stop at most is selected in the whole window.
        m_colorPanel.announceColorStopSelected();
    }
    m_selectedStopIndex = hit;
    // Kept because a drag past other stops changes the selected index; once the move is undone,
    // the stop is back at this one.
    m_selectedAtPress = hit;
    update();
}

void QMGradientEditorView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressClickCount = 1;
    press(upright(event->position()));
}

void QMGradientEditorView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressClickCount = 2;
    press(upright(event->position()));
}

void QMGradientEditorView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || m_selectedStopIndex < 0)
        return;
    const QPointF point = upright(event->position());
    setLocationForColorAtIndex(gradientLocationFromViewPoint(point), m_selectedStopIndex);
    // With one stop left the arrow stays, since the release would remove nothing.
    const bool wouldRemove = !pointIsInside(point) && m_gradient.numberOfColorStops() >= 2;
    setCursor(wouldRemove ? stopRemovalCursor() : QCursor(Qt::ArrowCursor));
}

void QMGradientEditorView::mouseReleaseEvent(QMouseEvent* event)
{
    // After changeEvent() has cut a press short, m_pressed is false and a late release does
    // nothing.
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    const QPointF point = upright(event->position());
    if (m_pressClickCount == 2) {
        m_colorPanel.announceColorStopSelected();
        // m_pressed is still set, so the store belongs to this press's step, which endPressStep()
        // closes below.
        addColorAtLocation(gradientLocationFromViewPoint(point));
    } else if (m_selectedStopIndex >= 0) {
        if (!pointIsInside(point) && m_gradient.numberOfColorStops() >= 2) {
            // A stop dragged out is removed from where it was: the move is taken back first,
            // so the one step of this press is the removal and undoing it puts the stop back.
            if (m_pressStepOpen && m_pressStepIsMove) {
                // The macro has to be closed first, as QUndoStack refuses undo() while one is
                // open. The removal stored next discards the undone move from the stack.
                endPressStep();
                m_document.undoStack().undo();
                m_selectedStopIndex = m_selectedAtPress;
            }
            // Cleared early so that store() makes the removal a complete step of its own.
            m_pressed = false;
            deleteColorAtIndex(m_selectedStopIndex);
        }
        unsetCursor();
        openColorPanelOnSelectedStop();
    }
    endPressStep();
    m_pressed = false;
    m_pressClickCount = 0;
}

void QMGradientEditorView::keyPressEvent(QKeyEvent* event)
{
    // Keys act when they come up; while a stop is selected their presses go nowhere else.
    if (m_selectedStopIndex < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void QMGradientEditorView::keyReleaseEvent(QKeyEvent* event)
{
    const bool deleteKey = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (m_selectedStopIndex < 0 || !deleteKey) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // A held key sends releases marked as auto-repeat; waiting for the real one removes one stop
    // per keystroke.
    if (!event->isAutoRepeat())
        deleteColorAtIndex(m_selectedStopIndex);
    event->accept();
}

void QMGradientEditorView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled()) {
            // A press cut short ends its undo step here: its release will not come.
            endPressStep();
            m_pressed = false;
            deselectAllColorStops();
        }
        update();
    }
    QWidget::changeEvent(event);
}

void QMGradientEditorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // y up, as the geometry is given.
    painter.translate(0, height());
    painter.scale(1, -1);
    const QRectF bar = gradientRect();
    if (m_drawBackground)
        painter.drawImage(bar, m_backgroundImage, QRectF(0, 0, bar.width(), bar.height()));

    // The gradient at angle 0, first stop at the left: one colour per pixel column.
    const int columns = int(bar.width());
    for (int i = 0; i < columns; ++i) {
        // Taken at the middle of the column: the first of 184 is at 0.5 / 184, about 0.003.
        // Antialiasing is still off, as columns starting at half a pixel would otherwise blend
        // into each other.
        const double t = (i + 0.5) / bar.width();
        painter.fillRect(QRectF(bar.x() + i, bar.y(), 1, bar.height()),
                         toQColor(m_gradient.interpolatedColorAtLocation(t)));
    }

    if (isEnabled()) {
        painter.setRenderHint(QPainter::Antialiasing);
        static const QPainterPath marker = markerPath();
        const double w = bar.width();
        const double r = colorStopRadius();
        for (int i = 0; i < m_gradient.numberOfColorStops(); ++i) {
            const Gradient::Stop& stop = m_gradient.stopAtIndex(i);
            // The tip is r / 2 = 7.5 from the box's left side, so it lies at location * w + 18,
            // the x that press() tests. In a view 45 high the tip reaches y 25.5, ten above the
            // bar's lower edge.
            const QPointF corner(stop.location * w + horizontalBorderWidth() - r / 2,
                                 height() - gradientHeight() - verticalBorderWidth() - r / 2);
            painter.save();
            painter.translate(corner);
            painter.setBrush(toQColor(stop.color));
            painter.setPen(QPen(Qt::black, i == m_selectedStopIndex ? 1.0 : 0.5));
            painter.drawPath(marker);
            painter.restore();
        }
    } else {
        painter.fillRect(bar, QColor::fromRgbF(0.845f, 0.845f, 0.845f, 0.75f));
    }
}

} // namespace lk
