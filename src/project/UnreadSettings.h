#pragma once
// The stored values a project holds that this program could not read (UnreadArchiveValue):
// they are kept and written back unchanged, and the window names them once when it opens.

#include "project/SettingsDictionary.h"

#include <QStringList>

namespace lk {

// Each as "key (class)", or "glyphMetrics › character › key (class)" inside a glyph's entry;
// in key order.
QStringList unreadSettingNames(const SettingsDictionary& settings);

} // namespace lk
