/*
 * Holds a project's settings and sends each single change through two private store methods, which
 * write the dictionary and then emit a signal. With an undo stack and registration switched on, a
 * setter pushes a command whose redo() calls the store method; otherwise the setter calls it
 * directly, so both routes announce alike. The commands keep a reference to the model, so it must
 * outlive any step that can still run. Values are stored as given, without a check against the
 * catalogue's limits.
 */
#include "project/Model.h"

#include "project/SettingCatalogue.h"
#include "project/SettingStepNames.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <atomic>

namespace lk {

namespace {
}

// The stack runs redo() when the step is pushed, so the first store happens there.
class ModelValueChange : public QUndoCommand {
public:
    // An invalid old or new value stands for an absent key.
    ModelValueChange(Model& model, const QString& key, QVariant oldValue, QVariant newValue,
                     quint64 continuousSession = 0)
        : QUndoCommand(settingStepName(key))
        , m_model(model)
        , m_key(key)
        , m_oldValue(std::move(oldValue))
        , m_newValue(std::move(newValue))
        , m_session(continuousSession)
    {
    }
    void redo() override { m_model.storeValue(m_key, m_newValue); }
    void undo() override { m_model.storeValue(m_key, m_oldValue); }
    // QUndoStack tries a merge only between neighbouring steps with equal ids other than -1, so it
    // never offers a step without a session.
    int id() const override { return m_session ? kContinuousEditId : -1; }
    // The newer step's redo() has already run when the stack calls this, so only its end value is
    // taken over. Steps from 10 to 11 and from 11 to 12 in one session become one step holding 10
    // and 12, and a single undo returns to 10.
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const ModelValueChange*>(other);
        if (next->m_session != m_session || next->m_key != m_key)
            return false;
        m_newValue = next->m_newValue;
        return true;
    }

private:
    Model& m_model;
    QString m_key;
    QVariant m_oldValue;
    QVariant m_newValue;
    quint64 m_session;
    static constexpr int kContinuousEditId = 0x4c4b;
};

// Keeps the default id of -1, so each metric change stays a step of its own.
class MetricValueChange : public QUndoCommand {
public:
    MetricValueChange(Model& model, const QString& character, const QString& key, QVariant oldValue,
                      QVariant newValue)
        : QUndoCommand(glyphMetricStepName(key))
        , m_model(model)
        , m_character(character)
        , m_key(key)
        , m_oldValue(std::move(oldValue))
        , m_newValue(std::move(newValue))
    {
    }
    void redo() override { m_model.storeMetricValue(m_character, m_key, m_newValue); }
    void undo() override { m_model.storeMetricValue(m_character, m_key, m_oldValue); }

private:
    Model& m_model;
    QString m_character;
    QString m_key;
    QVariant m_oldValue;
    QVariant m_newValue;
};

Model::Model(QUndoStack* undoStack, SettingsDictionary modelDictionary, QObject* owner)
    : QObject(owner)
    , m_undoStack(undoStack)
    , m_dictionary(std::move(modelDictionary))
{
}

QVariant Model::valueForKey(const QString& key) const
{
    return m_dictionary.value(key);
}

bool Model::setValue(const QString& key, const QVariant& value)
{
    return setValue(key, value, 0);
}

bool Model::setValue(const QString& key, const QVariant& value, quint64 continuousSession)
{
    if (!value.isValid() || value.isNull())
        return false;
    // push() runs redo() at once, so the value is stored and announced before it returns; the old
    // value has to be read first.
    if (registersUndo())
        m_undoStack->push(new ModelValueChange(*this, key, m_dictionary.value(key), value, continuousSession));
    else
        storeValue(key, value);
    return true;
}

quint64 Model::newContinuousSession()
{
    // Counting starts at 1, which leaves 0 free to mean no session.
    static std::atomic<quint64> last{0};
    return ++last;
}

void Model::removeValueForKey(const QString& key)
{
    if (!m_dictionary.contains(key))
        return;
    if (registersUndo())
        m_undoStack->push(new ModelValueChange(*this, key, m_dictionary.value(key), QVariant()));
    else
        storeValue(key, QVariant());
}

void Model::storeValue(const QString& key, const QVariant& value)
{
    const QVariant oldValue = m_dictionary.value(key);
    if (value.isValid())
        m_dictionary.setValue(key, value);
    else
        m_dictionary.remove(key);
    Q_EMIT valueChanged(key, oldValue, value);
}

QVariant Model::metricValueForCharacter(const QString& character, const QString& key) const
{
    return metricsForCharacter(character).value(key);
}

QVariantMap Model::metricsForCharacter(const QString& character) const
{
    const QVariant metrics = m_dictionary.value(settingKey::glyphMetrics);
    // A stored value of another type counts as no metrics at all.
    if (metrics.typeId() != QMetaType::QVariantMap)
        return QVariantMap();
    const QVariant entry = metrics.toMap().value(character);
    return entry.typeId() == QMetaType::QVariantMap ? entry.toMap() : QVariantMap();
}

void Model::setMetricValue(const QVariant& value, const QString& character, const QString& key, bool undo)
{
    if (!value.isValid() || value.isNull())
        return;
    if (undo && registersUndo())
        m_undoStack->push(
            new MetricValueChange(*this, character, key, metricValueForCharacter(character, key), value));
    else
        storeMetricValue(character, key, value);
}

void Model::storeMetricValue(const QString& character, const QString& key, const QVariant& value)
{
    // Must be read before the map leaves the dictionary below, or the glyph's other metrics would
    // be lost.
    QVariantMap entry = metricsForCharacter(character);
    if (value.isValid())
        entry.insert(key, value);
    else
        entry.remove(key);
    // The map leaves the dictionary while it changes, so that it is not shared and the insert
    // does not copy the entries of every other glyph: resetting thousands of glyphs one entry at
    // a time would otherwise copy the whole map each time.
    QVariant stored = m_dictionary.value(settingKey::glyphMetrics);
    m_dictionary.remove(settingKey::glyphMetrics);
    QVariantMap metrics = stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
    // This variable would otherwise still share the map's data with `metrics` and make the insert
    // copy it.
    stored = QVariant();
    metrics.insert(character, entry);
    m_dictionary.setValue(settingKey::glyphMetrics, metrics);
    // Listeners to valueChanged hear nothing of a metric change, although glyphMetrics itself was
    // rewritten.
    Q_EMIT metricValueChanged(character, key, value);
}

} // namespace lk
