/*
 * Turns each family a font source reports into one catalogue entry, in the source's order; the
 * overload without arguments supplies the installed fonts and the shipped block list.
 */
#include "fonts/QMFontManager.h"

namespace lk {

QMFontEntries QMFontManager::availableFonts(const std::shared_ptr<const FontCatalogueSource>& source,
                                            const QMUnicodeBlockList& blockDefinitions)
{
    QMFontEntries entries;
    const QList<FontService::FamilyMembers> families = source->families();
    entries.reserve(size_t(families.size()));
    for (const FontService::FamilyMembers& family : families)
        entries.push_back(std::make_shared<FontCatalogueEntry>(family.family, family.members, blockDefinitions, source));
    return entries;
}

QMFontEntries QMFontManager::availableFonts()
{
    return availableFonts(installedFontSource(), readUnicodeBlockList());
}

} // namespace lk
