/*
 * Shows one colour setting as a button and, while active, stores what the user picks in the shared
 * colour panel. A click runs activate, which takes the panel over; picks come back through store
 * into the model, whose valueChanged repaints the well. Another well's activation or a selected
 * gradient stop ends this through deactivate. The colour itself is never cached: color() reads the
 * model each time.
 */
#include "render/widgets/QMColorWell.h"

#include "workspace/controls/Checkerboard.h"
#include "render/widgets/ColorConversion.h"
#include "render/widgets/ColorPanel.h"
#include "workspace/MyDocument.h"

#include <QPainter>

namespace lk {

QMColorWell::QMColorWell(MyDocument& document, QString settingKey, QWidget* parent)
    : QAbstractButton(parent)
    , m_document(document)
    , m_colorPanel(ColorPanel::forDocument(document))
    , m_key(std::move(settingKey))
{
    setObjectName(m_key + QStringLiteral("Well"));
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(tr("Click to choose the colour"));
    connect(this, &QAbstractButton::clicked, this, &QMColorWell::activate);
    connect(&m_colorPanel, &ColorPanel::colorStopSelected, this, &QMColorWell::deactivate);
    connect(&m_colorPanel, &ColorPanel::colorWellActivated, this, &QMColorWell::deactivate);
    connect(&document.model(), &Model::valueChanged, this, [this](const QString& key) {
        if (key == m_key)
            update();
    });
    // Settings taken into use as a whole repaint the well without a look at the key.
    connect(&document, &MyDocument::settingsTakenIntoUse, this, qOverload<>(&QWidget::update));
}

Color QMColorWell::color() const
{
    // A missing setting reads as the clear colour, so the well can paint without a special case.
    return m_document.model().modelDictionary().objectForKey<Color>(m_key).value_or(Color::clear());
}

void QMColorWell::activate()
{
    // Every well lets the panel go first, this one included; then this one takes it.
    m_colorPanel.announceColorWellActivated();
    m_active = true;
    // Picks made during one activation share this session; the next activation gets a new one.
    m_session = Model::newContinuousSession();
    m_colorPanel.showFor(this, color(), [this](const Color& picked) { store(picked); });
    update();
}

void QMColorWell::deactivate()
{
    if (!m_active)
        return;
    m_active = false;
    m_colorPanel.releaseTarget(this);
    update();
}

void QMColorWell::store(const Color& picked)
{
    Color color = picked;
    // A fully transparent colour (the atlas background starts so) would hide every colour the
    // user picks until they found the opacity field: a colour picked for it comes in opaque.
    const Color current = this->color();
    // Picking red at alpha 0 while the setting is also at alpha 0 stores red at alpha 1. The
    // dialog is then set to match, which doesn't count as another pick.
    if (current.alpha == 0 && color.alpha == 0) {
        color = color.withAlpha(1);
        m_colorPanel.showColor(color);
    }
    if (m_document.isViewingMode() || color == current)
        return;
    m_document.model().setValue(m_key, QVariant::fromValue(color), m_session);
}

void QMColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), palette().button());
    // This leaves four pixels on each side: a well 40 wide has its swatch on pixels 4 to 35.
    const QRect swatch = frame.adjusted(4, 4, -3, -3);
    // Translucent colours show over a checkerboard.
    painter.drawImage(swatch.topLeft(), checkerboardImage(swatch.size(), 5, QColor(230, 230, 230), Qt::white));
    painter.fillRect(swatch, toQColor(color()));
    painter.setPen(QPen(m_active ? palette().highlight().color() : palette().mid().color(), m_active ? 2 : 1));
    // A pen two wide straddles its line, so the active frame starts at 1. In a well 40 wide it
    // then covers pixels 0, 1, 38 and 39 and isn't cut off.
    painter.drawRect(m_active ? frame.adjusted(1, 1, 0, 0) : frame);
    if (!isEnabled())
        painter.fillRect(rect(), QColor(255, 255, 255, 128));
}

} // namespace lk
