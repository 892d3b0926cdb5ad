#pragma once
// Where a font list's catalogue comes from: the families and faces the machine offers and the
// fonts they name. The application uses the installed fonts; a benchmark can stand a larger
// catalogue in their place.

#include "platform/FontService.h"

#include <QList>
#include <memory>

namespace lk {

class FontCatalogueSource {
public:
    virtual ~FontCatalogueSource() = default;
    // Every family with its faces, sorted by family.
    virtual QList<FontService::FamilyMembers> families() const = 0;
    virtual QList<FontMember> membersOfFamily(const QString& family) const = 0;
    // The family's regular face at the size; a null Font when no face of it opens.
    virtual Font fontWithFamily(const QString& family, double pointSize) const = 0;
};

// The fonts installed on the machine and registered by this process.
std::shared_ptr<const FontCatalogueSource> installedFontSource();

} // namespace lk
