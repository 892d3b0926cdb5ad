// The font size commands and the font panel: the dialog follows the project font without writing
// it back, and what the user picks in the real dialog's lists and size field is applied, only
// what the pick changed, one undo step per pick.
#include "fonts/widgets/FontsTestSupport.h"

#include "fonts/widgets/FontPanel.h"

#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>

using namespace lk;

// Each test opens its own window on the letters project and sends key and mouse events to that
// window and to the font dialog, as a user would. Results are read from three places that have to
// agree: the currentFont and currentFontSize values in the document model, the font the dialog
// shows, and the position and size of the undo stack. The dialog helpers need a dialog from
// showFontPanel first, because they search its child widgets.
class FontPanelTest : public QObject {
    Q_OBJECT

private:
    // A stored value that is not a Font comes back as a default-constructed one, so a missing key
    // shows up as a failed comparison and not as a crash.
    static Font currentFont(MainWindow* window)
    {
        return window->document().model().valueForKey(QStringLiteral("currentFont")).value<Font>();
    }
    static double currentFontSize(MainWindow* window)
    {
        return window->document().model().valueForKey(QStringLiteral("currentFontSize")).toDouble();
    }
    static void setSizeWithoutStep(MainWindow* window, double size)
    {
        // With registration off the stack does not move, so a test can start from any size and
        // still count its own steps from there.
        window->document().withoutUndoRegistration(
            [&] { window->document().model().setValue(QStringLiteral("currentFontSize"), size); });
    }
    static QFontDialog* showFontPanel(MainWindow* window)
    {
        QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier);
        QFontDialog* dialog = FontPanel::forDocument(window->document()).dialog();
        // Null covers both a missing dialog and a hidden one, so a caller's QVERIFY on the result
        // also proves that the shortcut brought the dialog up.
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }
    // The dialog's list that holds the item, and the item's row.
    static std::pair<QListView*, int> listItem(QFontDialog* dialog, const QString& text)
    {
        for (QListView* list : dialog->findChildren<QListView*>()) {
            // The match is exact, so "DejaVu Sans" cannot land on "DejaVu Sans Mono". Families,
            // styles and sizes are all looked up this way, and the first list holding the text
            // wins.
            const QModelIndexList found =
                list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
            if (!found.isEmpty())
                return {list, found.first().row()};
        }
        return {nullptr, -1};
    }
    static bool clickItem(QFontDialog* dialog, const QString& text)
    {
        auto [list, row] = listItem(dialog, text);
        if (!list)
            return false;
        // A real mouse press runs the dialog's own selection handling. pressCell scrolls the row
        // into view first, since a press on a row outside the viewport would miss it.
        test::pressCell(list, row, 0);
        return true;
    }
    static QLineEdit* sizeField(QFontDialog* dialog)
    {
        for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
            // Read-only fields are passed over and the first editable one is returned, so the
            // result depends on the order of the dialog's child widgets.
            if (!field->isReadOnly())
                return field;
        }
        return nullptr;
    }

private Q_SLOTS:
    // Qt Test calls this after each test function, even a failed one, so no window or undo stack
    // carries over into the next.
    void cleanup() { test::closeAllWindows(); }

    void sizeStepsAreUndoStepsWithinTheirLimits()
    {
        MainWindow* window = test::openLettersWindow();
        QVERIFY(window);
        QUndoStack& stack = window->document().undoStack();
        // Steps are one point between 4 and 1000, and a step that would cross a limit is dropped,
        // not clamped: 999.5 would become 1000.5 and stays 999.5, and 4.5 would become 3.5 and
        // stays 4.5. A size already below the range can still step up into it, as 3 to 4 does.
        const struct {
            double from;
            bool bigger;
            double to;
        } cases[] = {
            {32, true, 33},     {32, false, 31},   {999, true, 1000}, {1000, true, 1000}, {999.5, true, 999.5},
            {5, false, 4},      {4, false, 4},     {4.5, false, 4.5}, {3, true, 4},
        };
        for (const auto& c : cases) {
            const QByteArray name = QByteArray::number(c.from) + (c.bigger ? " bigger" : " smaller");
            setSizeWithoutStep(window, c.from);
            QCOMPARE(currentFont(window).pointSize(), c.from);
            // The index is compared, not the count, because an undone command stays on the stack
            // until the next push replaces it. After the first row the count is 1 and the index 0;
            // the second row's push leaves the count at 1 and moves the index to 1.
            const int steps = stack.index();
            // Ctrl+Shift+. and Ctrl+Shift+, as the window system reports them: the symbol, Control alone.
            if (c.bigger)
                QTest::keyClick(window, Qt::Key_Greater, Qt::ControlModifier);
            else
                QTest::keyClick(window, Qt::Key_Less, Qt::ControlModifier);
            QVERIFY2(currentFontSize(window) == c.to, name);
            // The font follows the size in the same step.
            QVERIFY2(currentFont(window).pointSize() == c.to, name);
            QCOMPARE(currentFont(window).postScriptName(), QStringLiteral("DejaVuSans"));
            if (c.to == c.from) {
                // A step stopped at a limit must not leave an undo entry that changes nothing.
                QVERIFY2(stack.index() == steps, name);
                continue;
            }
            QVERIFY2(stack.index() == steps + 1, name);
            QCOMPARE(stack.undoText(), QStringLiteral("Font Size"));
            stack.undo();
            // One undo has to restore both values, which shows that size and font were stored as a
            // single command.
            QVERIFY2(currentFontSize(window) == c.from && currentFont(window).pointSize() == c.from, name);
        }
        QCOMPARE(window->actions().biggerFont->shortcut(), QKeySequence(QStringLiteral("Ctrl+>")));
    }

    void thePanelFollowsTheProjectFontWithoutWritingItBack()
    {
        MainWindow* window = test::openLettersWindow();
        QVERIFY(window);
        QFontDialog* dialog = showFontPanel(window);
        QVERIFY(dialog);
        // Qt's own dialog is built from widgets, which the helpers find with findChildren; a
        // native dialog would offer none.
        QVERIFY(dialog->testOption(QFontDialog::DontUseNativeDialog));
        // A modal dialog would block input to the project window, and the size shortcut below is
        // sent to that window while the dialog is open.
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->currentFont().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(dialog->currentFont().styleName(), QStringLiteral("Book"));
        QCOMPARE(dialog->currentFont().pointSize(), 32);
        QUndoStack& stack = window->document().undoStack();
        QCOMPARE(stack.count(), 0);

        // A change made elsewhere, its undo, and a size step: the dialog shows each, and stores nothing.
        window->document().model().setValue(
            QStringLiteral("currentFont"),
            QVariant::fromValue(FontService::fontWithPostScriptName(QStringLiteral("DejaVuSerif-Bold"), 20)));
        QCOMPARE(dialog->currentFont().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(dialog->currentFont().styleName(), QStringLiteral("Bold"));
        QCOMPARE(dialog->currentFont().pointSize(), 20);
        QCOMPARE(sizeField(dialog)->text(), QStringLiteral("20"));
        // The one step is the model write above. Had the dialog stored the font it was just given,
        // there would be a second.
        QCOMPARE(stack.count(), 1);
        QTest::keyClick(window, Qt::Key_Greater, Qt::ControlModifier);
        QCOMPARE(dialog->currentFont().pointSize(), 21);
        QCOMPARE(stack.count(), 2);
        stack.undo();
        stack.undo();
        QCOMPARE(dialog->currentFont().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(dialog->currentFont().pointSize(), 32);
        QCOMPARE(currentFont(window).postScriptName(), QStringLiteral("DejaVuSans"));
        // Both undone commands are still there to redo. A write from the dialog during the undo
        // would have pushed a new command and discarded them.
        QCOMPARE(stack.count(), 2);
        QCOMPARE(stack.index(), 0);

        // Showing it again shows the project font, one dialog per document.
        QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(window->findChildren<QFontDialog*>().size(), 1);
    }

    void picksInTheDialogApplyOnlyWhatChanged()
    {
        MainWindow* window = test::openLettersWindow();
        QVERIFY(window);
        // A size the dialog cannot show: choosing a face must keep it.
        setSizeWithoutStep(window, 32.5);
        QFontDialog* dialog = showFontPanel(window);
        QVERIFY(dialog);
        QUndoStack& stack = window->document().undoStack();

        QVERIFY(clickItem(dialog, QStringLiteral("DejaVu Sans Mono")));
        QCOMPARE(currentFont(window).postScriptName(), QStringLiteral("DejaVuSansMono"));
        // The fraction survives only if the pick changes the face alone and the size is taken from
        // the project font, not from the dialog.
        QCOMPARE(currentFont(window).pointSize(), 32.5);
        QCOMPARE(stack.count(), 1);
        QCOMPARE(stack.undoText(), QStringLiteral("Change Font"));
        // The font list follows the pick.
        QCOMPARE(DocumentFonts::of(window->document()).selectedFont()->family, QStringLiteral("DejaVu Sans Mono"));

        QVERIFY(clickItem(dialog, QStringLiteral("Bold Oblique")));
        QCOMPARE(currentFont(window).postScriptName(), QStringLiteral("DejaVuSansMono-BoldOblique"));
        QCOMPARE(currentFont(window).pointSize(), 32.5);
        QCOMPARE(stack.count(), 2);

        // A face listed under a second family name: fontconfig names it "Book" there.
        QVERIFY(clickItem(dialog, QStringLiteral("DejaVu Sans Condensed")));
        QVERIFY(clickItem(dialog, QStringLiteral("Book")));
        QCOMPARE(currentFont(window).postScriptName(), QStringLiteral("DejaVuSansCondensed"));
        // The family press and the style press each record a step, taking the count from 2 to 4.
        QCOMPARE(stack.count(), 4);

        QVERIFY(clickItem(dialog, QStringLiteral("48")));
        QCOMPARE(currentFontSize(window), 48.0);
        QCOMPARE(currentFont(window).postScriptName(), QStringLiteral("DejaVuSansCondensed"));
        QCOMPARE(currentFont(window).pointSize(), 48.0);
        QCOMPARE(stack.count(), 5);
        QCOMPARE(stack.undoText(), QStringLiteral("Font Size"));

        // Typing a size is one step however many keys it takes; an empty field stores nothing.
        QLineEdit* field = sizeField(dialog);
        QVERIFY(field);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // The empty field is a passing state while typing, so the last valid size stays in force.
        QCOMPARE(currentFontSize(window), 48.0);
        QTest::keyClicks(field, QStringLiteral("120"));
        // The text passes through 1 and 12 on its way to 120, yet the count below goes only from 5
        // to 6.
        QCOMPARE(currentFontSize(window), 120.0);
        QCOMPARE(currentFont(window).pointSize(), 120.0);
        QCOMPARE(stack.count(), 6);

        // Undo goes back pick by pick, and the dialog shows each font in turn.
        stack.undo();
        // The undo goes straight back to 48, with no stop at a half-typed size.
        QCOMPARE(currentFontSize(window), 48.0);
        QCOMPARE(field->text(), QStringLiteral("48"));
        // These three undos take back the size 48, the Book style and the condensed family, moving
        // the index from 5 to 2. That leaves the Bold Oblique pick, made while the size was still
        // 32.5.
        stack.undo();
        stack.undo();
        stack.undo();
        QCOMPARE(currentFont(window).postScriptName(), QStringLiteral("DejaVuSansMono-BoldOblique"));
        QCOMPARE(dialog->currentFont().styleName(), QStringLiteral("Bold Oblique"));
        QCOMPARE(currentFontSize(window), 32.5);
    }

    void aFaceThatCannotBeMatchedChangesNothing()
    {
        MainWindow* window = test::openLettersWindow();
        QVERIFY(window);
        QFontDialog* dialog = showFontPanel(window);
        QVERIFY(dialog);
        QFont unknown(QStringLiteral("DejaVu Sans"));
        unknown.setStyleName(QStringLiteral("Hairline"));
        unknown.setPointSize(32);
        // Emitting the signal by hand delivers a style name without needing a list row for it.
        Q_EMIT dialog->currentFontChanged(unknown);
        // The alert is looked up as soon as the emit returns, so it has to be shown without
        // waiting for an answer; an alert with its own blocking loop would hang the test here.
        QMessageBox* alert = window->findChild<QMessageBox*>();
        QVERIFY(alert && alert->isVisible());
        QVERIFY(alert->text().contains(QStringLiteral("DejaVu Sans Hairline")));
        QCOMPARE(currentFont(window).postScriptName(), QStringLiteral("DejaVuSans"));
        QCOMPARE(window->document().undoStack().count(), 0);
        // The dialog goes back to the project font.
        QTRY_COMPARE(dialog->currentFont().styleName(), QStringLiteral("Book"));
    }
};

LK_REGISTER_QT_TEST(FontPanelTest);

#include "FontPanelTest.moc"
