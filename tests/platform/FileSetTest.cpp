// Files written as one set: which failure is told when several writers fail at once.
#include "platform/FileSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lk;

namespace {

QString failureLine(const FileSet& files)
{
    return files.failure() ? files.failure()->line() : QString();
}

} // namespace

// Side-by-side writers meet their failures in any order; the one told is the first in the set's
// order, and nothing placed after it is written any more.
TEST(FileSet, TheFailureToldIsTheFirstInOrderWhicheverFailedFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const auto inPlainFile = [&](int n) { return dir.filePath(QStringLiteral("plain/%1.png").arg(n)); };

    {
        FileSet files(dir.path());
        EXPECT_FALSE(files.addSideBySide(inPlainFile(7), "x", 7));
        EXPECT_FALSE(files.addSideBySide(inPlainFile(3), "x", 3));
        EXPECT_FALSE(files.addSideBySide(inPlainFile(5), "x", 5));
        EXPECT_EQ(failureLine(files), QStringLiteral("Could not write '%1': Not a directory").arg(inPlainFile(3)));

        // One placed before the failure still gets its chance to fail first; a later one does not.
        EXPECT_FALSE(files.addSideBySide(dir.filePath(QStringLiteral("1.png")), "x", 1));
        EXPECT_FALSE(files.addSideBySide(inPlainFile(2), "x", 2));
        EXPECT_EQ(failureLine(files), QStringLiteral("Could not write '%1': Not a directory").arg(inPlainFile(2)));
        EXPECT_FALSE(files.add(dir.filePath(QStringLiteral("after.png")), "x"));
        EXPECT_FALSE(files.commit());
    }
    // Nothing of the set is left: the file staged before the failure went with it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plain")});
}

// A failure of a file written in turn ends the set for side-by-side writers too.
TEST(FileSet, AFailureInTurnStopsTheSideBySideWriters)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        FileSet files(dir.path());
        const QString missingFolder = dir.filePath(QStringLiteral("none/B.fnt"));
        EXPECT_FALSE(files.add(missingFolder, "x"));
        EXPECT_FALSE(files.addSideBySide(dir.filePath(QStringLiteral("0.png")), "x", 0));
        EXPECT_TRUE(failureLine(files).startsWith(QStringLiteral("Could not write '%1'").arg(missingFolder)));
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}
