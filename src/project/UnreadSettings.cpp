/*
 * Walks the settings and their nested maps depth first, carrying the path so far as a prefix.
 */
#include "project/UnreadSettings.h"

#include "platform/Archive.h"

namespace lk {

namespace {

void addUnread(const QVariantMap& map, const QString& prefix, QStringList& names)
{
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        // The three texts go into one arg() call, which substitutes in a single pass, so a "%1"
        // inside a key stays literal.
        if (it->metaType() == QMetaType::fromType<UnreadArchiveValue>())
            names.append(QStringLiteral("%1%2 (%3)").arg(prefix, it.key(), it->value<UnreadArchiveValue>().className()));
        else if (it->typeId() == QMetaType::QVariantMap)
            addUnread(it->toMap(), prefix + it.key() + QStringLiteral(" \u203a "), names);
    }
}

} // namespace

QStringList unreadSettingNames(const SettingsDictionary& settings)
{
    QStringList names;
    addUnread(settings.map(), QString(), names);
    return names;
}

} // namespace lk
