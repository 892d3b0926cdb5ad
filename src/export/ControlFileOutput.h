#pragma once
// The one way every writer puts its bytes on disk: into the record's control file,
// atomically, so that a failed write leaves any earlier file in place.

#include "export/ExportRecord.h"

#include <QByteArray>
#include <optional>

namespace lk {

// Nothing is written when the record names no control file (an unknown export type). With the
// record's file set, the bytes join the set (FileSet.h) and reach their place with it.
std::optional<ExportError> writeControlFile(const ExportRecord& record, const QByteArray& bytes);

} // namespace lk
