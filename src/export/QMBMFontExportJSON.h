#pragma once
// Writes the export record as BMFont JSON, the layout the web readers load (load-bmfont,
// layout-bmfont-text and the msdf text renderers built on them): `pages`, `chars`, `info`,
// `common`, `kernings` and, for a distance-field atlas, `distanceField`, with the same numbers as
// the text control file.

#include "export/ExportRecord.h"

#include <QString>
#include <optional>

namespace lk {

class QMBMFontExportJSON {
public:
    // Writes exactly record.controlFileName, atomically; the extension is informational.
    static std::optional<ExportError> exportWithAttributes(const ExportRecord& record, const QString& fileExtension);
};

} // namespace lk
