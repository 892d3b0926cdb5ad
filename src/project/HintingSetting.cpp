/*
 * Turns the stored hinting name into a Hinting value and explains a stored value that cannot be
 * used. A missing setting is no problem and means no hinting.
 */
#include "project/HintingSetting.h"

#include "project/SettingCatalogue.h"

namespace lk {

std::optional<Hinting> hintingNamed(const QString& name)
{
    if (name == QLatin1String("none"))
        return Hinting::None;
    if (name == QLatin1String("light"))
        return Hinting::Light;
    if (name == QLatin1String("full"))
        return Hinting::Full;
    if (name == QLatin1String("mono"))
        return Hinting::Mono;
    return std::nullopt;
}

Hinting projectHinting(const SettingsDictionary& settings)
{
    // A bad value falls back to None without a message; callers get the reason from
    // hintingSettingProblem. Both tests must come before the dereference below, which needs a
    // known name.
    if (hintingSettingProblem(settings) || !settings.contains(settingKey::hinting))
        return Hinting::None;
    return *hintingNamed(settings.stringForKey(settingKey::hinting));
}

std::optional<QString> hintingSettingProblem(const SettingsDictionary& settings)
{
    if (!settings.contains(settingKey::hinting))
        return std::nullopt;
    const QVariant stored = settings.value(settingKey::hinting);
    // The type is tested as well, so only a real string passes.
    if (stored.typeId() == QMetaType::QString && hintingNamed(stored.toString()))
        return std::nullopt;
    // Cut to 40 characters to keep the message short.
    return QStringLiteral("The hinting '%1' is not one of none, light, full and mono").arg(stored.toString().left(40));
}

} // namespace lk
