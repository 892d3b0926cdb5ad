/*
 * Joins a gradient editor, an angle field and a small swatch so that the swatch follows both. The
 * editor owns the gradient: updateGradient copies it to the swatch on each gradientChanged. The
 * angle comes from the document's model through followSetting, which calls setAngle. Nothing in
 * the controller writes a setting, so data flows one way, towards the swatch.
 */
#include "render/widgets/GradientViewController.h"

#include "platform/GraphicsContext.h"
#include "render/GradientModel.h"
#include "render/widgets/QMGradientEditorView.h"
#include "workspace/MyDocument.h"
#include "workspace/controls/SettingControls.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace lk {

GradientView::GradientView(QWidget* parent)
    : QWidget(parent)
{
    // A call from a constructor reaches this class's own sizeHint, so the swatch is fixed at 36 x
    // 36 even if a subclass overrides it.
    setFixedSize(sizeHint());
}

void GradientView::setGradient(const Gradient& gradient)
{
    m_gradient = gradient;
    update();
}

void GradientView::setAngle(double angleSetting)
{
    m_angle = angleSetting;
    update();
}

void GradientView::changeEvent(QEvent* event)
{
    // paintEvent draws a veil that depends on the enabled state, so a change of state needs a
    // repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void GradientView::paintEvent(QPaintEvent*)
{
    // The gradient is drawn into an off-screen bitmap of the widget's size by the program's own
    // drawing code, then copied to the widget. The stored angle is the raw setting and is turned
    // into a drawing angle only here.
    GraphicsContext context(width(), height());
    const Rect bounds{0, 0, double(width()), double(height())};
    context.drawLinearGradient(m_gradient, bounds, gradientDrawingAngle(m_angle));
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), context.bitmap());
    // The veil has alpha 200 of 255, so about a fifth of the gradient still shows: a black channel
    // comes out near 175.
    if (!isEnabled())
        painter.fillRect(rect(), QColor(223, 223, 223, 200));
    painter.setPen(palette().mid().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

GradientViewController::GradientViewController(MyDocument& document, const QString& settingKey,
                                               const QString& keyPath, const QString& angleKey, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_angleKey(angleKey)
    , m_editor(new QMGradientEditorView(document, settingKey, keyPath, this))
    , m_gradientView(new GradientView(this))
    , m_angleField(new NumberField(document, angleKey, NumberField::Kind::SignedCount, 3600, this))
{
    setObjectName(settingKey + QStringLiteral("Panel"));
    m_gradientView->setObjectName(settingKey + QStringLiteral("Swatch"));
    m_angleField->setSuffix(QStringLiteral("\u00b0"));
    m_angleField->setToolTip(tr("0\u00b0 runs from the first stop at the top to the last at the bottom; "
                                "larger angles turn the gradient clockwise."));

    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(new QLabel(tr("Angle"), this));
    angleRow->addWidget(m_angleField, 1);
    angleRow->addWidget(m_gradientView);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    layout->addLayout(angleRow);

    connect(m_editor, &QMGradientEditorView::gradientChanged, this, &GradientViewController::updateGradient);
    followSetting(this, document, angleKey,
                  [this] { setAngle(m_document.model().modelDictionary().doubleValueForKey(m_angleKey)); });
    // gradientChanged reports only later changes, so the swatch takes the editor's present
    // gradient now.
    updateGradient();
}

void GradientViewController::setAngle(double angle)
{
    // This changes what is shown, not the stored setting.
    m_angle = angle;
    m_gradientView->setAngle(angle);
    updateGradient();
}

void GradientViewController::setEditingEnabled(bool enabled)
{
    m_editor->setEnabled(enabled);
    m_gradientView->setEnabled(enabled);
    m_angleField->setEnabled(enabled);
}

void GradientViewController::updateGradient()
{
    m_gradientView->setGradient(m_editor->gradient());
}

} // namespace lk
