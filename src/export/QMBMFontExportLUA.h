#pragma once
// Writes the export record as a Lua source file that builds and returns the table Font.

#include "export/ExportRecord.h"

#include <QString>
#include <optional>

namespace lk {

class QMBMFontExportLUA {
public:
    // Writes exactly record.controlFileName, atomically; the extension is informational, since
    // the name already carries it. Returns the reason when the file could not be written.
    static std::optional<ExportError> exportWithAttributes(const ExportRecord& record, const QString& fileExtension);
};

} // namespace lk
