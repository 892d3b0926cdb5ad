#include "export/QMBMFontExportAGK.h"

#include "export/ControlFileOutput.h"
#include "export/NumberFormat.h"

namespace lk {

std::optional<ExportError> QMBMFontExportAGK::exportWithAttributes(const ExportRecord& record,
                                                                    const QString& /*fileExtension*/)
{
    // Only the rectangles: engines using this list cut glyph images out of the atlas and
    // take every other metric from elsewhere.
    QByteArray text;
    for (const ExportGlyphEntry& glyph : record.exportGlyphs)
        text += formatC("%i:%1.0f:%1.0f:%1.0f:%1.0f\n", int(glyph.charId), asSinglePrecision(glyph.x),
                        asSinglePrecision(glyph.y), asSinglePrecision(glyph.width), asSinglePrecision(glyph.height));
    return writeControlFile(record, text);
}

} // namespace lk
