#pragma once
// The one place where the document learns of changes. It hears every change of the observed
// settings keys (through the Model) and of the four observed view key paths (reported by the
// views), each once, with the old and the new value, and hands it to the reaction registered for
// that key. The reactions themselves (regenerate, lay out again, redraw) are registered by the
// code that owns the glyph cache; keys without a reaction are still announced.

#include <QObject>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace lk {

class Model;

class SettingsDispatcher : public QObject {
    Q_OBJECT

public:
    using Reaction = std::function<void(const QVariant& oldValue, const QVariant& newValue)>;

    // The settings keys the document observes: those of the catalogue it reacts to or announces.
    static const QStringList& observedSettingsKeys();
    // The view key paths: the selected glyph, the two gradient editors' gradients, the zoom.
    static const QStringList& observedKeyPaths();
    static bool isObserved(const QString& keyPath);

    explicit SettingsDispatcher(Model& model, QObject* parent = nullptr);

    // Nothing is dispatched before the window has set the observations up.
    void startObserving() { m_observing = true; }
    void stopObserving() { m_observing = false; }
    bool isObserving() const { return m_observing; }

    // One reaction per key path; a second registration replaces the first.
    void setReaction(const QString& keyPath, Reaction reaction);

    // The views call this when one of observedKeyPaths() changes.
    void keyPathChanged(const QString& keyPath, const QVariant& oldValue, const QVariant& newValue);

Q_SIGNALS:
    // After the reaction ran; tests and windows listen here.
    void changeDispatched(const QString& keyPath, const QVariant& oldValue, const QVariant& newValue);

private:
    void observeValue(const QString& keyPath, const QVariant& oldValue, const QVariant& newValue);

    QHash<QString, Reaction> m_reactions;
    bool m_observing = false;
};

} // namespace lk
