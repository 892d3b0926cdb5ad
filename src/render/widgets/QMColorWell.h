#pragma once
// A colour well bound to one colour setting. Pressing it makes it the colour panel's target
// (announcing that first, so no gradient stop stays selected); every colour picked then is
// stored through the Model, one undo step per activation however long the user drags in the
// dialog. Choosing a gradient stop deactivates it.

#include "platform/Color.h"

#include <QAbstractButton>
#include <QString>

namespace lk {

class ColorPanel;
class MyDocument;

class QMColorWell : public QAbstractButton {
    Q_OBJECT

public:
    QMColorWell(MyDocument& document, QString settingKey, QWidget* parent = nullptr);

    const QString& settingKey() const { return m_key; }
    Color color() const;
    bool isActive() const { return m_active; }
    void activate();
    void deactivate();

    QSize sizeHint() const override { return QSize(44, 24); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void store(const Color& color);

    MyDocument& m_document;
    ColorPanel& m_colorPanel;
    QString m_key;
    bool m_active = false;
    quint64 m_session = 0;
};

} // namespace lk
