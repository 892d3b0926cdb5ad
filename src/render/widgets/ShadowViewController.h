#pragma once
// The shadow editors: a large sample letter drawn with the project's drop shadow or inner shadow,
// and a light source the user drags to set the shadow's offset. The light source sits opposite
// to where the shadow falls: offset (0, 0) puts it in the middle, (30, 30) at the lower-left
// corner, (-30, -30) at the upper-right one. A whole drag is one undo step. Blur and colour are
// edited by other controls; these views only show them.
//
// Geometry is y up, as the offsets are: the view's bottom-left corner is (0, 0).

#include "platform/BezierPath.h"
#include "platform/Image.h"

#include <QRectF>
#include <QWidget>

namespace lk {

class MyDocument;

class ShadowEditorView : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Drop, Inner };

    static constexpr int kSide = 140;
    static constexpr int kLightSourceSide = 20;
    // The light source travels this many offset units from the middle to either edge.
    static constexpr int kOffsetReach = 30;

    QRectF lightSourceFrame() const { return m_lightSourceFrame; }
    bool isDragging() const { return m_dragging; }
    // Pixels of light-source travel per unit of offset.
    double ratioX() const { return double(width() - kLightSourceSide) / (2 * kOffsetReach); }
    double ratioY() const { return double(height() - kLightSourceSide) / (2 * kOffsetReach); }

    QSize sizeHint() const override { return QSize(kSide, kSide); }

protected:
    ShadowEditorView(MyDocument& document, Kind kind, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString key(const char* suffix) const;
    qint64 intSetting(const char* suffix) const;
    bool shadowOn() const;
    void placeLightSourceFromSettings();
    QPointF upright(QPointF eventPosition) const;
    Image drawSample() const;

    MyDocument& m_document;
    Kind m_kind;
    QString m_prefix;
    Image m_checkersImage;
    BezierPath m_letterPath;
    QRectF m_lightSourceFrame;
    QPointF m_lightSourceGrabPoint;
    bool m_dragging = false;
    bool m_dragStepOpen = false;
};

// The drop shadow's editor: shadow, shadowOffsetX, shadowOffsetY, shadowBlurRadius, shadowColor.
class ShadowViewController : public ShadowEditorView {
    Q_OBJECT
public:
    explicit ShadowViewController(MyDocument& document, QWidget* parent = nullptr)
        : ShadowEditorView(document, Kind::Drop, parent)
    {
    }
};

// The inner shadow's editor, on the innerShadow... keys.
class InnerShadowViewController : public ShadowEditorView {
    Q_OBJECT
public:
    explicit InnerShadowViewController(MyDocument& document, QWidget* parent = nullptr)
        : ShadowEditorView(document, Kind::Inner, parent)
    {
    }
};

} // namespace lk
