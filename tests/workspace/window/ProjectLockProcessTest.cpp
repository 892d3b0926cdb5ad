// Two running Letterkilns and one project: the second to open it opens it read-only and never
// writes it, while the first goes on saving its edits; a killed first process frees the file.
#include "workspace/WorkspaceTestSupport.h"
#include "workspace/window/WindowDriving.h"

#include "project/ProjectFile.h"

#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

using namespace lk;

namespace {

const QString kPadding = QStringLiteral("glyphPadding");

} // namespace

// Run as `test_window --open-project-and-edit <path>`: the windowed application's own start-up
// on the project; each line "padding <n>" read on standard input is an edit, answered with
// "saved <n>" once autosave has written it.
int openProjectAndEdit(const QString& path)
{
    QMDocumentController::shared().openAtLaunch({path});
    MainWindow* window = QMDocumentController::shared().windows().value(0);
    if (!window || window->document().isUntitled())
        return 2;
    window->document().setAutosaveDelay(10);
    std::printf("opened %lld\n", qint64(::getpid()));
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [window] {
        char line[64] = {};
        const ssize_t length = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (length <= 0)
            QCoreApplication::quit();
        qint64 padding = 0;
        if (std::sscanf(line, "padding %lld", &padding) != 1)
            return;
        window->document().model().setValue(kPadding, padding);
        if (!QTest::qWaitFor([window] { return !window->document().isEdited(); }, 5000))
            return;
        std::printf("saved %lld\n", padding);
        std::fflush(stdout);
    });
    return QCoreApplication::exec();
}

class ProjectLockProcessTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    static QString lineFrom(QProcess& process)
    {
        if (!QTest::qWaitFor([&] { return process.canReadLine(); }, 20000))
            return QString();
        return QString::fromUtf8(process.readLine()).trimmed();
    }

private Q_SLOTS:
    void cleanup() { test::closeAllWindowsUnsaved(); }

    void theSecondProcessOpensTheProjectReadOnlyAndNeverWritesIt()
    {
        const QString path = m_dir.filePath(QStringLiteral("shared.LetterkilnProject"));
        QVERIFY(QFile::copy(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

        // The first process, with this one's user folders (where the lock lives).
        QProcess first;
        first.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open-project-and-edit"), path});
        QVERIFY(first.waitForStarted());
        const QString opened = lineFrom(first);
        QVERIFY2(opened.startsWith(QStringLiteral("opened ")), qPrintable(opened));
        const QString firstPid = opened.mid(7);

        // This process second: told who has the file, and read-only.
        MainWindow* window = test::openProjectWindow(path);
        QVERIFY(window);
        MyDocument& second = window->document();
        const QString alert = test::takeAlert(window);
        QVERIFY2(alert.contains(QStringLiteral("process %1").arg(firstPid)), qPrintable(alert));
        QVERIFY(second.isReadOnly());
        QVERIFY(window->windowTitle().contains(QStringLiteral("Read-Only")));

        // Both edit; only the first one's edits reach the file.
        second.setAutosaveDelay(10);
        second.model().setValue(kPadding, qint64(21));
        first.write("padding 12\n");
        QCOMPARE(lineFrom(first), QStringLiteral("saved 12"));
        second.model().setValue(kPadding, qint64(22));
        QTest::qWait(100);
        QCOMPARE(readProjectFile(path).settings->value(kPadding), QVariant(qint64(12)));
        QVERIFY(second.save().has_value());
        QCOMPARE(readProjectFile(path).settings->value(kPadding), QVariant(qint64(12)));
        QVERIFY(second.isEdited());

        // Killed, the first process leaves its lock behind; the next window takes it over.
        first.kill();
        QVERIFY(first.waitForFinished());
        second.undoStack().setClean();
        window->close();
        QTRY_VERIFY(QMDocumentController::shared().windows().isEmpty());
        MainWindow* reopened = test::openProjectWindow(path);
        QVERIFY(reopened);
        QVERIFY(!reopened->document().isReadOnly());
        QVERIFY(!reopened->windowTitle().contains(QStringLiteral("Read-Only")));
        reopened->document().setAutosaveDelay(10);
        reopened->document().model().setValue(kPadding, qint64(23));
        QTRY_COMPARE(readProjectFile(path).settings->value(kPadding), QVariant(qint64(23)));
    }
};

LK_REGISTER_QT_TEST(ProjectLockProcessTest);

#include "ProjectLockProcessTest.moc"
