#pragma once
// Every output file of an export is named by appending to one base path, so the base must name a
// file-to-be, not a folder, and its last component goes into control files as the picture's
// name ("page file=" and its kin), which have no way to quote a double quote or a line break.

#include <QString>
#include <optional>

namespace lk {

// Why the base path cannot name an export's files, as one line; nothing when it can. `given` is
// the path as the user gave it (a separator at its end counts), before standardizing.
std::optional<QString> outputBaseRefusal(const QString& given);

} // namespace lk
