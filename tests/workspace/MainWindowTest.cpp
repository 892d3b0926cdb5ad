// A project window opened on a fixture project and driven through its menus and keys.
#include "workspace/WorkspaceTestSupport.h"

#include "platform/Color.h"
#include "workspace/MainWindow.h"
#include "workspace/MyDocument.h"
#include "workspace/QMDocumentController.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>

using namespace lk;

// A fixture project is opened in a real window through the shared document controller, and one
// colour change is followed from the model to the undo stack, the window's modified mark and the
// dispatcher, then back again through Ctrl+Z. Windows outlive the test function that opened them,
// so cleanup closes whatever the controller still lists.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // May return null, so callers check the result. Activation is waited for because Qt delivers
    // window shortcuts such as Ctrl+Z only to the active window; a timeout merely warns.
    MainWindow* openFixture()
    {
        MainWindow* window = QMDocumentController::shared().openDocument(
            test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")));
        if (window) {
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window))
                qWarning("the window did not become active");
        }
        return window;
    }

private Q_SLOTS:
    void cleanup()
    {
        // Close without saving: nothing here may touch the fixture.
        for (MainWindow* window : QMDocumentController::shared().windows()) {
            window->document().undoStack().setClean();
            window->close();
        }
        // Runs the event loop once, so that posted events and deferred deletions are handled
        // before the next test.
        QTest::qWait(0);
    }

    void openingLeavesNoUndoStepsAndUndoRestoresAColourThroughTheDispatcher()
    {
        MainWindow* window = openFixture();
        QVERIFY(window);
        MyDocument& document = window->document();
        QVERIFY(document.documentLoaded());
        QVERIFY(!document.isEdited());
        QVERIFY(!window->isWindowModified());
        QVERIFY(!window->actions().undo->isEnabled());
        QCOMPARE(document.undoStack().count(), 0);

        // Created after opening, so the count covers just the edit and its undo.
        QSignalSpy dispatched(&document.dispatcher(), &SettingsDispatcher::changeDispatched);
        // Read before the edit, as the undo is later compared with it.
        const QVariant white = document.model().valueForKey(QStringLiteral("fillColor"));
        const QVariant red = QVariant::fromValue(Color{1, 0, 0, 1});
        document.model().setValue(QStringLiteral("fillColor"), red);

        QCOMPARE(window->actions().undo->text(), QStringLiteral("&Undo fillColor"));
        QVERIFY(window->actions().undo->isEnabled());
        QVERIFY(window->isWindowModified());

        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(document.model().valueForKey(QStringLiteral("fillColor")), white);
        QVERIFY(!document.isEdited());

        // Each change reached the dispatcher once, with its old and new value.
        QCOMPARE(dispatched.count(), 2);
        // Undo is dispatched like an ordinary change, with the old and new values swapped.
        QCOMPARE(dispatched[0], (QVariantList{QStringLiteral("fillColor"), white, red}));
        QCOMPARE(dispatched[1], (QVariantList{QStringLiteral("fillColor"), red, white}));
    }
};

LK_REGISTER_WORKSPACE_TEST(MainWindowTest);

#include "MainWindowTest.moc"
