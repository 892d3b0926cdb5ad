// A project file another program writes while the window has it open is never overwritten by
// the window's next save: the window asks whether to keep its edits in a copy or to reload.
#include "workspace/WorkspaceTestSupport.h"
#include "workspace/window/WindowDriving.h"

#include "project/ProjectFile.h"

#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using namespace lk;

namespace {

const QString kPadding = QStringLiteral("glyphPadding");

QByteArray projectWithPadding(qint64 padding)
{
    SettingsDictionary settings =
        *readProjectFile(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject"))).settings;
    settings.setIntValue(padding, kPadding);
    return projectData(settings);
}

// The second writer: another process puts these bytes in the file, and with keepTime gives the
// file back its modification time, so that only its bytes tell.
bool writeFromAnotherProcess(const QString& path, const QByteArray& bytes, bool keepTime)
{
    const QString incoming = path + QStringLiteral(".incoming");
    QFile file(incoming);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    // With keepTime, touch -r gives the incoming file the target's time first, and the target gets it back after.
    const QString script = keepTime ? QStringLiteral("touch -r \"$2\" \"$1\" && cat \"$1\" > \"$2\" && touch -r \"$1\" \"$2\"")
                                    : QStringLiteral("cat \"$1\" > \"$2\"");
    const int status = QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script,
                                                                    QStringLiteral("writer"), incoming, path});
    QFile::remove(incoming);
    return status == 0;
}

QMessageBox* questionOn(MainWindow* window)
{
    QMessageBox* question = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        question = window->findChild<QMessageBox*>(QStringLiteral("fileChangedOnDiskQuestion"));
        return question && question->isVisible();
    }, 3000);
    return shown ? question : nullptr;
}

bool answer(MainWindow* window, const QString& buttonText)
{
    QMessageBox* question = questionOn(window);
    if (!question)
        return false;
    for (QAbstractButton* button : question->buttons()) {
        if (button->text() == buttonText) {
            QTest::mouseClick(button, Qt::LeftButton);
            return QTest::qWaitFor([window] { return !window->findChild<QMessageBox*>(); }, 2000);
        }
    }
    return false;
}

} // namespace

class FileChangedOnDiskTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A window on a project of padding 1, whose file another process then rewrites.
    MainWindow* openThenChangeOnDisk(const QString& name, const QByteArray& theirs, bool keepTime)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(projectWithPadding(1)) < 0)
            return nullptr;
        file.close();
        MainWindow* window = test::openProjectWindow(path);
        window->document().setAutosaveDelay(10);
        if (!writeFromAnotherProcess(path, theirs, keepTime))
            return nullptr;
        // The window's own edit, then its autosave.
        window->document().model().setValue(kPadding, qint64(4));
        return window;
    }

private Q_SLOTS:
    void cleanup() { test::closeAllWindowsUnsaved(); }

    void theChangedFileIsNeverOverwritten_data()
    {
        QTest::addColumn<QByteArray>("theirs");
        QTest::addColumn<bool>("keepTime");
        QTest::newRow("another project") << projectWithPadding(90) << false;
        // One digit other, same size, same modification time: only the bytes tell.
        QTest::newRow("same size and time") << projectWithPadding(9) << true;
        QTest::newRow("no project at all") << QByteArray("my notes\n") << false;
    }

    void theChangedFileIsNeverOverwritten()
    {
        QFETCH(QByteArray, theirs);
        QFETCH(bool, keepTime);
        MainWindow* window = openThenChangeOnDisk(QStringLiteral("changed.LetterkilnProject"), theirs, keepTime);
        QVERIFY(window);
        QMessageBox* question = questionOn(window);
        QVERIFY(question);
        QVERIFY(question->text().contains(window->document().filePath()));
        QCOMPARE(test::fileBytes(window->document().filePath()), theirs);

        // Put off, the question stays unanswered and no later save writes the file either.
        QVERIFY(answer(window, QStringLiteral("Decide Later")));
        window->document().model().setValue(kPadding, qint64(5));
        QTest::qWait(100);
        QVERIFY(!window->findChild<QMessageBox*>());
        QCOMPARE(test::fileBytes(window->document().filePath()), theirs);
        QVERIFY(window->document().isEdited());
        QVERIFY(window->document().save().has_value());
        QCOMPARE(test::fileBytes(window->document().filePath()), theirs);
    }

    void keepingTheEditsPutsThemInACopyBeside()
    {
        const QByteArray theirs = projectWithPadding(90);
        MainWindow* window = openThenChangeOnDisk(QStringLiteral("kept.LetterkilnProject"), theirs, false);
        QVERIFY(window);
        const QString original = window->document().filePath();
        QVERIFY(answer(window, QStringLiteral("Keep My Edits in a Copy")));
        const QString copy = m_dir.filePath(QStringLiteral("kept (my edits).LetterkilnProject"));
        QCOMPARE(window->document().filePath(), copy);
        QCOMPARE(readProjectFile(copy).settings->value(kPadding), QVariant(qint64(4)));
        QCOMPARE(test::fileBytes(original), theirs);
        QVERIFY(!window->document().isEdited());
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("kept (my edits)")));

        // Later edits go to the copy, still by autosave.
        window->document().model().setValue(kPadding, qint64(6));
        QTRY_COMPARE(readProjectFile(copy).settings->value(kPadding), QVariant(qint64(6)));
        QCOMPARE(test::fileBytes(original), theirs);
    }

    void reloadingTakesTheirFileAndUndoGivesTheEditsBack()
    {
        const QByteArray theirs = projectWithPadding(90);
        MainWindow* window = openThenChangeOnDisk(QStringLiteral("reloaded.LetterkilnProject"), theirs, false);
        QVERIFY(window);
        MyDocument& document = window->document();
        QVERIFY(answer(window, QStringLiteral("Reload From Disk")));
        QCOMPARE(document.model().valueForKey(kPadding), QVariant(qint64(90)));
        QVERIFY(!document.isEdited());
        QCOMPARE(test::fileBytes(document.filePath()), theirs);

        // Their file is now the one read: the window's next save goes over it as usual.
        QVERIFY(test::chooseMenuItem(window, window->actions().undo));
        QCOMPARE(document.model().valueForKey(kPadding), QVariant(qint64(4)));
        QTRY_VERIFY(!document.isEdited());
        QCOMPARE(readProjectFile(document.filePath()).settings->value(kPadding), QVariant(qint64(4)));
        QVERIFY(!window->findChild<QMessageBox*>());
    }
};

LK_REGISTER_QT_TEST(FileChangedOnDiskTest);

#include "FileChangedOnDiskTest.moc"
