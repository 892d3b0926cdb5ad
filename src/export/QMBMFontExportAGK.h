#pragma once
// Writes the export record as a plain list of glyph rectangles, one "id:x:y:width:height" line per glyph.

#include "export/ExportRecord.h"

#include <QString>
#include <optional>

namespace lk {

class QMBMFontExportAGK {
public:
    // Writes exactly record.controlFileName, atomically; the extension is informational, since
    // the name already carries it. Returns the reason when the file could not be written.
    static std::optional<ExportError> exportWithAttributes(const ExportRecord& record, const QString& fileExtension);
};

} // namespace lk
