#pragma once
// Writes the export record as a packed little-endian binary control file in the BMFont
// version 3 block layout. The same layout with another magic and version serves the
// SpriteKit-style exports.

#include "export/ExportRecord.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace lk {

class QMBMFontExportBinary {
public:
    // header: the three magic bytes ("BMF" or "QMB"); version: 3 or 1. Writes exactly
    // record.controlFileName, atomically; the extension is informational.
    static std::optional<ExportError> exportWithAttributes(const ExportRecord& record, const char header[3],
                                                           quint8 version, const QString& fileExtension);
};

} // namespace lk
