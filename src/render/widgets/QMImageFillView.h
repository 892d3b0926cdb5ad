#pragma once
// The container the style panel shows for the picture fill: the picture well and its scale,
// on white.

#include <QWidget>

namespace lk {

class QMImageFillView : public QWidget {
    Q_OBJECT
public:
    explicit QMImageFillView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace lk
