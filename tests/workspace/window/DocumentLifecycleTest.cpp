// Saving, reopening, reverting, copies, refused files and autosave, through the window's menus.
#include "workspace/WorkspaceTestSupport.h"
#include "workspace/window/WindowDriving.h"

#include "platform/Color.h"
#include "project/ProjectFile.h"
#include "workspace/ProjectVersions.h"

#include <QDir>
#include <QFile>
#include <QAbstractButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace lk;

namespace {

// Projects are copied into a temporary folder, opened in real windows and changed through the
// model, then saved, reverted or autosaved. Results are checked both in the document and on disk,
// where files are read independently of the window. The autosave delay picks who writes: a long
// one leaves the file to the explicit command under test, a short one lets autosave act while the
// test waits. It is set after opening and before the first edit.
const QString kFillColor = QStringLiteral("fillColor");
const QString kPadding = QStringLiteral("glyphPadding");

// A missing or unreadable file gives an empty array, just as an empty file does.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The inode identifies the file itself rather than its name, which shows whether a save replaced
// the file or wrote into it. It is 0 when the path cannot be examined.
ino_t inodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

// The folder is shared by all tests of the class and removed with it, so each test uses file names
// of its own.
class DocumentLifecycleTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A copy of the fixture in this test's folder, so that saving may change it.
    QString projectCopy(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        // QFile::copy does not overwrite, so a leftover of the same name has to go first.
        QFile::remove(path);
        QFile::copy(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")), path);
        // QFile::copy carries the permissions over, and a fixture from a read-only source tree
        // would give a copy that cannot be saved.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

private Q_SLOTS:
    // Also runs after a failed check, which leaves the test function early with its windows still
    // open.
    void cleanup() { test::closeAllWindowsUnsaved(); }

    void savedSettingsComeBackAfterClosingAndReopening()
    {
        const QString path = projectCopy(QStringLiteral("saved.LetterkilnProject"));
        MainWindow* window = test::openProjectWindow(path);
        QVERIFY(window);
        // Far longer than the test takes, so it is Ctrl+S that writes the file.
        window->document().setAutosaveDelay(60000);
        window->document().model().setValue(kFillColor, QVariant::fromValue(Color{0, 0.5, 1, 1}));
        window->document().model().setValue(kPadding, qint64(7));
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!window->document().isEdited());
        QVERIFY(!window->isWindowModified());
        window->close();
        // The window has to be gone from the controller first: opening a project that is still
        // open returns the existing window, and nothing would be read from disk.
        QTRY_VERIFY(QMDocumentController::shared().windows().isEmpty());

        MainWindow* reopened = test::openProjectWindow(path);
        QVERIFY(reopened);
        QCOMPARE(reopened->document().model().valueForKey(kFillColor), QVariant::fromValue(Color{0, 0.5, 1, 1}));
        QCOMPARE(reopened->document().model().valueForKey(kPadding), QVariant(qint64(7)));
        QVERIFY(!reopened->document().isEdited());
        QCOMPARE(reopened->document().undoStack().count(), 0);
    }

    void openingAnOpenProjectAgainBringsItsWindowBack()
    {
        const QString path = projectCopy(QStringLiteral("twice.LetterkilnProject"));
        MainWindow* first = test::openProjectWindow(path);
        // The extra "/./" spells the same file differently, so comparing the raw path strings
        // would not find the open window.
        MainWindow* second = test::openProjectWindow(m_dir.path() + QStringLiteral("/./twice.LetterkilnProject"));
        QCOMPARE(second, first);
        QCOMPARE(QMDocumentController::shared().windows().size(), 1);
    }

    void saveAsAndSaveACopyThroughTheirSheets()
    {
        const QString path = projectCopy(QStringLiteral("original.LetterkilnProject"));
        // Neither command may alter the original; its bytes are compared after each of them.
        const QByteArray originalBytes = bytesOf(path);
        MainWindow* window = test::openProjectWindow(path);
        window->document().setAutosaveDelay(60000);
        window->document().model().setValue(kPadding, qint64(9));

        // A copy takes the current settings and leaves the document with its own file, still edited.
        const QString copy = m_dir.filePath(QStringLiteral("copy.LetterkilnProject"));
        QVERIFY(test::chooseMenuItem(window, window->actions().saveCopy));
        QVERIFY(test::answerFileSheet(window, copy));
        // Read from disk, which proves that the copy holds the unsaved padding of 9 and not the
        // contents of the original file.
        QCOMPARE(readProjectFile(copy).settings->value(kPadding), QVariant(qint64(9)));
        QCOMPARE(window->document().filePath(), path);
        QVERIFY(window->document().isEdited());
        QCOMPARE(bytesOf(path), originalBytes);

        // Save As moves the document to the new file; the extension is added when left out.
        QVERIFY(test::chooseMenuItem(window, window->actions().saveAs));
        QVERIFY(test::answerFileSheet(window, m_dir.filePath(QStringLiteral("renamed"))));
        const QString renamed = m_dir.filePath(QStringLiteral("renamed.LetterkilnProject"));
        QCOMPARE(window->document().filePath(), renamed);
        QVERIFY(!window->document().isEdited());
        QCOMPARE(readProjectFile(renamed).settings->value(kPadding), QVariant(qint64(9)));
        QCOMPARE(bytesOf(path), originalBytes);
        // value(0) yields an empty string for an empty list, so a missing entry fails the
        // comparison instead of stopping the program.
        QCOMPARE(QMDocumentController::shared().recentFiles().value(0), renamed);
    }

    // Autosave has written every edit, so Revert goes back to the file as it was opened. It asks
    // first (Return keeps the edits), and it is one step that undo takes back.
    void revertAsksThenGoesBackToTheFileAsOpenedInOneStep()
    {
        const QString path = projectCopy(QStringLiteral("revert.LetterkilnProject"));
        const QByteArray opened = bytesOf(path);
        MainWindow* window = test::openProjectWindow(path);
        MyDocument& document = window->document();
        document.setAutosaveDelay(10);
        document.model().setValue(kPadding, qint64(5));
        document.model().setValue(kFillColor, QVariant::fromValue(Color{1, 0, 0, 1}));
        // Both conditions matter: changed bytes show that a save has happened, and the cleared
        // pending flag that no other is due. The revert therefore starts from a file that already
        // holds the edits.
        QVERIFY(QTest::qWaitFor([&] { return bytesOf(path) != opened && !document.autosavePending(); }, 5000));

        // Waits for a visible question and returns null after two seconds without one. The box is
        // looked up on each call because the test asks twice.
        const auto question = [window] {
            QMessageBox* box = nullptr;
            const bool shown = QTest::qWaitFor(
                [&] { return (box = window->findChild<QMessageBox*>(QStringLiteral("revertQuestion"))) && box->isVisible(); }, 2000);
            return shown ? box : nullptr;
        };
        QVERIFY(test::chooseMenuItem(window, window->actions().revertToSaved));
        QMessageBox* asked = question();
        QVERIFY(asked);
        QTest::keyClick(asked, Qt::Key_Return);
        // The first box must be gone before Revert is chosen again, or the next lookup could find
        // the old one.
        QTRY_VERIFY(!window->findChild<QMessageBox*>(QStringLiteral("revertQuestion")));
        QCOMPARE(document.model().valueForKey(kPadding).toInt(), 5);

        // The order the glyph cache relies on: dropped before the settings refill.
        QStringList order;
        // The padding is read at the moment of each signal: 5 while the edited settings are still
        // in place, 1, the value in the file as opened, once they have been replaced.
        connect(&document, &MyDocument::settingsWillBeReplaced, this, [&] {
            order << QStringLiteral("dropped, padding %1").arg(document.model().valueForKey(kPadding).toInt());
        });
        connect(&document, &MyDocument::settingsAboutToBeTakenIntoUse, this, [&] {
            order << QStringLiteral("refilled, padding %1").arg(document.model().valueForKey(kPadding).toInt());
        });
        QVERIFY(test::chooseMenuItem(window, window->actions().revertToSaved));
        asked = question();
        QVERIFY(asked);
        QAbstractButton* revert = nullptr;
        // Found by its text, since Return would press the default button, which keeps the edits.
        for (QAbstractButton* button : asked->buttons())
            if (button->text() == QStringLiteral("Revert"))
                revert = button;
        QVERIFY(revert);
        QTest::mouseClick(revert, Qt::LeftButton);
        QTRY_COMPARE(order, (QStringList{QStringLiteral("dropped, padding 5"), QStringLiteral("refilled, padding 1")}));
        QCOMPARE(document.model().valueForKey(kFillColor), QVariant::fromValue(Color{1, 1, 1, 1}));
        QCOMPARE(window->actions().undo->text(), QStringLiteral("&Undo Revert to Saved"));
        // The revert is itself a change that autosave writes, so the file returns to a padding of
        // 1 a little later.
        QTRY_VERIFY(readProjectFile(path).settings->intValueForKey(kPadding) == 1);

        // A single undo has to bring back both the padding and the colour, which proves that the
        // revert was one step.
        QVERIFY(test::chooseMenuItem(window, window->actions().undo));
        QCOMPARE(document.model().valueForKey(kPadding).toInt(), 5);
        QCOMPARE(document.model().valueForKey(kFillColor), QVariant::fromValue(Color{1, 0, 0, 1}));
    }

    void aFileThatIsNoProjectIsRefusedByNameAndNeverWritten()
    {
        const QString notes = m_dir.filePath(QStringLiteral("notes.LetterkilnProject"));
        QFile::remove(notes);
        QVERIFY(QFile::copy(test::workspaceFixture(QStringLiteral("notes.LetterkilnProject")), notes));
        const QByteArray before = bytesOf(notes);

        MainWindow* window = test::openProjectWindow(projectCopy(QStringLiteral("host.LetterkilnProject")));
        // The open window is passed along to carry the alert, as the refused file gets no window
        // of its own.
        QCOMPARE(QMDocumentController::shared().openDocument(notes, window), nullptr);
        QVERIFY(test::takeAlert(window).contains(notes));
        QCOMPARE(QMDocumentController::shared().windows().size(), 1);
        QCOMPARE(bytesOf(notes), before);

        // A project whose file was replaced by something else since it was opened: autosave
        // keeps its hands off and asks; the answer given with Return keeps the edits in a copy.
        const QString path = projectCopy(QStringLiteral("replaced.LetterkilnProject"));
        MainWindow* replaced = test::openProjectWindow(path);
        replaced->document().setAutosaveDelay(10);
        // The swap comes before the edit, because the edit starts the short autosave delay.
        // Removing first is needed since QFile::copy does not overwrite.
        QFile::remove(path);
        QFile::copy(notes, path);
        replaced->document().model().setValue(kPadding, qint64(3));
        QVERIFY(test::takeAlert(replaced).contains(path));
        QCOMPARE(bytesOf(path), before);
        const QString copy = m_dir.filePath(QStringLiteral("replaced (my edits).LetterkilnProject"));
        // The document moves to the copy, so later saves no longer aim at the foreign file.
        QCOMPARE(replaced->document().filePath(), copy);
        QCOMPARE(readProjectFile(copy).settings->value(kPadding), QVariant(qint64(3)));
    }

    void aSaveThatCannotBeWrittenLeavesTheFileAndTheEditedState()
    {
        const QString path = projectCopy(QStringLiteral("kept.LetterkilnProject"));
        const QByteArray before = bytesOf(path);
        MainWindow* window = test::openProjectWindow(path);
        window->document().setAutosaveDelay(60000);
        window->document().model().setValue(kPadding, qint64(4));

        // The name leads into a folder that does not exist: the tests may run as root, whom folder
        // permissions do not stop, so an unwritable folder is made this way.
        const QString impossible = m_dir.filePath(QStringLiteral("elsewhere.LetterkilnProject"));
        // Removes a link left under this name, as creating one fails when the name is taken.
        QFile::remove(impossible);
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("gone/folder/elsewhere.LetterkilnProject")), impossible));
        QVERIFY(test::chooseMenuItem(window, window->actions().saveAs));
        QVERIFY(test::answerFileSheet(window, impossible));
        QVERIFY(!test::takeAlert(window).isEmpty());
        QVERIFY(window->document().isEdited());
        // The document takes on a new path only once the write has succeeded; until then it stays
        // with its old file and its unsaved edit.
        QCOMPARE(window->document().filePath(), path);
        QCOMPARE(bytesOf(path), before);
    }

    void aFailedWriteIsToldInTheSystemsWords()
    {
        // A file-size limit stops the write part-way, as a disk that fills up does; it holds for
        // every user, root included. The limit lets the earlier version be kept, not the new bytes.
        const QString path = projectCopy(QStringLiteral("limited.LetterkilnProject"));
        const QByteArray before = bytesOf(path);
        MainWindow* window = test::openProjectWindow(path);
        MyDocument& document = window->document();
        document.setAutosaveDelay(10);
        // The limit applies to the whole process, so the old one is kept for restoring.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // Only the soft limit is lowered. An ordinary user may raise it again up to the hard
        // limit, but could not raise a lowered hard limit.
        rlimit lowered = saved;
        // The limit counts per file. If the project had 2000 bytes, it would be 2100: enough for a
        // version copy of the old contents, too little for settings with 4000 more characters.
        lowered.rlim_cur = rlim_t(before.size() + 100);
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG instead,
        // so this comes before the limit is lowered.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &lowered) == 0);
        document.model().setValue(QStringLiteral("previewText"), QString(4000, QLatin1Char('w')));
        // Two ways of failing are collected: autosave reports through an alert, which needs the
        // event loop to run, while save() returns its error directly.
        const QString autosaveAlert = test::takeAlert(window);
        const std::optional<QString> saveError = document.save();
        // Limit and handler are restored before the results are checked, since a failing check
        // returns at once and would leave the process restricted.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
        QVERIFY2(autosaveAlert.contains(reason), qPrintable(autosaveAlert));
        QVERIFY(saveError);
        QVERIFY2(saveError->contains(reason), qPrintable(*saveError));
        QCOMPARE(bytesOf(path), before);
        QVERIFY(document.isEdited());
    }

    void autosaveReplacesTheFileWholeAndKeepsThePreviousOneAsAVersion()
    {
        const QString path = projectCopy(QStringLiteral("autosaved.LetterkilnProject"));
        const QByteArray first = bytesOf(path);
        MainWindow* window = test::openProjectWindow(path);
        MyDocument& document = window->document();
        document.setAutosaveDelay(50);
        // Taken before the edit, for comparison with the inode after the first autosave.
        const ino_t inodeBefore = inodeOf(path);

        document.model().setValue(kPadding, qint64(6));
        // The edit alone schedules the save; no event has been processed yet.
        QVERIFY(document.autosavePending());
        QTRY_VERIFY(!document.isEdited());
        // Written beside and renamed over: a reader sees the old file or the new one, never half.
        QVERIFY(inodeOf(path) != inodeBefore);
        QCOMPARE(readProjectFile(path).settings->value(kPadding), QVariant(qint64(6)));
        // The listing also shows that no temporary file stays behind next to the project.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("autosaved*")}, QDir::Files),
                 QStringList{QStringLiteral("autosaved.LetterkilnProject")});

        document.model().setValue(kPadding, qint64(8));
        QTRY_VERIFY(!document.isEdited());
        // Newest first. Each save keeps the contents it replaces: the first stored the original,
        // the second the file with padding 6, while the current 8 is in the project itself.
        const QList<ProjectVersion> versions = ProjectVersions(path).versions();
        QCOMPARE(versions.size(), 2);
        QCOMPARE(bytesOf(versions[1].path), first);
        QCOMPARE(readProjectFile(versions[0].path).settings->value(kPadding), QVariant(qint64(6)));
    }

    void versionsAreBounded()
    {
        const QString path = m_dir.filePath(QStringLiteral("bounded.LetterkilnProject"));
        // The project file need not exist, as the versions are handed over as bytes.
        ProjectVersions versions(path);
        // The count below is exact, so it has to start from an empty folder.
        QDir(versions.folder()).removeRecursively();
        for (int i = 0; i < ProjectVersions::kMaxVersions + 5; ++i)
            QVERIFY(!versions.keep(QByteArray::number(i)));
        QVERIFY(!versions.keep(QByteArray::number(ProjectVersions::kMaxVersions + 4))); // the same again
        const QList<ProjectVersion> kept = versions.versions();
        // With a maximum of 20, say, 0 to 24 are stored and 5 to 24 remain. The repeated 24 adds
        // nothing; had it counted as a new version, 5 would have been dropped and the oldest would
        // be 6.
        QCOMPARE(kept.size(), ProjectVersions::kMaxVersions);
        QCOMPARE(bytesOf(kept.first().path), QByteArray::number(ProjectVersions::kMaxVersions + 4));
        QCOMPARE(bytesOf(kept.last().path), QByteArray::number(5));
    }
};

LK_REGISTER_QT_TEST(DocumentLifecycleTest);

#include "DocumentLifecycleTest.moc"
