#pragma once
// Controls that edit one setting each, through the document's Model: every user change is one
// undo step named after the key, and every change of the setting (undo, redo, another control,
// opening, reverting) shows in the control without being written back.

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QList>
#include <QString>
#include <functional>

namespace lk {

class MyDocument;

// Runs `show` now, whenever the key changes and whenever the document takes its settings into use.
void followSetting(QObject* control, MyDocument& document, const QString& key, std::function<void()> show);

// A check box for a bool setting.
QCheckBox* settingCheckBox(MyDocument& document, const QString& key, const QString& title, QWidget* parent = nullptr);
// A pop-up menu for an integer setting whose values are the items' indexes. Like the number
// fields it takes the mouse wheel only while it has the focus: a wheel turned to scroll the panel
// must not change settings on its way.
QComboBox* settingComboBox(MyDocument& document, const QString& key, const QStringList& items,
                           QWidget* parent = nullptr);
// A pop-up menu for a text setting whose value is the chosen item's text (a font family). A
// stored text that is no item shows as an item of its own at the top, so that nothing is changed
// by merely showing it.
QComboBox* settingTextMenu(MyDocument& document, const QString& key, const QStringList& items,
                           QWidget* parent = nullptr);

// A pop-up menu for a text setting stored as a token the user never reads: each item is a title
// and the token it stores. An absent setting shows the first item; a stored token that is no
// item's shows as an item of its own at the top, so that nothing is changed by merely showing it.
struct MenuChoice {
    QString title;
    QString value;
};
QComboBox* settingChoiceMenu(MyDocument& document, const QString& key, const QList<MenuChoice>& choices,
                             QWidget* parent = nullptr);

// A number field. The arrow keys step it (Shift for the larger step) and each step is stored at
// once; steps made one after another are one undo step. Typed text is stored when editing ends;
// text that is no number is refused and the previous value stays.
class NumberField : public QDoubleSpinBox {
    Q_OBJECT

public:
    enum class Kind {
        Count,       // whole numbers from 0, steps of 1 and 5
        SignedCount, // whole numbers of either sign, steps of 1 and 5
        Decimal,     // from 0 with two decimals, steps of 0.1 and 1
    };
    NumberField(MyDocument& document, QString settingKey, Kind kind, double maximum, QWidget* parent = nullptr);

    const QString& settingKey() const { return m_key; }
    // Called before a value is stored; a non-empty answer refuses it: the field goes back to
    // the stored value and the answer is handed to refused().
    void setCheck(std::function<QString(double)> check) { m_check = std::move(check); }
    // The value shown while the setting is absent (a setting whose default is not 0).
    void setValueWhenAbsent(double value);

    void stepBy(int steps) override;

Q_SIGNALS:
    void refused(const QString& reason);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void commit(bool continuous);
    void showStoredValue();
    double storedValue() const;

    MyDocument& m_document;
    QString m_key;
    Kind m_kind;
    std::function<QString(double)> m_check;
    quint64 m_session = 0;
    bool m_typed = false;
    double m_valueWhenAbsent = 0;
};

} // namespace lk
