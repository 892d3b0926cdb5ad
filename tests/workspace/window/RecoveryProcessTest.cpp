// An untitled project edited in a process that is then killed comes back at the next start.
#include "workspace/WorkspaceTestSupport.h"
#include "workspace/window/WindowDriving.h"

#include "project/ProjectFile.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace lk;

namespace {

const QString kPadding = QStringLiteral("glyphPadding");

// The edit made in the process that is killed: a value the default project does not have.
constexpr qint64 kEditedPadding = 13;

} // namespace

// Run as `test_window --edit-untitled-and-wait`: the windowed application's own start-up
// with an untitled project, one edit, then waiting for the end.
int editUntitledAndWait()
{
    QMDocumentController::shared().openAtLaunch({});
    MainWindow* window = QMDocumentController::shared().windows().value(0);
    if (!window)
        return 2;
    window->document().setAutosaveDelay(100);
    window->document().model().setValue(kPadding, kEditedPadding);
    // Says so once the recovery file holds the edit; then waits to be killed.
    while (window->document().recoveryPath().isEmpty())
        QTest::qWait(20);
    std::printf("edited %s\n", qPrintable(window->document().recoveryPath()));
    std::fflush(stdout);
    QTest::qWait(60000);
    return 0;
}

class RecoveryProcessTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::closeAllWindowsUnsaved(); }

    void aKilledProcessLosesNoMoreThanTheLastSeconds()
    {
        QTemporaryDir home;
        QProcess editing;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        editing.setProcessEnvironment(environment);
        editing.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--edit-untitled-and-wait")});
        QVERIFY(editing.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(editing.canReadLine(), 20000);
        const QString line = QString::fromUtf8(editing.readLine()).trimmed();
        QVERIFY2(line.startsWith(QStringLiteral("edited ")), qPrintable(line));
        const QString recoveryFile = line.mid(7);

        editing.kill(); // SIGKILL: nothing runs in the process after this
        QVERIFY(editing.waitForFinished());
        QCOMPARE(editing.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFile::exists(recoveryFile));
        QVERIFY(QFile::exists(recoveryFile + QStringLiteral(".lock")));

        // The next start, with the same user folders: the project comes back, untitled, edited.
        QVERIFY(recoveryFile.startsWith(home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        QMDocumentController::shared().openAtLaunch({});
        const QList<MainWindow*> windows = QMDocumentController::shared().windows();
        QCOMPARE(windows.size(), 1);
        MyDocument& recovered = windows[0]->document();
        QVERIFY(recovered.isUntitled());
        QVERIFY(recovered.isEdited());
        QCOMPARE(recovered.model().valueForKey(kPadding), QVariant(kEditedPadding));
        QVERIFY(test::takeAlert(windows[0]).contains(QStringLiteral("recovered")));

        // Thrown away on closing, it is not offered again.
        windows[0]->document().undoStack().setClean();
        recovered.discardRecoveryFile();
        QVERIFY(!QFile::exists(recoveryFile));
    }
};

LK_REGISTER_QT_TEST(RecoveryProcessTest);

#include "RecoveryProcessTest.moc"
