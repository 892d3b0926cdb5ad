#pragma once
// What the application says about itself: its bundle information (name, short version,
// build number), the version texts made from it and the notice line. The maker's name, web
// address, help page and support address are configuration values of the build.

#include <QString>
#include <QUrl>

namespace lk {

struct BundleInformation {
    QString name;
    QString version; // the short version, e.g. "1.0.0"
    QString build;   // the build number, e.g. "1"; empty when the build has none
};

// This build's own information.
BundleInformation applicationBundle();

// "Version <short version> (<build>)", e.g. "Version 2.1 (310)": the About box and the feedback mail.
QString applicationVersion(const BundleInformation& bundle = applicationBundle());
// "<short version> (<build>)", e.g. "2.1 (310)": the command line's title.
QString longVersion(const BundleInformation& bundle = applicationBundle());
// "(c)<year> <maker's name>, <maker's web address>"; the year is this year unless given.
QString noticeLine(int year = 0);

QString makerWebAddress();
// The page Help opens: the build's configured help address when it has one, else the first
// page of the manual installed with the program.
QUrl helpPage(const QString& configuredAddress = QStringLiteral(LETTERKILN_HELP_URL));
QString supportMailAddress();

} // namespace lk
