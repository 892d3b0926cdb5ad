/*
 * Turns the build's configuration macros into the texts and addresses the program shows about
 * itself. QStringLiteral needs each macro to be a string literal.
 */
#include "platform/ApplicationInfo.h"

#include "platform/Resources.h"

#include <QDate>

namespace lk {

BundleInformation applicationBundle()
{
    return {QStringLiteral("Letterkiln"), QStringLiteral(LETTERKILN_VERSION), QStringLiteral(LETTERKILN_BUILD_NUMBER)};
}

QString applicationVersion(const BundleInformation& bundle)
{
    return QStringLiteral("Version %1 (%2)").arg(bundle.version, bundle.build);
}

QString longVersion(const BundleInformation& bundle)
{
    return QStringLiteral("%1 (%2)").arg(bundle.version, bundle.build);
}

QString noticeLine(int year)
{
    // Zero, the default argument, and negative years stand for the current one.
    if (year <= 0)
        year = QDate::currentDate().year();
    // Name and address go in through one arg() call, so a percent marker inside the name is not
    // replaced by the address.
    return QStringLiteral("(c)%1 %2, %3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(QStringLiteral(LETTERKILN_MAKER_NAME), makerWebAddress());
}

QString makerWebAddress()
{
    return QStringLiteral(LETTERKILN_MAKER_URL);
}

QUrl helpPage(const QString& configuredAddress)
{
    if (!configuredAddress.isEmpty())
        return QUrl(configuredAddress);
    return QUrl::fromLocalFile(resourcePath(QStringLiteral("docs/manual/index.html")));
}

QString supportMailAddress()
{
    return QStringLiteral(LETTERKILN_SUPPORT_ADDRESS);
}

} // namespace lk
