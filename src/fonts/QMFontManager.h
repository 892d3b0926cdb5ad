#pragma once
// Makes a font list's catalogue: one entry per family of the source, all sharing one block list.

#include "fonts/FontCatalogueEntry.h"

#include <memory>
#include <vector>

namespace lk {

using QMFontEntries = std::vector<std::shared_ptr<FontCatalogueEntry>>;

class QMFontManager {
public:
    // The block list is read first; every entry gets the same definitions.
    static QMFontEntries availableFonts(const std::shared_ptr<const FontCatalogueSource>& source,
                                        const QMUnicodeBlockList& blockDefinitions);
    static QMFontEntries availableFonts();
};

} // namespace lk
