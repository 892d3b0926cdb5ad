/*
 * Looks presets up by stored name in a fixed table; the title lookup builds on the same search.
 */
#include "project/EnginePreset.h"

#include <QCoreApplication>

namespace lk {

const EnginePreset* enginePresetNamed(const QString& name)
{
    // The result points into the constant table, so it stays valid and must not be deleted.
    for (const EnginePreset& preset : kEnginePresets) {
        if (name == QLatin1StringView(preset.name))
            return &preset;
    }
    return nullptr;
}

QString enginePresetTitle(const QString& name)
{
    // Without this check an empty name would come back as " (unknown)".
    if (name.isEmpty())
        return QString();
    if (const EnginePreset* preset = enginePresetNamed(name))
        return QString::fromUtf8(preset->title);
    return QCoreApplication::translate("EnginePreset", "%1 (unknown)").arg(name);
}

} // namespace lk
