#pragma once
// The gradient panel shown for the gradient fill and the gradient outline: the gradient editor,
// the angle field and a swatch showing the gradient the way glyphs get it, at the angle.

#include "platform/Gradient.h"

#include <QWidget>

namespace lk {

class MyDocument;
class NumberField;
class QMGradientEditorView;

// The swatch: the gradient across its bounds at a drawing angle; greyed while not enabled.
class GradientView : public QWidget {
    Q_OBJECT

public:
    explicit GradientView(QWidget* parent = nullptr);
    const Gradient& gradient() const { return m_gradient; }
    void setGradient(const Gradient& gradient);
    // The project's angle setting; the swatch draws it as the renderer does.
    void setAngle(double angleSetting);

    QSize sizeHint() const override { return QSize(36, 36); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Gradient m_gradient;
    double m_angle = 0;
};

class GradientViewController : public QWidget {
    Q_OBJECT

public:
    // `settingKey` is fillGradient or outlineGradient, `angleKey` fillAngle or outlineAngle.
    GradientViewController(MyDocument& document, const QString& settingKey, const QString& keyPath,
                           const QString& angleKey, QWidget* parent = nullptr);

    QMGradientEditorView* editor() const { return m_editor; }
    GradientView* gradientView() const { return m_gradientView; }
    NumberField* angleField() const { return m_angleField; }
    double angle() const { return m_angle; }

    void setAngle(double angle);
    // The editor, the angle and the swatch take input (and look it) only while editing is on.
    void setEditingEnabled(bool enabled);
    void updateGradient();

private:
    MyDocument& m_document;
    QString m_angleKey;
    QMGradientEditorView* m_editor;
    GradientView* m_gradientView;
    NumberField* m_angleField;
    double m_angle = 0;
};

} // namespace lk
