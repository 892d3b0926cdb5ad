/*
 * Supplies the catalogue with the machine's fonts by passing each request straight to FontService,
 * keeping no copy of the answers.
 */
#include "fonts/FontCatalogueSource.h"

namespace lk {

namespace {

class InstalledFontSource final : public FontCatalogueSource {
public:
    QList<FontService::FamilyMembers> families() const override
    {
        return FontService::availableFontFamiliesWithMembers();
    }
    QList<FontMember> membersOfFamily(const QString& family) const override
    {
        return FontService::availableMembersOfFontFamily(family);
    }
    Font fontWithFamily(const QString& family, double pointSize) const override
    {
        return FontService::fontWithFamily(family, pointSize);
    }
};

} // namespace

std::shared_ptr<const FontCatalogueSource> installedFontSource()
{
    // Made on the first call and shared by all callers; the class has no state, so one instance is
    // enough.
    static const auto source = std::make_shared<const InstalledFontSource>();
    return source;
}

} // namespace lk
