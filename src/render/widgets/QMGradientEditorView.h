#pragma once
// The gradient editor: a bar showing a gradient setting (fillGradient or outlineGradient) with a
// marker under it for each colour stop. Stops are selected by a click, moved by a drag, added by
// a double click, removed by dragging them out of the editor or with the delete key, and
// recoloured in the colour panel. Every edit stores a new gradient through the Model; what one
// press-drag-release does is one undo step ("Add gradient color", "Remove gradient color", or a
// move named after the setting). Each change of the gradient, from here or from undo or opening,
// is reported to the dispatcher under the editor's key path, so the glyphs are drawn with it.
//
// Geometry follows the y-up convention of the rest of the system: the view's bottom-left corner
// is (0, 0) and event positions are turned upright before use.

#include "platform/Gradient.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

namespace lk {

class ColorPanel;
class MyDocument;

class QMGradientEditorView : public QWidget {
    Q_OBJECT

public:
    // `settingKey` is the gradient setting, `keyPath` what the dispatcher hears it as
    // ("fillGradientEditor.gradient").
    QMGradientEditorView(MyDocument& document, QString settingKey, QString keyPath, QWidget* parent = nullptr);

    const Gradient& gradient() const { return m_gradient; }
    int selectedStopIndex() const { return m_selectedStopIndex; }
    bool drawBackground() const { return m_drawBackground; }
    void setDrawBackground(bool on);

    int horizontalBorderWidth() const { return 18; }
    int verticalBorderWidth() const { return 5; }
    int gradientHeight() const { return 25; }
    int colorStopRadius() const { return 15; }
    // The bar, y up.
    QRectF gradientRect() const;
    // y-up view point of a location and back; locations from points are not limited to 0...1.
    QPointF viewPointFromGradientLocation(double location) const;
    double gradientLocationFromViewPoint(QPointF point) const;

    // The stop operations: each stores a new gradient with one change.
    void addColorAtLocation(double location);
    void deleteColorAtIndex(int index);
    void setLocationForColorAtIndex(double location, int index);
    void setColorForColorStopIndex(const Color& color, int index);
    void deselectAllColorStops();

    QSize sizeHint() const override { return QSize(220, 45); }

Q_SIGNALS:
    // The gradient shown changed: an edit here, undo, redo, opening a project.
    void gradientChanged(const Gradient& gradient);

public:
    QSize minimumSizeHint() const override { return QSize(80, 45); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPointF upright(QPointF eventPosition) const;
    void press(QPointF point);
    // Stores the gradient; inside a press the first store opens the press's undo step under
    // `stepName`, otherwise the store is a step of its own under that name.
    void store(const Gradient& gradient, const QString& stepName, quint64 continuousSession = 0);
    void endPressStep();
    void showGradientFromSetting();
    void openColorPanelOnSelectedStop();
    bool pointIsInside(QPointF point) const;

    MyDocument& m_document;
    ColorPanel& m_colorPanel;
    QString m_key;
    QString m_keyPath;
    Gradient m_gradient;
    int m_selectedStopIndex = -1;
    bool m_drawBackground = true;
    QImage m_backgroundImage;

    // The press in progress.
    bool m_pressed = false;
    int m_pressClickCount = 0;
    int m_selectedAtPress = -1;
    bool m_pressStepOpen = false;
    bool m_pressStepIsMove = false;
    quint64 m_colorSession = 0;
};

} // namespace lk
