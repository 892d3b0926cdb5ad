/*
 * Checks the version and notice texts built from given values, and which page help opens. The text
 * tests pass in their bundle data and year, so they depend on neither the running program nor the
 * clock; the help test also needs the manual on disk.
 */
#include "platform/ApplicationInfo.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(ApplicationInfo, VersionTextsFromTheBundle)
{
    const lk::BundleInformation released{QStringLiteral("Letterkiln"), QStringLiteral("2.1"), QStringLiteral("310")};
    EXPECT_EQ(lk::applicationVersion(released), QStringLiteral("Version 2.1 (310)"));
    EXPECT_EQ(lk::longVersion(released), QStringLiteral("2.1 (310)"));
    // Without a build number the parentheses stay, empty.
    const lk::BundleInformation unnumbered{QStringLiteral("Letterkiln"), QStringLiteral("2.1"), QString()};
    EXPECT_EQ(lk::longVersion(unnumbered), QStringLiteral("2.1 ()"));
}

TEST(ApplicationInfo, NoticeLineCarriesTheYearAndTheMaker)
{
    EXPECT_EQ(lk::noticeLine(2031), QStringLiteral("(c)2031 " LETTERKILN_MAKER_NAME ", " LETTERKILN_MAKER_URL));
    // The year is padded to four digits, so 987 becomes 0987.
    EXPECT_EQ(lk::noticeLine(987), QStringLiteral("(c)0987 " LETTERKILN_MAKER_NAME ", " LETTERKILN_MAKER_URL));
}

TEST(ApplicationInfo, HelpOpensTheConfiguredPageElseTheManual)
{
    EXPECT_EQ(lk::helpPage(QStringLiteral("https://example.org/help")), QUrl(QStringLiteral("https://example.org/help")));
    // An empty setting selects the manual, which has to exist as a file and not just have the
    // right path.
    const QUrl manual = lk::helpPage(QString());
    ASSERT_TRUE(manual.isLocalFile()) << manual.toString().toStdString();
    EXPECT_TRUE(manual.path().endsWith(QStringLiteral("/docs/manual/index.html"))) << manual.path().toStdString();
    EXPECT_TRUE(QFileInfo(manual.toLocalFile()).isFile()) << manual.path().toStdString();
}

} // namespace
