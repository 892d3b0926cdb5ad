#pragma once
// The project's `hinting` setting: how glyph outlines are fitted to the pixel grid.

#include "platform/Font.h"
#include "project/SettingsDictionary.h"

#include <QString>
#include <optional>

namespace lk {

// The mode a stored name asks for: "none", "light", "full" or "mono"; nothing for any other text.
std::optional<Hinting> hintingNamed(const QString& name);
// The mode the project asks for; a project without the setting, or with one it cannot read, draws
// exact outlines.
Hinting projectHinting(const SettingsDictionary& settings);
// Why the stored setting cannot be read, for a refusal; nothing when it can or is absent.
std::optional<QString> hintingSettingProblem(const SettingsDictionary& settings);

} // namespace lk
