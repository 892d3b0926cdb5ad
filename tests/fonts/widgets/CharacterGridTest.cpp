// The character grid driven with real presses and drags: what each gesture includes, the counts
// that follow, and one undo step per gesture.
#include "fonts/widgets/FontsTestSupport.h"

#include "fonts/widgets/CharacterSelectionView.h"
#include "fonts/GlyphTableRoles.h"
#include "fonts/widgets/QMGlyphSelectionTableView.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

using namespace lk;

// Each test opens the letters project, sends mouse or key events to the panel and reads the result
// from the included glyphs, the block's count and the undo stack. In Basic Latin a character's
// cell index is its code less 0x20, at six cells to a row.
class CharacterGridTest : public QObject {
    Q_OBJECT

private:
    using Opened = test::CharacterPanelWindow;

    // The letters project with the character panel in the centre and the given block on show.
    Opened openOnBlock(const QString& blockName)
    {
        // Without a window the result is returned as it came, so callers verify the view before
        // using it. A block name that is not in the table leaves the block on show unchanged.
        Opened opened = test::openLettersOnCharacterPanel();
        if (!opened.window)
            return opened;
        QTableView* blocks = opened.view->blockTable();
        for (int row = 0; row < blocks->model()->rowCount(); ++row) {
            if (blocks->model()->index(row, 0).data().toString() == blockName) {
                test::pressCell(blocks, row, 0);
                break;
            }
        }
        return opened;
    }

    // Needs a selected font with a block on show, which openOnBlock provides.
    static int selectedCountOfShownBlock(DocumentFonts& fonts)
    {
        return fonts.selectedFont()->selectedBlock()->selectedCount;
    }

private Q_SLOTS:
    // The catalogue source is static and outlives a test, so it is reset before and after each
    // one; otherwise the two-block list of the select-all test would carry over.
    void init() { DocumentFonts::setCatalogueSource(nullptr); }
    void cleanup()
    {
        // The windows close first, while the source they were opened with is still set.
        test::closeAllWindows();
        DocumentFonts::setCatalogueSource(nullptr);
    }

    void aPressTogglesTheCharacterAsOneNamedStep()
    {
        Opened o = openOnBlock(QStringLiteral("Basic Latin"));
        QVERIFY(o.view);
        MyDocument& document = o.window->document();
        QCOMPARE(o.fonts->selectedFont()->family, QStringLiteral("DejaVu Sans"));
        QCOMPARE(test::characters(o.fonts->includedGlyphsArray()), QStringLiteral("ab"));
        QVERIFY(!document.isEdited());
        const int before = selectedCountOfShownBlock(*o.fonts);
        // The project's two letters, a and b, both lie in Basic Latin.
        QCOMPARE(before, 2);

        // Basic Latin in DejaVu Sans starts at the space: "A" is the 34th cell.
        QMGlyphSelectionTableView* grid = o.view->glyphTable();
        // A is 0x41, so its index is 0x41 - 0x20 = 33, and 33 = 5 * 6 + 3 gives row 5, column 3.
        const QModelIndex a = grid->model()->index(5, 3);
        // Checked before pressing, so a shifted layout fails here and not in the results further
        // down.
        QCOMPARE(a.data().toString(), QStringLiteral("A"));
        test::pressCell(grid, 5, 3);
        // The new letter comes first although it was added last: the array is kept in character
        // order. That is also why front() in the next check is the record just made.
        QCOMPARE(test::characters(o.fonts->includedGlyphsArray()), QStringLiteral("Aab"));
        QCOMPARE(o.fonts->includedGlyphsArray().front().font.family, QStringLiteral("DejaVu Sans"));
        QCOMPARE(selectedCountOfShownBlock(*o.fonts), 3);
        QVERIFY(a.data(GlyphSelectedRole).toBool());
        QVERIFY(document.isEdited());
        QCOMPARE(document.undoStack().undoText(), QStringLiteral("Add Included Glyph"));
        QCOMPARE(document.undoStack().count(), 1);

        // The second press on the same cell is a step of its own, not a cancelling of the first,
        // so two steps now lie on the stack.
        test::pressCell(grid, 5, 3);
        QCOMPARE(test::characters(o.fonts->includedGlyphsArray()), QStringLiteral("ab"));
        QCOMPARE(selectedCountOfShownBlock(*o.fonts), 2);
        QVERIFY(!a.data(GlyphSelectedRole).toBool());
        QCOMPARE(document.undoStack().undoText(), QStringLiteral("Remove Included Glyph"));

        // Undo brings each step back, marks and counts included.
        QTest::keyClick(o.window, Qt::Key_Z, Qt::ControlModifier);
        // The first undo takes back the removal, so A returns; the second takes back the addition.
        QCOMPARE(test::characters(o.fonts->includedGlyphsArray()), QStringLiteral("Aab"));
        QVERIFY(a.data(GlyphSelectedRole).toBool());
        QTest::keyClick(o.window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(test::characters(o.fonts->includedGlyphsArray()), QStringLiteral("ab"));
        QCOMPARE(selectedCountOfShownBlock(*o.fonts), 2);
        // With both steps undone the document is back at its saved state, so it no longer counts
        // as edited.
        QVERIFY(!document.isEdited());

        // Presses on the empty places of the last row change nothing.
        const int lastRow = grid->model()->rowCount() - 1;
        // Walks left from the last column to a place without data. The 95 printable characters
        // fill 15 rows and leave five cells, so column 5 of the last row is blank.
        int column = QMUnicodeGlyphBlock::kColumns - 1;
        while (column >= 0 && grid->model()->index(lastRow, column).data().isValid())
            --column;
        // A result of -1 would mean a full last row, with no empty place to press.
        QVERIFY(column >= 0);
        test::pressCell(grid, lastRow, column);
        // Both undone steps must still be there to redo. A new step pushed by this press would
        // have dropped them, leaving a count of 1 and an index of 1.
        QCOMPARE(document.undoStack().count(), 2);
        QCOMPARE(document.undoStack().index(), 0);
    }

    void theGlyphsAreMadeWhenTheUserLeavesThePanel()
    {
        Opened o = openOnBlock(QStringLiteral("Basic Latin"));
        QVERIFY(o.view);
        MyDocument& document = o.window->document();
        // Waits for the glyph the project already had, so the work of opening is under way before
        // the press and is not mistaken for its effect.
        QTRY_VERIFY(test::glyphRecord(document, u'a'));
        test::pressCell(o.view->glyphTable(), 5, 3);
        // Lets the event loop run for a while, so a glyph made too early would have a chance to
        // appear before the check that it is absent.
        QTest::qWait(50);
        QVERIFY(!test::glyphRecord(document, u'A'));
        o.window->showCentreView(MainWindow::AtlasView);
        // The record is tested before its image is read, since it does not exist until the glyph
        // is made.
        QTRY_VERIFY(test::glyphRecord(document, u'A') && !test::glyphRecord(document, u'A')->render.image.isNull());
    }

    void aDragTogglesEachCellOnceAsItEntersAndIsOneStep()
    {
        Opened o = openOnBlock(QStringLiteral("Basic Latin"));
        QVERIFY(o.view);
        QMGlyphSelectionTableView* grid = o.view->glyphTable();
        QWidget* viewport = grid->viewport();
        // Row 6 holds "DEFGHI". Across five cells of it, then back to the fourth.
        QCOMPARE(grid->model()->index(6, 0).data().toString(), QStringLiteral("D"));
        // The press itself toggles D, so the first moves inside column 0 must not toggle it again.
        QTest::mousePress(viewport, Qt::LeftButton, {}, test::cellCentre(grid, 6, 0));
        for (int column = 0; column < 5; ++column) {
            const QPoint centre = test::cellCentre(grid, 6, column);
            // Several moves inside one cell toggle it once.
            QTest::mouseMove(viewport, centre - QPoint(3, 0));
            QTest::mouseMove(viewport, centre + QPoint(3, 0));
        }
        // The pointer comes from H in column 4, so this enters G in column 3 a second time and
        // takes it out again.
        QTest::mouseMove(viewport, test::cellCentre(grid, 6, 3));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, test::cellCentre(grid, 6, 3));
        // D, E, F, H included; G entered twice, so it ends where it started.
        QCOMPARE(test::characters(o.fonts->includedGlyphsArray()), QStringLiteral("DEFHab"));
        // Five cells and six toggles make one step, so the single undo below restores the original
        // pair.
        QCOMPARE(o.window->document().undoStack().count(), 1);
        QTest::keyClick(o.window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(test::characters(o.fonts->includedGlyphsArray()), QStringLiteral("ab"));
    }

    void selectAllStopsAtOneThousandWithTheAlert()
    {
        // One block of 0020 to 2FFF: DejaVu Sans has far more than 1000 characters there.
        auto blocks = std::make_shared<const std::vector<QMUnicodeBlock>>(std::vector<QMUnicodeBlock>{
            {QStringLiteral("Small"), 0x41, 0x5A}, {QStringLiteral("Everything"), 0x20, 0x2FFF}});
        // Set before the window opens, because openOnBlock looks for "Everything" in the block
        // table by name.
        DocumentFonts::setCatalogueSource(nullptr, blocks);
        Opened o = openOnBlock(QStringLiteral("Everything"));
        QVERIFY(o.view);
        // Well above the limit of 1000, so the selection really is cut short.
        QVERIFY(o.fonts->selectedFont()->selectedBlock()->cells.size() > 2000);

        QTest::mouseClick(o.view->selectAllButton(), Qt::LeftButton);
        // Read straight after the click: the alert must open without a blocking event loop, or the
        // click would not return until it closed.
        auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(alert);
        QCOMPARE(alert->text(), QStringLiteral("Large Selection"));
        QCOMPARE(alert->informativeText(), QStringLiteral("Only 1000 glyphs can be selected at one time."));
        QCOMPARE(alert->buttons().size(), 1);
        // Some platform styles put a mnemonic ampersand into the button's text, so it is removed
        // before comparing.
        QCOMPARE(alert->buttons().front()->text().remove(QLatin1Char('&')), QStringLiteral("OK"));
        QTest::mouseClick(alert->buttons().front(), Qt::LeftButton);

        // The first 1000 cells are included ("a" and "b" were among them already).
        const std::vector<QMGlyphCell>& cells = o.fonts->selectedFont()->selectedBlock()->cells;
        QCOMPARE(o.fonts->includedGlyphsArray().size(), size_t(1000));
        // Both lists are in character order, so the last included glyph must be the 1000th cell.
        // The total of 1000 also shows that a and b were not added twice.
        QCOMPARE(o.fonts->includedGlyphsArray().back().charId, cells[999].charId);
        QCOMPARE(o.fonts->selectedFont()->selectedBlock()->selectedCount, 1000);
        QCOMPARE(o.window->document().undoStack().undoText(), QStringLiteral("Select All Glyphs in Block"));

        // Deselect all in the block clears the block, as one step.
        QTest::mouseClick(o.view->deselectAllButton(), Qt::LeftButton);
        // Nothing outside the block was included, so clearing the block leaves the array empty.
        QVERIFY(o.fonts->includedGlyphsArray().empty());
        QCOMPARE(o.window->document().undoStack().undoText(), QStringLiteral("Deselect All Glyphs in Block"));
        QTest::keyClick(o.window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(o.fonts->includedGlyphsArray().size(), size_t(1000));
    }

    void selectAllInASmallBlockShowsNoAlert()
    {
        Opened o = openOnBlock(QStringLiteral("Basic Latin"));
        QVERIFY(o.view);
        QTest::mouseClick(o.view->selectAllButton(), Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
        // Equal sizes mean that the two letters included beforehand are counted once.
        QCOMPARE(o.fonts->includedGlyphsArray().size(), o.fonts->selectedFont()->selectedBlock()->cells.size());
        QCOMPARE(o.window->document().undoStack().count(), 1);
    }
};

// As a Q_OBJECT class in a .cpp file, it needs its moc output included below.
LK_REGISTER_QT_TEST(CharacterGridTest);

#include "CharacterGridTest.moc"
