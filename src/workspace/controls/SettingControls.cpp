/*
 * Builds controls that each show and change one setting of the document. A user's action writes to
 * the Model, whose valueChanged signal comes back through followSetting(), and the control then
 * shows the stored value with its own signals blocked. In viewing mode the handlers write nothing
 * and show the stored value again. NumberField takes the same path, with typing and stepping both
 * ending in commit(). The controls hold the document by reference, so it must outlive them.
 */
#include "workspace/controls/SettingControls.h"

#include "workspace/MyDocument.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <cmath>
#include <utility>

namespace lk {

// Calls show at once, then after each change of this key and whenever the document takes settings
// into use. The control is the context of both connections, so they end with it and do not call
// show for a deleted control.
void followSetting(QObject* control, MyDocument& document, const QString& key, std::function<void()> show)
{
    show();
    QObject::connect(&document.model(), &Model::valueChanged, control, [key, show](const QString& changed) {
        if (changed == key)
            show();
    });
    QObject::connect(&document, &MyDocument::settingsTakenIntoUse, control, show);
}

QCheckBox* settingCheckBox(MyDocument& document, const QString& key, const QString& title, QWidget* parent)
{
    auto* box = new QCheckBox(title, parent);
    box->setObjectName(key);
    const auto show = [box, &document, key] {
        const QSignalBlocker quiet(box);
        box->setChecked(document.model().modelDictionary().boolValueForKey(key));
    };
    followSetting(box, document, key, show);
    // The box has already toggled when clicked arrives, so in viewing mode show has to put the
    // former mark back. Calling setChecked does not emit clicked.
    QObject::connect(box, &QCheckBox::clicked, box, [&document, key, show](bool on) {
        // An older version open for viewing changes nothing.
        if (document.isViewingMode())
            show();
        else
            document.model().setValue(key, QVariant::fromValue(on));
    });
    return box;
}

namespace {

class SettingComboBox : public QComboBox {
public:
    explicit SettingComboBox(QWidget* parent) : QComboBox(parent)
    {
        // Strong focus leaves out the wheel. With a combo box's usual policy, turning the wheel
        // over it would give it the focus and so pass the test in wheelEvent().
        setFocusPolicy(Qt::StrongFocus);
        // The width follows the minimum length below and not the longest entry, so a long name
        // does not widen the panel.
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setMinimumContentsLength(6);
    }

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        // Without the focus the event goes on to the parent, so scrolling past the box does not
        // change its setting.
        if (hasFocus())
            QComboBox::wheelEvent(event);
        else
            event->ignore();
    }
};

} // namespace

QComboBox* settingComboBox(MyDocument& document, const QString& key, const QStringList& items, QWidget* parent)
{
    auto* box = new SettingComboBox(parent);
    box->setObjectName(key);
    box->addItems(items);
    const auto show = [box, &document, key] {
        const QSignalBlocker quiet(box);
        const qint64 value = document.model().modelDictionary().intValueForKey(key);
        // The setting is the item's index. A stored 5 with 3 items selects nothing, and the stored
        // value stays as it is.
        box->setCurrentIndex(value >= 0 && value < box->count() ? int(value) : -1);
    };
    followSetting(box, document, key, show);
    // activated also arrives when the current item is chosen again, hence the comparison before
    // storing.
    QObject::connect(box, &QComboBox::activated, box, [&document, key, show](int index) {
        if (document.isViewingMode())
            show();
        else if (document.model().modelDictionary().intValueForKey(key) != index)
            document.model().setValue(key, QVariant::fromValue(qint64(index)));
    });
    return box;
}

QComboBox* settingTextMenu(MyDocument& document, const QString& key, const QStringList& items, QWidget* parent)
{
    auto* box = new SettingComboBox(parent);
    box->setObjectName(key);
    const auto show = [box, &document, key, items] {
        const QSignalBlocker quiet(box);
        const QString value = document.model().modelDictionary().stringForKey(key);
        box->clear();
        // A stored text that is not on offer is added at the top, so that it can be shown: C with
        // the items A and B gives C, A, B. The list is rebuilt on each show, so C goes again once
        // another text is stored.
        if (!value.isEmpty() && !items.contains(value))
            box->addItem(value);
        box->addItems(items);
        box->setCurrentIndex(value.isEmpty() ? -1 : box->findText(value));
    };
    followSetting(box, document, key, show);
    QObject::connect(box, &QComboBox::textActivated, box, [&document, key, show](const QString& text) {
        if (document.isViewingMode())
            show();
        else if (document.model().modelDictionary().stringForKey(key) != text)
            document.model().setValue(key, text);
    });
    return box;
}

QComboBox* settingChoiceMenu(MyDocument& document, const QString& key, const QList<MenuChoice>& choices,
                             QWidget* parent)
{
    auto* box = new SettingComboBox(parent);
    box->setObjectName(key);
    const auto show = [box, &document, key, choices] {
        const QSignalBlocker quiet(box);
        const SettingsDictionary& settings = document.model().modelDictionary();
        // A setting that is absent shows the first choice without storing it.
        const QString value = settings.contains(key) ? settings.stringForKey(key) : choices.value(0).value;
        box->clear();
        for (const MenuChoice& choice : choices)
            box->addItem(choice.title, choice.value);
        // A stored value that matches no choice gets an entry of its own, with the value as its
        // title.
        if (box->findData(value) < 0)
            box->insertItem(0, value, value);
        box->setCurrentIndex(box->findData(value));
    };
    followSetting(box, document, key, show);
    QObject::connect(box, &QComboBox::activated, box, [box, &document, key, show](int index) {
        const QString chosen = box->itemData(index).toString();
        const SettingsDictionary& settings = document.model().modelDictionary();
        // Choosing the entry already shown still stores it when the key is absent, which turns the
        // assumed first choice into a stored one.
        if (document.isViewingMode())
            show();
        else if (!settings.contains(key) || settings.stringForKey(key) != chosen)
            document.model().setValue(key, chosen);
    });
    return box;
}

NumberField::NumberField(MyDocument& document, QString settingKey, Kind kind, double maximum, QWidget* parent)
    : QDoubleSpinBox(parent)
    , m_document(document)
    , m_key(std::move(settingKey))
    , m_kind(kind)
{
    setObjectName(m_key);
    setFocusPolicy(Qt::StrongFocus);
    setKeyboardTracking(false);
    setAccelerated(true);
    setDecimals(kind == Kind::Decimal ? 2 : 0);
    setSingleStep(kind == Kind::Decimal ? 0.1 : 1);
    setRange(kind == Kind::SignedCount ? -maximum : 0, maximum);
    // The decimals and the range must be set by now: this shows the stored value at once, and
    // setValue rounds and bounds it. With the default range, 500 would be shown as 99.99.
    followSetting(this, document, m_key, [this] { showStoredValue(); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_typed = true; });
    // Leaving a field that was not typed in stores nothing: a stored value outside the field's
    // range must not be replaced by the nearest one the field can show.
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        // The flag is cleared as it is read, so pressing Return and then leaving the field commits
        // the typed text once.
        if (std::exchange(m_typed, false))
            commit(false);
    });
}

void NumberField::setValueWhenAbsent(double value)
{
    // Used for display and as the start of a step; it is not written to the settings here.
    m_valueWhenAbsent = value;
    showStoredValue();
}

double NumberField::storedValue() const
{
    const SettingsDictionary& settings = m_document.model().modelDictionary();
    // This is the value as stored, which can differ from value(): with a maximum of 100, a stored
    // 500 is shown as 100.
    return settings.contains(m_key) ? settings.doubleValueForKey(m_key) : m_valueWhenAbsent;
}

void NumberField::showStoredValue()
{
    const QSignalBlocker quiet(this);
    setValue(storedValue());
}

void NumberField::focusInEvent(QFocusEvent* event)
{
    // Each stay in the field gets a new session. commit() passes it along with steps, so those of
    // one stay share it, while typed values are stored without one.
    m_session = Model::newContinuousSession();
    QDoubleSpinBox::focusInEvent(event);
}

void NumberField::wheelEvent(QWheelEvent* event)
{
    if (hasFocus())
        QDoubleSpinBox::wheelEvent(event);
    else
        event->ignore();
}

void NumberField::keyPressEvent(QKeyEvent* event)
{
    const bool up = event->key() == Qt::Key_Up;
    if (!up && event->key() != Qt::Key_Down) {
        QDoubleSpinBox::keyPressEvent(event);
        return;
    }
    // The larger step is 5 small ones for whole numbers, 10 for decimals.
    const int large = m_kind == Kind::Decimal ? 10 : 5;
    // With Shift a whole number moves by 5 times 1, a decimal by 10 times 0.1, which is 1.
    const int steps = (event->modifiers() & Qt::ShiftModifier) ? large : 1;
    stepBy(up ? steps : -steps);
    event->accept();
}

void NumberField::stepBy(int steps)
{
    // Text typed but not yet committed is where the step starts from; text that is no number
    // starts from the stored value.
    interpretText();
    // The step commits the result itself, so leaving the field later has nothing more to store.
    m_typed = false;
    QDoubleSpinBox::stepBy(steps);
    commit(true);
}

void NumberField::commit(bool continuous)
{
    if (m_document.isViewingMode()) {
        showStoredValue();
        return;
    }
    const double entered = value();
    const bool whole = m_kind != Kind::Decimal;
    // An unchanged value is stored only when the key is absent, so that confirming the assumed
    // value makes it a stored one.
    if (m_document.model().modelDictionary().contains(m_key) && entered == storedValue())
        return;
    // An empty reason means the check accepts the value. On refusal the field goes back to the
    // stored value before the signal, so a listener finds it already restored.
    if (m_check) {
        if (const QString reason = m_check(entered); !reason.isEmpty()) {
            showStoredValue();
            Q_EMIT refused(reason);
            return;
        }
    }
    // Both whole-number kinds are stored as integers, not as a double such as 3.0.
    const QVariant stored = whole ? QVariant::fromValue(qint64(std::llround(entered))) : QVariant::fromValue(entered);
    if (continuous)
        m_document.model().setValue(m_key, stored, m_session);
    else
        m_document.model().setValue(m_key, stored);
}

} // namespace lk
