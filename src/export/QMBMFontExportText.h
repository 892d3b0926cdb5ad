#pragma once
// Writes the export record as a BMFont text control file: one line per block, a tag word followed by name=value pairs.

#include "export/ExportRecord.h"

#include <QString>
#include <optional>

namespace lk {

class QMBMFontExportText {
public:
    // Writes exactly record.controlFileName, atomically; the extension is informational, since
    // the name already carries it. Returns the reason when the file could not be written.
    static std::optional<ExportError> exportWithAttributes(const ExportRecord& record, const QString& fileExtension);
};

} // namespace lk
