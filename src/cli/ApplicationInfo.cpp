#include "cli/ApplicationInfo.h"

#include <QDate>

namespace lk {

namespace {

// The build number, raised with every released build.
constexpr char kBuildNumber[] = "1";
constexpr char kMakerName[] = "Letterkiln";

} // namespace

QString longVersion()
{
    return QStringLiteral("%1 (%2)").arg(QLatin1String(LETTERKILN_VERSION), QLatin1String(kBuildNumber));
}

QString noticeLine()
{
    return QStringLiteral("Copyright \u00A9 %1 %2. All rights reserved.")
        .arg(QDate::currentDate().year())
        .arg(QLatin1String(kMakerName));
}

} // namespace lk
