#pragma once
// A scroll view with a magnification, the zoom target of the atlas and of the preview.
// The content widget is sized to its natural size times the magnification and paints itself
// scaled by magnification(); content smaller than the view sits centred.

#include <QRectF>
#include <QScrollArea>
#include <QSize>

namespace lk {

class MagnifyingScrollView : public QScrollArea {
    Q_OBJECT

public:
    static constexpr double kMinimumMagnification = 0.25;
    static constexpr double kMaximumMagnification = 32.0;

    // Takes the content widget over.
    explicit MagnifyingScrollView(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return widget(); }

    // The content's size at magnification 1.
    QSize contentSize() const { return m_contentSize; }
    void setContentSize(QSize size);

    double magnification() const { return m_magnification; }
    // Bounded by the view's limits.
    void setMagnification(double magnification);
    // The largest magnification that shows the whole rectangle (in content coordinates).
    void magnifyToFit(const QRectF& rect);
    void magnifyToFitContent() { magnifyToFit(QRectF(QPointF(0, 0), QSizeF(m_contentSize))); }

Q_SIGNALS:
    void magnificationChanged(double oldMagnification, double newMagnification);

private:
    void resizeContent();

    QSize m_contentSize{1, 1};
    double m_magnification = 1.0;
};

} // namespace lk
