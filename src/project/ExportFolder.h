#pragma once
// The folder a project's export configurations write into.

#include "project/SettingsDictionary.h"

#include <QString>

namespace lk {

// The stored `exportPath`; a relative one is taken from the folder of the project file (never
// from the working directory of the process, which is wherever the program was started). Empty
// when none is chosen, or when a relative one has no project folder to start from (an untitled
// project).
QString exportFolder(const SettingsDictionary& settings, const QString& projectFilePath);

} // namespace lk
