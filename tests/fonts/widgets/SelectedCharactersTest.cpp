// The included characters: the table four to a row in code order, the double press that
// removes one, the paste popover, and the popover whose presses extend the preview text.
#include "fonts/widgets/FontsTestSupport.h"

#include "fonts/widgets/CharacterSelectionView.h"
#include "fonts/widgets/QMGlyphSelectionTableView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using namespace lk;

// The tests open the letters project, which already includes "a" and "b", with the character
// selection panel in the centre. Most input goes through the panel's buttons, text field and table
// cells, while the last test calls DocumentFonts directly. The outcome is checked in the included
// records that DocumentFonts holds, in the table model that displays them and on the document's
// undo stack.
class SelectedCharactersTest : public QObject {
    Q_OBJECT

private:
    using Opened = test::CharacterPanelWindow;
    // If the window fails to open, view and fonts stay null, so each test checks o.view before it
    // touches anything else.
    static Opened open() { return test::openLettersOnCharacterPanel(); }

    // A failed QVERIFY or QCOMPARE in here returns from this helper only; the test is marked as
    // failed but its remaining lines still run. The text travels through the system clipboard and
    // replaces what was there.
    static void paste(CharacterSelectionView* view, const QString& text)
    {
        QTest::mouseClick(view->pasteButton(), Qt::LeftButton);
        QVERIFY(view->pastePopover()->isVisible());
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(view->pasteTextField(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(view->pasteTextField()->text(), text);
        QTest::mouseClick(view->pastePopover()->findChild<QPushButton*>(QStringLiteral("addPastedCharacters")),
                          Qt::LeftButton);
        QVERIFY(!view->pastePopover()->isVisible());
        // An accepted paste closes the popover and empties the field, so the helper can be called
        // again in the same test.
        QVERIFY(view->pasteTextField()->text().isEmpty());
    }

private Q_SLOTS:
    void cleanup() { test::closeAllWindows(); }

    void pastedCharactersAreAddedOnceInCodeOrderFourToARow()
    {
        Opened o = open();
        QVERIFY(o.view);
        paste(o.view, QStringLiteral("zyxbba\u00e9"));
        // Seven characters go in and four are new: b comes twice, and both a and b are already
        // included. The accented letter sorts last because U+00E9 lies above z, U+007A.
        QCOMPARE(test::characters(o.fonts->includedGlyphsArray()), QStringLiteral("abxyz\u00e9"));
        QCOMPARE(o.window->document().undoStack().undoText(), QStringLiteral("Add Pasted Characters"));
        QVERIFY(o.window->document().isEdited());
        // In code order the records are a, b, x, y, z, é, which puts z at index 4.
        const QMIncludedGlyph& z = o.fonts->includedGlyphsArray()[4];
        QCOMPARE(z.glyphId, FontService::fontWithFamily(QStringLiteral("DejaVu Sans"), 32).glyphIndexForCharacter(u'z'));
        QCOMPARE(z.font.family, QStringLiteral("DejaVu Sans"));

        // Eight characters: two full rows and no empty row after them.
        paste(o.view, QStringLiteral("cd"));
        QAbstractItemModel* table = o.view->selectedGlyphsTable()->model();
        QCOMPARE(table->columnCount(), 4);
        QCOMPARE(table->rowCount(), 2);
        // The rows are now a b c d and x y z é, so the late arrivals c and d moved the older
        // characters along and did not go to the end.
        QCOMPARE(table->index(0, 3).data().toString(), QStringLiteral("d"));
        QCOMPARE(table->index(1, 3).data().toString(), QStringLiteral("\u00e9"));

        // Saving keeps the records in code order.
        const QVariant saved = o.window->document().model().valueForKey(QStringLiteral("includedGlyphsArray"));
        QCOMPARE(saved.toList().size(), 8);
    }

    void charactersBeyondTheBasicPlaneArePastedWholeAndHalvesAreRefused()
    {
        Opened o = open();
        QVERIFY(o.view);
        paste(o.view, QStringLiteral("\U0001F600A\U0001D400"));
        QStringList ids;
        for (const QMIncludedGlyph& record : o.fonts->includedGlyphsArray())
            ids.append(QString::number(record.charId, 16));
        // Records hold whole code points. Had the pairs been split, surrogate values such as d83d
        // and de00 would stand here instead of 1f600. Capital A, 41, sorts ahead of the a and b
        // already present.
        QCOMPARE(ids, (QStringList{QStringLiteral("41"), QStringLiteral("61"), QStringLiteral("62"),
                                   QStringLiteral("1d400"), QStringLiteral("1f600")}));
        QAbstractItemModel* table = o.view->selectedGlyphsTable()->model();
        // Five characters at four to a row put the fifth, the highest code, alone at the start of
        // the second row.
        QCOMPARE(table->index(1, 0).data().toString(), QStringLiteral("\U0001F600"));
        QCOMPARE(table->index(1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("U+1F600"));

        // Half a character: an alert names it, nothing is added and the text stays to be mended.
        const int steps = o.window->document().undoStack().count();
        QTest::mouseClick(o.view->pasteButton(), Qt::LeftButton);
        // U+DE00 is the second half of a surrogate pair and has no first half before it. It is the
        // third character, and the alert counts from one.
        const QString half = QStringLiteral("xy") + QChar(0xDE00);
        QGuiApplication::clipboard()->setText(half);
        QTest::keyClick(o.view->pasteTextField(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(o.view->pasteTextField()->text(), half);
        QTest::keyClick(o.view->pasteTextField(), Qt::Key_Return);
        QMessageBox* alert = o.window->findChild<QMessageBox*>(QStringLiteral("halfCharacterAlert"));
        QVERIFY(alert);
        QVERIFY(alert->informativeText().contains(QStringLiteral("U+DE00 at character 3")));
        QCOMPARE(o.window->document().undoStack().count(), steps);
        // The x and y in front of the half are valid but are not added either: the text is taken
        // whole or not at all.
        QCOMPARE(o.fonts->includedGlyphsArray().size(), size_t(5));
        QCOMPARE(o.view->pasteTextField()->text(), half);
        alert->close();
    }

    void aDoublePressRemovesACharacterAndUndoBringsItBack()
    {
        Opened o = open();
        QVERIFY(o.view);
        MyDocument& document = o.window->document();
        QMGlyphSelectionTableView* table = o.view->selectedGlyphsTable();
        // A single press does nothing here.
        test::pressCell(table, 0, 1);
        QCOMPARE(test::characters(o.fonts->includedGlyphsArray()), QStringLiteral("ab"));
        QCOMPARE(document.undoStack().count(), 0);

        // The helper sends a plain click and then a double click at the same point, so the first
        // click must leave the cell in place for the second.
        test::doublePressCell(table, 0, 1);
        QCOMPARE(test::characters(o.fonts->includedGlyphsArray()), QStringLiteral("a"));
        QCOMPARE(document.undoStack().undoText(), QStringLiteral("Remove Included Glyph"));
        QCOMPARE(table->model()->rowCount(), 1);
        // A double press on an empty place removes nothing.
        test::doublePressCell(table, 0, 3);
        // Only "a" is left, in column 0, so column 3 of that row exists as a cell but holds no
        // character.
        QCOMPARE(document.undoStack().count(), 1);

        QTest::keyClick(o.window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(test::characters(o.fonts->includedGlyphsArray()), QStringLiteral("ab"));
        QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("b"));
        // The undo returns the stack to the state it was opened in, so the document counts as
        // unedited again.
        QVERIFY(!document.isEdited());
    }

    void pressesInTheSelectedPopoverExtendThePreviewText()
    {
        Opened o = open();
        QVERIFY(o.view);
        Model& model = o.window->document().model();
        // The project's own preview text is read first, because the presses append to it and do
        // not replace it.
        const QString before = model.valueForKey(QStringLiteral("previewText")).toString();
        QTest::mouseClick(o.view->showSelectedButton(), Qt::LeftButton);
        QVERIFY(o.view->selectedCharacterPopover()->isVisible());
        test::pressCell(o.view->popoverTable(), 0, 1);
        test::pressCell(o.view->popoverTable(), 0, 0);
        // The text grows in the order of the presses, b and then a, not in code order.
        QCOMPARE(model.valueForKey(QStringLiteral("previewText")).toString(), before + QStringLiteral("ba"));
        // The included characters stay as they were.
        QCOMPARE(test::characters(o.fonts->includedGlyphsArray()), QStringLiteral("ab"));
    }

    void awkwardPastedTextFollowsTheCharacterRules()
    {
        Opened o = open();
        QVERIFY(o.view);
        DocumentFonts& fonts = *o.fonts;
        // A control character is a character like any other; an emoji is one character, its code
        // point; half of one names none.
        fonts.selectCharactersInString(QString(QChar(0xD800)) + QStringLiteral("\t") + QString::fromUcs4(U"\U0001F600"));
        QStringList ids;
        for (const QMIncludedGlyph& record : fonts.includedGlyphsArray())
            ids.append(QString::number(record.charId, 16));
        QCOMPARE(ids, (QStringList{QStringLiteral("9"), QStringLiteral("61"), QStringLiteral("62"), QStringLiteral("1f600")}));
        // Glyph 0 is the missing-glyph slot of a font, so any other value means a real glyph was
        // found for the emoji.
        QVERIFY(fonts.includedGlyphForCharId(0x1F600)->glyphId != 0);

        // A megabyte of text adds each of its code units once, as one step.
        QString big;
        big.reserve(1 << 20);
        // The codes run from U+4E00 to U+59B7 and start over every 3000 characters, so each occurs
        // about 349 times and none is a surrogate.
        for (int i = 0; i < (1 << 20); ++i)
            big.append(QChar(0x4E00 + i % 3000));
        fonts.selectCharactersInString(big);
        QCOMPARE(fonts.includedGlyphsArray().size(), size_t(4 + 3000));
        // The first call made one step and the megabyte made the other, although it added 3000
        // records.
        QCOMPARE(o.window->document().undoStack().count(), 2);
    }
};

LK_REGISTER_QT_TEST(SelectedCharactersTest);

#include "SelectedCharactersTest.moc"
