// Exports killed with SIGKILL at random moments and at each rename of their commit (strace injects
// the signal), alternating between two runs whose atlases differ in size. After the next run on the
// folder, which writes files of its own beside them, the folder holds one whole set: the control
// file states the size of the atlas beside it, and no temporary file or commit record survives.

#include "cli/ExportEndToEndSupport.h"

#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <random>

namespace lk {
namespace {

const QString kProject = test::endToEndFixture(QStringLiteral("letters.LetterkilnProject"));

// The two runs: 128 x 64 at the project's 24 points, 32 x 16 at 8.
QStringList runArguments(const QString& base, int variant)
{
    QStringList arguments{kProject, base, QStringLiteral("-nk")};
    if (variant == 1)
        arguments << QStringLiteral("-fs") << QStringLiteral("8");
    return arguments;
}

void runToTheEnd(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
}

// Starts the run and kills it after `delay`, if it is still going.
void killAfter(const QStringList& arguments, std::chrono::microseconds delay)
{
    QProcess process;
    process.start(QStringLiteral(LETTERKILN_BINARY), arguments);
    ASSERT_TRUE(process.waitForStarted());
    QThread::usleep(quint64(delay.count()));
    process.kill();
    process.waitForFinished(60000);
}

// What the next run on the folder leaves of the set at `base`: nothing yet, or one whole set.
void expectOneWholeSet(const QString& folder, const QString& base)
{
    const QStringList left =
        QDir(folder).entryList({QStringLiteral(".letterkiln-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
    const QByteArray control = test::readBytes(base + QStringLiteral(".fnt"));
    const QSize atlas = QImageReader(base + QStringLiteral(".png")).size();
    if (control.isEmpty() && !atlas.isValid())
        return;
    const QRegularExpressionMatch sizes =
        QRegularExpression(QStringLiteral("scaleW=(\\d+) scaleH=(\\d+)")).match(QString::fromUtf8(control));
    ASSERT_TRUE(sizes.hasMatch()) << control.toStdString();
    EXPECT_EQ(QSize(sizes.captured(1).toInt(), sizes.captured(2).toInt()), atlas);
}

TEST(ExportKill, TheNextRunLeavesOneWholeSetAndNoTemporaryFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString base = folder.filePath(QStringLiteral("x"));
    const QStringList nextRun = runArguments(folder.filePath(QStringLiteral("y")), 1);

    // Killed anywhere in a run of a few tens of milliseconds, before, during and after its commit.
    std::mt19937 random(25);
    std::uniform_int_distribution<int> microseconds(0, 40000);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE("random kill " + std::to_string(i));
        killAfter(runArguments(base, i % 2), std::chrono::microseconds(microseconds(random)));
        runToTheEnd(QStringLiteral(LETTERKILN_BINARY), nextRun);
        expectOneWholeSet(folder.path(), base);
    }

    // Killed as it makes each rename: the record's, the atlas's, the control file's; the fourth
    // does not come.
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty()) << "strace was not found on PATH; tools/install-deps installs it";
    for (int rename = 1; rename <= 4; ++rename) {
        SCOPED_TRACE("killed at rename " + std::to_string(rename));
        runToTheEnd(QStringLiteral(LETTERKILN_BINARY), runArguments(base, 1));
        runToTheEnd(strace, QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                                        QStringLiteral("/dev/null"), QStringLiteral("-e"), QStringLiteral("trace=rename"),
                                        QStringLiteral("-e"),
                                        QStringLiteral("inject=rename:signal=KILL:when=%1").arg(rename),
                                        QStringLiteral(LETTERKILN_BINARY)}
                                + runArguments(base, 0));
        runToTheEnd(QStringLiteral(LETTERKILN_BINARY), nextRun);
        expectOneWholeSet(folder.path(), base);
        // From the first rename on, the killed run's files were complete: its set is the one left.
        if (rename > 1) {
            EXPECT_EQ(QImageReader(base + QStringLiteral(".png")).size(), QSize(128, 64));
        }
    }
}

} // namespace
} // namespace lk
