#pragma once
// The containers the style panel switches between by fill type: the solid fill's (it holds the
// fill colour well) and the image fill's (the picture well and its scale, on white).

#include <QWidget>

namespace lk {

class QMSolidFillView : public QWidget {
    Q_OBJECT
public:
    explicit QMSolidFillView(QWidget* parent = nullptr) : QWidget(parent) { setObjectName(QStringLiteral("solidFillView")); }
};

class QMImageFillView : public QWidget {
    Q_OBJECT
public:
    explicit QMImageFillView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace lk
