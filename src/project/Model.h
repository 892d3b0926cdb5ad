#pragma once
// The workspace's wrapper of a project's settings dictionary. Every change goes
// through it: it keeps the previous value as an undo step on the document's
// undo stack and announces the change, so that the document can react.

#include "project/SettingsDictionary.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class QUndoStack;

namespace lk {

class Model : public QObject {
    Q_OBJECT

public:
    // Without an undo stack, changes are stored and announced but not undoable.
    explicit Model(QUndoStack* undoStack, SettingsDictionary modelDictionary = {}, QObject* owner = nullptr);

    QUndoStack* undoStack() const { return m_undoStack; }
    const SettingsDictionary& modelDictionary() const { return m_dictionary; }

    // Loading, window set-up and saving switch this off so that they leave no undo steps.
    bool undoRegistrationEnabled() const { return m_undoRegistrationEnabled; }
    void setUndoRegistrationEnabled(bool enabled) { m_undoRegistrationEnabled = enabled; }

    // Replaces the whole dictionary (opening, reverting) without an undo step or an announcement:
    // taking the settings into use afterwards announces what the workspace must see.
    void setModelDictionary(SettingsDictionary modelDictionary) { m_dictionary = std::move(modelDictionary); }

    QVariant valueForKey(const QString& key) const;
    // Stores the value as one undo step named after the key. An empty value changes nothing:
    // a control that gives no value (a family without a font) must not wipe the setting.
    // Returns whether the value was stored.
    bool setValue(const QString& key, const QVariant& value);
    // A continuous edit (a colour dialog drag, arrow-key stepping): while the steps of one edit
    // session follow each other on the stack for the same key, they are one undo step.
    bool setValue(const QString& key, const QVariant& value, quint64 continuousSession);
    // A number no other edit session has had.
    static quint64 newContinuousSession();
    // Takes the key away as one undo step named after it (clearing the fill picture).
    void removeValueForKey(const QString& key);

    // The per-glyph adjustments: glyphMetrics[character][key], and a character's whole entry.
    QVariant metricValueForCharacter(const QString& character, const QString& key) const;
    QVariantMap metricsForCharacter(const QString& character) const;
    // An empty value changes nothing. With `undo` the change is an undo step named
    // "Change <key>". The character's entry is made when it has none.
    void setMetricValue(const QVariant& value, const QString& character, const QString& key, bool undo);

Q_SIGNALS:
    // Also on undo and redo. An absent value is an invalid QVariant.
    void valueChanged(const QString& key, const QVariant& oldValue, const QVariant& newValue);
    // Every stored metric, so that the view can update the glyph record that shows it.
    void metricValueChanged(const QString& character, const QString& key, const QVariant& value);

private:
    friend class ModelValueChange;
    friend class MetricValueChange;

    bool registersUndo() const { return m_undoStack && m_undoRegistrationEnabled; }
    // An invalid value removes the key: undoing the first change of a key leaves it absent,
    // as it was (a key's presence can matter, innerShadow's does).
    void storeValue(const QString& key, const QVariant& value);
    void storeMetricValue(const QString& character, const QString& key, const QVariant& value);

    QUndoStack* m_undoStack;
    SettingsDictionary m_dictionary;
    bool m_undoRegistrationEnabled = true;
};

} // namespace lk
