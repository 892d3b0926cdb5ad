#pragma once
// The classes a project file holds: the platform's value classes plus the
// project's own records (QMIncludedGlyph, QMFont, ExportConfig, GradientColor).

#include "platform/Archive.h"

namespace lk {

// Built once, never changed afterwards.
const ArchiveClassTable& projectArchiveClasses();

} // namespace lk
