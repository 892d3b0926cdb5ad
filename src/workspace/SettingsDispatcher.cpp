/*
 * Narrows the stream of changes to the observed key paths and passes those on. The Model's signal
 * and keyPathChanged() both lead to observeValue(), which drops what is not observed, runs the
 * registered reaction and then emits changeDispatched. The key lists are built on first use and
 * stay the same from then on. A change that arrives while observing is off is dropped, not held
 * back for later.
 */
#include "workspace/SettingsDispatcher.h"

#include "project/Model.h"
#include "project/SettingCatalogue.h"

#include <QSet>

namespace lk {

const QStringList& SettingsDispatcher::observedSettingsKeys()
{
    static const QStringList keys = [] {
        QStringList observed;
        for (const SettingEntry& entry : settingCatalogue()) {
            if (entry.reaction != SettingReaction::Unobserved)
                observed.append(entry.key);
        }
        return observed;
    }();
    return keys;
}

const QStringList& SettingsDispatcher::observedKeyPaths()
{
    static const QStringList keyPaths{
        QStringLiteral("textureAtlasView.selectedGlyphImageView"),
        QStringLiteral("fillGradientEditor.gradient"),
        QStringLiteral("outlineGradientEditor.gradient"),
        QStringLiteral("scrollView.magnification"),
    };
    return keyPaths;
}

bool SettingsDispatcher::isObserved(const QString& keyPath)
{
    static const QSet<QString> all = [] {
        // Both calls return the same static list, so the two iterators belong to one container.
        QSet<QString> set(observedSettingsKeys().begin(), observedSettingsKeys().end());
        for (const QString& keyPath : observedKeyPaths())
            set.insert(keyPath);
        return set;
    }();
    return all.contains(keyPath);
}

SettingsDispatcher::SettingsDispatcher(Model& model, QObject* parent)
    : QObject(parent)
{
    connect(&model, &Model::valueChanged, this, &SettingsDispatcher::observeValue);
}

void SettingsDispatcher::setReaction(const QString& keyPath, Reaction reaction)
{
    // A reaction under an unobserved key would sit in the table and never run, because
    // observeValue() returns before it looks the key up.
    Q_ASSERT(isObserved(keyPath));
    m_reactions.insert(keyPath, std::move(reaction));
}

void SettingsDispatcher::keyPathChanged(const QString& keyPath, const QVariant& oldValue, const QVariant& newValue)
{
    Q_ASSERT(observedKeyPaths().contains(keyPath));
    observeValue(keyPath, oldValue, newValue);
}

void SettingsDispatcher::observeValue(const QString& keyPath, const QVariant& oldValue, const QVariant& newValue)
{
    if (!m_observing || !isObserved(keyPath))
        return;
    if (const auto reaction = m_reactions.constFind(keyPath); reaction != m_reactions.constEnd())
        (*reaction)(oldValue, newValue);
    Q_EMIT changeDispatched(keyPath, oldValue, newValue);
}

} // namespace lk
