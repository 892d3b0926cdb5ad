#pragma once
// Reading the switches that follow the two file arguments into the settings dictionary.

#include "project/SettingsDictionary.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace lk {

struct SwitchState {
    bool verboseRequested = false;
    bool absoluteSizeGiven = false;
    bool relativeSizeGiven = false;
    bool kerningWanted = true;
};

// Applies the switches from argument 3 on to the settings, in command-line order. Stops at the
// first refusal and returns the text to print for it (line end included where it has one).
std::optional<QString> readSwitches(const QStringList& arguments, SettingsDictionary& settings, SwitchState& state);

} // namespace lk
