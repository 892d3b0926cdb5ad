// A project window opened on a fixture project and driven through its menus and keys.
#include "workspace/WorkspaceTestSupport.h"

#include "platform/Color.h"
#include "workspace/window/MainWindow.h"
#include "workspace/MyDocument.h"
#include "workspace/controls/MagnifyingScrollView.h"
#include "workspace/ProjectVersions.h"
#include "workspace/window/QMDocumentController.h"
#include "workspace/controls/SegmentControl.h"
#include "workspace/window/VersionBrowser.h"
#include "workspace/window/WindowDriving.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <QToolBar>
#include <QToolButton>

#include <QAction>
#include <QPushButton>
#include <QScrollArea>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace lk;

// Opens project windows, works them through menu actions, shortcuts and clicks, and checks both
// the widgets and the document behind them. A model change is followed from setValue to the undo
// stack, the dispatcher, the Undo menu text and the window's modified mark. Tests that open the
// fixture itself go through openFixture, which holds autosave back, and cleanup closes windows
// unsaved, so the fixture file stays as it was. The version test has to save, so it works on a
// temporary copy.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Returns null when the document cannot be opened. A window that does not become active only
    // gives a warning and is returned anyway; the tests that send shortcuts depend on it being
    // active, those that only click much less so.
    MainWindow* openFixture()
    {
        MainWindow* window = QMDocumentController::shared().openDocument(
            test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")));
        if (window) {
            // Autosave is held before the caller can change anything, as an edit would otherwise
            // be written into the fixture.
            test::holdAutosave(window->document());
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window))
                qWarning("the window did not become active");
        }
        return window;
    }

private Q_SLOTS:
    // Close without saving: nothing here may touch the fixture.
    void cleanup() { test::closeAllWindowsUnsaved(); }

    void openingLeavesNoUndoStepsAndUndoRestoresAColourThroughTheDispatcher()
    {
        MainWindow* window = openFixture();
        QVERIFY(window);
        MyDocument& document = window->document();
        QVERIFY(document.documentLoaded());
        QVERIFY(!document.isEdited());
        QVERIFY(!window->isWindowModified());
        // A step left over from loading would let the user undo something in a project nobody has
        // touched yet.
        QVERIFY(!window->actions().undo->isEnabled());
        QCOMPARE(document.undoStack().count(), 0);

        // The spy starts after the project has loaded, so it counts only the two changes made
        // below: the new colour and its undo.
        QSignalSpy dispatched(&document.dispatcher(), &SettingsDispatcher::changeDispatched);
        const QVariant white = document.model().valueForKey(QStringLiteral("fillColor"));
        const QVariant red = QVariant::fromValue(Color{1, 0, 0, 1});
        document.model().setValue(QStringLiteral("fillColor"), red);

        // The step is named after the changed key, fillColor becoming "Fill Color"; the ampersand
        // marks the menu's access key.
        QCOMPARE(window->actions().undo->text(), QStringLiteral("&Undo Fill Color"));
        QVERIFY(window->actions().undo->isEnabled());
        QVERIFY(window->isWindowModified());

        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(document.model().valueForKey(QStringLiteral("fillColor")), white);
        QVERIFY(!document.isEdited());

        // Each change reached the dispatcher once, with its old and new value.
        QCOMPARE(dispatched.count(), 2);
        // Each record holds the key, the old value and the new one. The undo sends the same record
        // with the two values swapped.
        QCOMPARE(dispatched[0], (QVariantList{QStringLiteral("fillColor"), white, red}));
        QCOMPARE(dispatched[1], (QVariantList{QStringLiteral("fillColor"), red, white}));
    }

    void aVersionShownInViewingModeHasEveryDocumentCommandOffAndCanBeRestored()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("versions.LetterkilnProject"));
        QVERIFY(QFile::copy(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")), path));
        // QFile::copy carries the permissions over, so a read-only fixture would give a copy that
        // the save below could not write.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        MainWindow* window = test::openProjectWindow(path);
        MyDocument& document = window->document();
        // The long delay keeps autosave out of the way, so the Ctrl+S below is the one save and
        // exactly one version can be expected.
        document.setAutosaveDelay(60000);
        document.model().setValue(QStringLiteral("glyphPadding"), qint64(11));
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        // Saving keeps the earlier content as a version: the project file now has padding 11, the
        // version still has 1.
        const QList<ProjectVersion> versions = ProjectVersions(path).versions();
        QCOMPARE(versions.size(), 1);

        MainWindow* shown = openVersion(*window, versions[0]);
        QVERIFY(shown);
        QVERIFY(shown->document().isViewingMode());
        for (QAction* command : shown->actions().documentCommands())
            QVERIFY2(!command->isEnabled(), qPrintable(command->text()));
        // chooseMenuItem reports false for an item that cannot be chosen, so this tries Save the
        // way a user would, besides the enabled flags checked above.
        QVERIFY(!test::chooseMenuItem(shown, shown->actions().save));
        QVERIFY(!shown->findChild<QToolBar*>()->isVisible());
        QVERIFY(!shown->leftPanelVisible());
        QVERIFY(!shown->rightPanelVisible());
        QCOMPARE(shown->document().model().valueForKey(QStringLiteral("glyphPadding")), QVariant(qint64(1)));

        // Restore: the version's settings become the project's, as one step that undo takes back.
        QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("restoreButton")), Qt::LeftButton);
        // Restoring also closes the version's window, but not necessarily within the click, so the
        // test waits until one window is left. The shown pointer must not be used from here on.
        QTRY_COMPARE(QMDocumentController::shared().windows().size(), 1);
        QCOMPARE(document.model().valueForKey(QStringLiteral("glyphPadding")), QVariant(qint64(1)));
        QCOMPARE(window->actions().undo->text(), QStringLiteral("&Undo Restore Version"));
        // Padding went from 11 to the version's 1 on restoring, and a single undo takes it back to
        // 11.
        document.undoStack().undo();
        QCOMPARE(document.model().valueForKey(QStringLiteral("glyphPadding")), QVariant(qint64(11)));
    }

    void theViewSwitchAndTheSidePanels()
    {
        MainWindow* window = openFixture();
        // The start is narrower than 900 on purpose, so that switching to the preview has to widen
        // the window.
        window->resize(800, 600);
        SegmentControl* views = window->viewSegmentControl();
        SegmentControl* panels = window->panelSegmentControl();

        // The preview needs at least 900 points (the panels' own minimum may ask for more).
        QTest::mouseClick(views->button(MainWindow::PreviewView), Qt::LeftButton);
        QCOMPARE(window->texturePreviewSelectedSegment(), int(MainWindow::PreviewView));
        // With a minimum hint of 760 the window becomes 900 wide; with a hint of 980 it becomes
        // 980.
        QCOMPARE(window->width(), std::max(900, window->minimumSizeHint().width()));
        QCOMPARE(window->scrollView(), window->previewScrollView());
        // A window that is already wide enough keeps its width: 1200 stays 1200. The way leads
        // through the atlas because the preview is already selected and has to be entered anew.
        window->resize(1200, 600);
        QTest::mouseClick(views->button(MainWindow::AtlasView), Qt::LeftButton);
        QTest::mouseClick(views->button(MainWindow::PreviewView), Qt::LeftButton);
        QCOMPARE(window->width(), 1200);

        // The characters take the whole width: the tool panel closes and stays closed there.
        QTest::mouseClick(views->button(MainWindow::CharacterSelectionView), Qt::LeftButton);
        QVERIFY(!window->rightPanelVisible());
        // Button 1 stands for the right panel. In the character view the click must neither open
        // the panel nor leave the button selected.
        QTest::mouseClick(panels->button(1), Qt::LeftButton);
        QVERIFY(!window->rightPanelVisible());
        QVERIFY(!panels->isSelected(1));
        QCOMPARE(window->scrollView(), window->previewScrollView());
        // Back at the atlas, the tool panel returns.
        QTest::mouseClick(views->button(MainWindow::AtlasView), Qt::LeftButton);
        QVERIFY(window->rightPanelVisible());
        QVERIFY(views->isSelected(MainWindow::AtlasView) && !views->isSelected(MainWindow::CharacterSelectionView));
        // Clicking the selected view again keeps it selected.
        QTest::mouseClick(views->button(MainWindow::AtlasView), Qt::LeftButton);
        QVERIFY(views->isSelected(MainWindow::AtlasView));

        // The panel buttons toggle, unlike the view buttons: the first click hides the left panel,
        // the second brings it back.
        QTest::mouseClick(panels->button(0), Qt::LeftButton);
        QVERIFY(!window->leftPanelVisible());
        QTest::mouseClick(panels->button(0), Qt::LeftButton);
        QVERIFY(window->leftPanelVisible());

        SegmentControl* tools = window->toolPanelSegmentControl();
        QTest::mouseClick(tools->button(MainWindow::AtlasPanel), Qt::LeftButton);
        QCOMPARE(window->toolPanelShown(), int(MainWindow::AtlasPanel));
        QVERIFY(!tools->isSelected(MainWindow::StylePanel));
    }

    // Each tool panel scrolls over its own height: the style panel scrolled to its end leaves the
    // glyph panel at its top, and each keeps its place when shown again.
    void eachToolPanelScrollsOnItsOwn()
    {
        MainWindow* window = openFixture();
        window->resize(1060, 600);
        auto* style = window->findChild<QScrollArea*>(QStringLiteral("stylePanelScroll"));
        auto* glyph = window->findChild<QScrollArea*>(QStringLiteral("glyphPanelScroll"));
        QVERIFY(style && glyph);
        QScrollBar* bar = style->verticalScrollBar();
        // If the style panel fitted the window there would be nothing to scroll, and the checks
        // below would prove nothing. The clicks land one bar width and two pixels above the bar's
        // end: y is 482 on a bar 16 wide and 500 high, which leaves room for an arrow button
        // below.
        QVERIFY(bar->maximum() > 0);
        // Pages down with clicks below the handle until the end.
        for (int page = 0; page < 40 && bar->value() < bar->maximum(); ++page)
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - bar->width() - 2));
        // The loop gives up after 40 clicks, so a bar that does not move fails here instead of
        // hanging the test.
        QCOMPARE(bar->value(), bar->maximum());

        QTest::mouseClick(window->toolPanelSegmentControl()->button(MainWindow::GlyphPanel), Qt::LeftButton);
        QVERIFY(glyph->isVisible());
        // The style panel is at its end now, so a scroll position shared by both panels would show
        // up here as a value above 0.
        QCOMPARE(glyph->verticalScrollBar()->value(), 0);
        QWidget* firstRow = glyph->widget()->findChild<QWidget*>(QStringLiteral("infoCharacter"));
        QVERIFY(firstRow);
        // Position 0 alone does not prove that the rows start at the top, so the first row's
        // corner must also lie within the visible part.
        QVERIFY(glyph->viewport()->rect().contains(firstRow->mapTo(glyph->viewport(), QPoint(0, 0))));

        QTest::mouseClick(window->toolPanelSegmentControl()->button(MainWindow::StylePanel), Qt::LeftButton);
        QCOMPARE(bar->value(), bar->maximum());
    }

    void zoomCommandsAndTheZoomMenu()
    {
        MainWindow* window = openFixture();
        QSignalSpy dispatched(&window->document().dispatcher(), &SettingsDispatcher::changeDispatched);
        MagnifyingScrollView* atlas = window->textureScrollView();
        QCOMPARE(atlas->magnification(), 1.0);

        QVERIFY(test::chooseMenuItem(window, window->actions().zoomIn));
        QCOMPARE(atlas->magnification(), 3.0);
        QCOMPARE(window->zoomPopupButton()->text(), QStringLiteral("300%"));
        // Zooming passes through the dispatcher like a settings change, with its own key and the
        // old and new magnification.
        QCOMPARE(dispatched.last(), (QVariantList{QStringLiteral("scrollView.magnification"), 1.0, 3.0}));
        // Back to 1.0, so that the next step starts from a known value.
        QVERIFY(test::chooseMenuItem(window, window->actions().zoomActualSize));
        // Out from 1.0 asks for -1.0; the view keeps its lower limit.
        QVERIFY(test::chooseMenuItem(window, window->actions().zoomOut));
        // One step is 2.0, as the way from 1.0 to 3.0 showed, so zooming out from 1.0 lands below
        // zero and has to be limited.
        QCOMPARE(atlas->magnification(), MagnifyingScrollView::kMinimumMagnification);

        // Ctrl+= zooms in as Ctrl++ does.
        QVERIFY(test::chooseMenuItem(window, window->actions().zoomActualSize));
        QTest::keyClick(window, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(atlas->magnification(), 3.0);

        // Select All with the atlas in focus has nothing to select, and asks nothing of it.
        atlas->setFocus();
        // From here to the end of this test a matching warning counts as a failure. Qt prints "No
        // such method" when a slot is invoked by name on an object that lacks it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("No such method")));
        QVERIFY(test::chooseMenuItem(window, window->actions().selectAll));

        // The argument is not a magnification: 7 gives 2.0, and 10 leaves the view as it is.
        window->ZoomTo(7);
        QCOMPARE(atlas->magnification(), 2.0);
        QCOMPARE(window->zoomPopupButton()->text(), QStringLiteral("200%"));
        window->ZoomTo(10);
        QCOMPARE(atlas->magnification(), 2.0);
        window->ZoomTo(12);
        // Only the button's text is compared for 12, not the magnification that results.
        QCOMPARE(window->zoomPopupButton()->text(), QStringLiteral("Fit Page"));
    }
};

LK_REGISTER_QT_TEST(MainWindowTest);

#include "MainWindowTest.moc"
