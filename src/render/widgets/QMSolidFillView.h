#pragma once
// The container the style panel shows for the solid fill: it holds the fill colour well.

#include <QWidget>

namespace lk {

class QMSolidFillView : public QWidget {
    Q_OBJECT
public:
    explicit QMSolidFillView(QWidget* parent = nullptr);
};

} // namespace lk
