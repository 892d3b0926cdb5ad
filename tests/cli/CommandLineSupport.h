/*
 * Helpers for command-line tests: one starts the letterkiln binary, blocks until it ends or two
 * minutes pass, and hands back its standard output and status; the others build the texts and file
 * lists to compare with. Binary path, fixture folder and version strings are macros the build must
 * define. No state is kept between calls.
 */
#pragma once
// Runs the letterkiln executable as a process and reads what it says.

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace lk::test {

struct ProcessResult {
    QByteArray standardOutput;
    int status = -1;
};

inline ProcessResult runLetterkiln(const QStringList& arguments, const QString& workingDirectory = QString())
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(LETTERKILN_BINARY), arguments);
    process.waitForFinished(120000);
    ProcessResult result;
    result.standardOutput = process.readAllStandardOutput();
    // A crash gives -1, which a test for status 0 rejects.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

inline QString cliFixture(const QString& name)
{
    return QStringLiteral(LETTERKILN_FIXTURE_DIR "/cli/") + name;
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file gives the same empty array as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The two lines every command-line run starts with.
inline QByteArray heading()
{
    return QByteArray("Letterkiln Command Line (LKCL) - " LETTERKILN_VERSION " (" LETTERKILN_BUILD_NUMBER ")\n")
        + QStringLiteral("(c)%1 " LETTERKILN_MAKER_NAME ", " LETTERKILN_MAKER_URL "\n\n")
              .arg(QDate::currentDate().year())
              .toUtf8();
}

inline QByteArray usage()
{
    return readBytes(cliFixture(QStringLiteral("usage.txt")));
}

inline QStringList filesIn(const QString& folder)
{
    // Sorted by name, so a test can compare the whole list.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace lk::test
