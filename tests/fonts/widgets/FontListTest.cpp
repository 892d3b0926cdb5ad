// The font list panel and the project font: choosing a family or a face, following a change made
// elsewhere, and opening font files, good and bad.
#include "fonts/widgets/FontsTestSupport.h"
#include "workspace/GlyphCacheTestSupport.h"

#include "fonts/FontListModel.h"
#include "fonts/widgets/FontListPanel.h"
#include "fonts/IncludedGlyphsChange.h"
#include "project/SettingCatalogue.h"
#include "project/ProjectFile.h"
#include "workspace/controls/SegmentControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

using namespace lk;

// Works on the panel, the project's settings and the document's fonts together: a change made
// through one is checked in the others and on the undo stack. Fonts loaded from files stay
// registered for the process, and Qt Test runs the slots in declaration order, so what one test
// loads can be seen by those after it.
class FontListTest : public QObject {
    Q_OBJECT

private:
    // Plain pointers into an open window and its document. They own nothing and hold until cleanup
    // closes the windows.
    struct Opened {
        MainWindow* window = nullptr;
        FontListPanel* panel = nullptr;
        DocumentFonts* fonts = nullptr;
        Model* model = nullptr;
    };
    // When no window opens, the pointers stay null. Tests verify the panel first, which covers
    // that case as well as a window without the panel.
    Opened open(bool untitled = false)
    {
        Opened o;
        o.window = untitled ? QMDocumentController::shared().newDocument() : test::openLettersWindow();
        if (!o.window)
            return o;
        o.panel = o.window->findChild<FontListPanel*>();
        o.fonts = &DocumentFonts::of(o.window->document());
        o.model = &o.window->document().model();
        return o;
    }
    // A setting that is absent or of another type gives a default Font, following QVariant's
    // rules.
    static Font currentFont(const Opened& o) { return o.model->valueForKey(QStringLiteral("currentFont")).value<Font>(); }
    // The row is the one now on show, so it moves when the list is filtered or a font file adds a
    // family. Look it up again after such a change; -1 means the family is not listed.
    static int rowOfFamily(const Opened& o, const QString& family)
    {
        QAbstractItemModel* list = o.panel->tableView()->model();
        for (int row = 0; row < list->rowCount(); ++row) {
            if (list->index(row, 0).data().toString() == family)
                return row;
        }
        return -1;
    }
    // Reads the view's model, so the result follows the filter and the order on show.
    static QStringList listedFamilies(const Opened& o)
    {
        QStringList families;
        QAbstractItemModel* list = o.panel->tableView()->model();
        for (int row = 0; row < list->rowCount(); ++row)
            families.append(list->index(row, 0).data().toString());
        return families;
    }
    // Looks among the window's children for a box that is visible, because a closed one can remain
    // a child until it is deleted. With several open, the first found is returned.
    static QMessageBox* shownAlert(MainWindow* window)
    {
        for (QMessageBox* box : window->findChildren<QMessageBox*>()) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    }

private Q_SLOTS:
    // As the application does at start: a missing file falls back on "Arial".
    void initTestCase() { FontService::registerStandInFontsIfMissing(); }
    // Takes the documents and any alert still open with it, so the next test starts without them.
    void cleanup() { test::closeAllWindows(); }

    void choosingAFamilyKeepsTheSizeAndTheListFollowsTheProjectFont()
    {
        Opened o = open();
        QVERIFY(o.panel);
        QTableView* list = o.panel->tableView();
        const int sans = rowOfFamily(o, QStringLiteral("DejaVu Sans"));
        // value(0) gives an invalid index, with row -1, when nothing is selected; taking the first
        // element would fail on an empty list.
        QCOMPARE(list->selectionModel()->selectedRows().value(0).row(), sans);
        // Book is the name of DejaVu's regular face.
        QCOMPARE(o.panel->typefaceMenu()->currentText(), QStringLiteral("Book"));

        // The family already chosen: nothing changes.
        test::pressCell(list, sans, 0);
        // Choosing the current family again must not leave an empty step for the user to undo.
        QCOMPARE(o.window->document().undoStack().count(), 0);

        test::pressCell(list, rowOfFamily(o, QStringLiteral("DejaVu Serif")), 0);
        // The family changes while the size stays at the project's 32. The font, its name setting
        // and the selected font are kept in step, so each is checked.
        QCOMPARE(currentFont(o).postScriptName(), QStringLiteral("DejaVuSerif"));
        QCOMPARE(currentFont(o).pointSize(), 32.0);
        QCOMPARE(o.model->valueForKey(QStringLiteral("currentFontName")).toString(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(o.fonts->selectedFont()->family, QStringLiteral("DejaVu Serif"));
        QCOMPARE(o.panel->typefaceMenu()->currentText(), QStringLiteral("Book"));
        QCOMPARE(o.window->document().undoStack().undoText(), QStringLiteral("Change Font"));

        // Undo puts the font back, and the list and the face menu follow it.
        QTest::keyClick(o.window, Qt::Key_Z, Qt::ControlModifier);
        // One undo restores the font and the name that was set along with it.
        QCOMPARE(currentFont(o).postScriptName(), QStringLiteral("DejaVuSans"));
        QCOMPARE(o.model->valueForKey(QStringLiteral("currentFontName")).toString(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(list->selectionModel()->selectedRows().value(0).row(), sans);
        QVERIFY(!o.window->document().isEdited());

        // A font set from elsewhere selects its family and face.
        o.model->setValue(QStringLiteral("currentFont"),
                          QVariant::fromValue(FontService::fontWithPostScriptName(QStringLiteral("DejaVuSansMono-Bold"), 20)));
        // The font was set directly in the model, not through the panel, so the panel has to
        // follow the setting. The size setting follows too, from 32 to 20.
        QCOMPARE(list->selectionModel()->selectedRows().value(0).row(), rowOfFamily(o, QStringLiteral("DejaVu Sans Mono")));
        QCOMPARE(o.panel->typefaceMenu()->currentText(), QStringLiteral("Bold"));
        QCOMPARE(o.model->valueForKey(QStringLiteral("currentFontSize")).toDouble(), 20.0);
    }

    // A search only filters: typing leaves the project font alone, and once the filter is cleared
    // the list shows the project's family selected again.
    void searchingFiltersTheListAndChangesNoFont()
    {
        Opened o = open();
        QVERIFY(o.panel);
        QTableView* list = o.panel->tableView();
        QLineEdit* search = o.panel->searchField();
        // Key events go to the field as if typed, so the filter runs after each letter, partial
        // words included.
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("serif"));
        // The match ignores case, since "serif" finds "DejaVu Serif". A single result also depends
        // on Liberation Serif not being registered yet; the test that loads it is declared further
        // down.
        QCOMPARE(listedFamilies(o), QStringList{QStringLiteral("DejaVu Serif")});
        QCOMPARE(currentFont(o).postScriptName(), QStringLiteral("DejaVuSans"));
        QCOMPARE(o.window->document().undoStack().count(), 0);
        // The project's family is filtered out, so no row can be selected. That loss of selection
        // must not be taken for a choice of font.
        QVERIFY(list->selectionModel()->selectedRows().isEmpty());

        // Narrowed to the project's own family, it shows selected.
        QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A selected the old text, so the first letter typed replaces it. "sans" also matches
        // DejaVu Sans Mono, and the selection must still land on the project's own family.
        QTest::keyClicks(search, QStringLiteral("sans"));
        QCOMPARE(list->selectionModel()->selectedRows().value(0).row(), rowOfFamily(o, QStringLiteral("DejaVu Sans")));
        QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(search, Qt::Key_Backspace);
        // More than one family shows that the filter is really gone, not merely changed.
        QVERIFY(listedFamilies(o).size() > 1);
        QCOMPARE(list->selectionModel()->selectedRows().value(0).row(), rowOfFamily(o, QStringLiteral("DejaVu Sans")));
        QCOMPARE(currentFont(o).postScriptName(), QStringLiteral("DejaVuSans"));
        QCOMPARE(o.window->document().undoStack().count(), 0);
        QVERIFY(!o.window->document().isEdited());

        // A row picked from a filtered list is a choice.
        QTest::keyClicks(search, QStringLiteral("serif"));
        // The filter leaves one row, so row 0 of the list on show is DejaVu Serif, whatever its
        // place in the full list.
        test::pressCell(list, 0, 0);
        QCOMPARE(currentFont(o).postScriptName(), QStringLiteral("DejaVuSerif"));
        // A single step: the pick made it, and none of the typing before it did.
        QCOMPARE(o.window->document().undoStack().count(), 1);
    }

    void choosingAFaceConvertsThisProjectsOwnFont()
    {
        // Two documents are open at once, so a face change that used a font shared by the process
        // would show up as the wrong family or size.
        Opened first = open();
        Opened second = open(true);
        QVERIFY(first.panel && second.panel);
        // The other window's font is another family at another size.
        second.model->setValue(QStringLiteral("currentFont"),
                               QVariant::fromValue(FontService::fontWithPostScriptName(QStringLiteral("DejaVuSerif"), 50)));

        QComboBox* faces = first.panel->typefaceMenu();
        const int bold = faces->findText(QStringLiteral("Bold"));
        QVERIFY(bold >= 0);
        faces->setFocus();
        // Starts from a known entry and then moves by key. Key presses emit the combo box's
        // activated signal as a user's choice does, while setCurrentIndex does not.
        faces->setCurrentIndex(0);
        // Each press moves one entry down, so faces listed before Bold are chosen on the way. The
        // checks look at the final one.
        while (faces->currentIndex() < bold)
            QTest::keyClick(faces, Qt::Key_Down);
        // Converted from this window's own font: DejaVu Sans at 32, not the other window's DejaVu
        // Serif at 50.
        QCOMPARE(currentFont(first).postScriptName(), QStringLiteral("DejaVuSans-Bold"));
        QCOMPARE(currentFont(first).pointSize(), 32.0);
        QCOMPARE(currentFont(second).postScriptName(), QStringLiteral("DejaVuSerif"));
    }

    void aFontFileJoinsTheListAndBecomesTheProjectFont()
    {
        Opened o = open();
        QVERIFY(o.panel);
        // Holds as long as no test declared earlier loads this family, since registration lasts
        // for the process.
        QVERIFY(!listedFamilies(o).contains(QStringLiteral("Liberation Serif")));
        // 40 differs from the project's 32 and from the 64 used when a file is missing, so the
        // check below can tell that the size was kept.
        o.model->setValue(QStringLiteral("currentFontSize"), 40);
        o.panel->loadFontFromURL(test::kLiberationSerif);
        QVERIFY(!shownAlert(o.window));

        const QStringList families = listedFamilies(o);
        QVERIFY(families.contains(QStringLiteral("Liberation Serif")));
        // Sorting a copy and comparing shows that the new family was put in its place in the
        // order, not appended at the end.
        QStringList sorted = families;
        std::sort(sorted.begin(), sorted.end(), familyLessThan);
        QCOMPARE(families, sorted);
        QCOMPARE(currentFont(o).postScriptName(), QStringLiteral("LiberationSerif"));
        QCOMPARE(currentFont(o).pointSize(), 40.0);
        // The file's location is stored beside the font, so the project knows that its font came
        // from a file.
        QCOMPARE(o.model->valueForKey(QStringLiteral("loadedFontURL")).toUrl(), QUrl::fromLocalFile(test::kLiberationSerif));
        QCOMPARE(o.panel->tableView()->selectionModel()->selectedRows().value(0).row(),
                 rowOfFamily(o, QStringLiteral("Liberation Serif")));
        QVERIFY(o.fonts->selectedFont()->hasKerning());
        // Registered for the process: the renderer finds the family by name.
        QCOMPARE(FontService::fontWithFamily(QStringLiteral("Liberation Serif"), 12).postScriptName(),
                 QStringLiteral("LiberationSerif"));
        // The atlas is made from the file's face.
        QTRY_COMPARE(o.window->document().glyphCache().currentFont().postScriptName(), QStringLiteral("LiberationSerif"));
        // A glyph of the old font may still be in the cache, so the wait asks for the new font's
        // name and then for an image. The record is tested first because it may be absent for a
        // while.
        QTRY_VERIFY(test::glyphRecord(o.window->document(), u'a')
                    && test::glyphRecord(o.window->document(), u'a')->source.currentFont.postScriptName()
                        == QStringLiteral("LiberationSerif")
                    && !test::glyphRecord(o.window->document(), u'a')->render.image.isNull());
        // The whole load is one step.
        QCOMPARE(o.window->document().undoStack().undoText(), QStringLiteral("Load Font"));

        // A file whose family has no kern table.
        o.panel->loadFontFromURL(test::kLiberationMono);
        // A second file replaces the first as the project's font, and the kerning flag follows the
        // new family.
        QCOMPARE(o.fonts->selectedFont()->family, QStringLiteral("Liberation Mono"));
        QVERIFY(!o.fonts->selectedFont()->hasKerning());

        // Choosing another family forgets the file, in the same step.
        test::pressCell(o.panel->tableView(), rowOfFamily(o, QStringLiteral("DejaVu Sans")), 0);
        // The key itself must be gone, not just hold an empty value.
        QVERIFY(!o.model->modelDictionary().contains(QStringLiteral("loadedFontURL")));
        QTest::keyClick(o.window, Qt::Key_Z, Qt::ControlModifier);
        // One undo brings back both the file's location and its font; two separate steps would
        // restore only one of them here.
        QCOMPARE(o.model->valueForKey(QStringLiteral("loadedFontURL")).toUrl(), QUrl::fromLocalFile(test::kLiberationMono));
        QCOMPARE(currentFont(o).postScriptName(), QStringLiteral("LiberationMono"));
    }

    // The list marks the families whose glyphs carry their own colours, and the atlas keeps them.
    void aColourFontIsMarkedAndItsGlyphsKeepTheirColours()
    {
        // Untitled, so that nothing this test does is saved over a fixture.
        Opened o = open(true);
        QVERIFY(o.panel);
        QAbstractItemModel* list = o.panel->tableView()->model();
        QCOMPARE(list->headerData(FontListModel::ColorColumn, Qt::Horizontal).toString(), QStringLiteral("Colour"));
        // An ordinary family has an empty cell, which shows that the mark is not given to every
        // row.
        QCOMPARE(list->index(rowOfFamily(o, QStringLiteral("DejaVu Sans")), FontListModel::ColorColumn).data().toString(),
                 QString());
        o.panel->loadFontFromURL(QStringLiteral(LETTERKILN_FIXTURE_DIR "/fonts/KilnLayers.ttf"));
        QVERIFY(!shownAlert(o.window));
        // Looked up after the load, because the new family changes the rows.
        const int row = rowOfFamily(o, QStringLiteral("Kiln Layers"));
        QVERIFY(row >= 0);
        QCOMPARE(list->index(row, FontListModel::ColorColumn).data().toString(), QStringLiteral("\u2713"));

        // The two-layer square, added by paste, renders red with a blue middle, whatever the fill.
        DocumentFonts::of(o.window->document()).selectCharactersInString(QStringLiteral("\u25A0"));
        MyDocument& document = o.window->document();
        // DejaVu Sans has this character too, so the wait names the family as well as the image.
        // Without that, a glyph drawn in the earlier font could pass.
        QTRY_VERIFY(test::glyphRecord(document, 0x25A0) && !test::glyphRecord(document, 0x25A0)->render.image.isNull()
                    && test::glyphRecord(document, 0x25A0)->source.currentFont.familyName() == QStringLiteral("Kiln Layers"));
        // Fetches the record on each call, so the repeated tries below see a newly drawn glyph. It
        // needs the record to exist, which the wait above ensures.
        const auto middleOf = [&] {
            const DocumentGlyphCache::Record record = test::glyphRecord(document, 0x25A0);
            const Rect at = record->render.currentGlyphPath.bounds();
            const QImage& pixels = record->render.image.pixels();
            // The path's y runs upward while image rows run downward, so the row is flipped. In an
            // image 40 high, a centre at y = 12 is read from row 40 - 1 - 12 = 27.
            return QColor::fromRgba(pixels.pixel(int(at.x() + at.width() / 2), pixels.height() - 1 - int(at.y() + at.height() / 2)));
        };
        QCOMPARE(middleOf().blue(), 255);
        // Strong blue with almost no red means that the upper layer was drawn over the red square.
        QVERIFY(middleOf().red() < 10);
        // As plain shapes, through the style panel's checkbox: the fill's colour, one undo step.
        QCheckBox* plain = nullptr;
        // Found by its label, so a reworded label leaves the pointer null and the check after the
        // loop stops the test.
        for (QCheckBox* box : o.window->findChildren<QCheckBox*>()) {
            if (box->text() == QStringLiteral("Colour glyphs as shapes"))
                plain = box;
        }
        QVERIFY(plain);
        QVERIFY(!plain->isChecked());
        // click() acts as a user's press and emits clicked, which setChecked would not.
        plain->click();
        QCOMPARE(o.model->valueForKey(QStringLiteral("colorGlyphsAsShapes")).toBool(), true);
        // Read from the project, so the test holds for whatever fill a new document starts with.
        const lk::Color fill = o.model->valueForKey(QStringLiteral("fillColor")).value<lk::Color>();
        // Both sides pass through QColor to eight bits a channel, so they can be compared exactly.
        // The redraw comes later, hence the repeated tries.
        QTRY_COMPARE(middleOf().rgb(), QColor::fromRgbF(float(fill.red), float(fill.green), float(fill.blue)).rgb());
        QTest::keyClick(o.window, Qt::Key_Z, Qt::ControlModifier);
        // Undoing the checkbox has to redraw the glyph in its own colours, not just restore the
        // setting.
        QTRY_COMPARE(middleOf().blue(), 255);
    }

    void aFileThatIsNotAFontRegistersNothing()
    {
        Opened o = open();
        QVERIFY(o.panel);
        QTemporaryDir folder;
        // The first 300 bytes of a real font start with a genuine header, so this case gets past a
        // check that looks at the signature alone.
        const QByteArray truncated = [] {
            QFile font(test::kDejaVuSans);
            return font.open(QIODevice::ReadOnly) ? font.read(300) : QByteArray();
        }();
        const struct {
            const char* name;
            QByteArray bytes;
        } cases[] = {
            {"text.ttf", QByteArray("not a font at all")},
            {"empty.otf", QByteArray()},
            {"truncated.ttf", truncated},
        };
        // Taken before the loop from both places where a font could be registered, the font
        // service and Qt's own database, so a half-finished load in either would show.
        const QStringList familiesBefore = FontService::availableFontFamilies();
        const QStringList toolkitFamiliesBefore = QFontDatabase::families();
        for (const auto& c : cases) {
            const QString path = folder.filePath(QString::fromLatin1(c.name));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
            // Closed before loading: QFile buffers its writes, and the loader must find the bytes
            // on disk.
            file.close();
            o.panel->loadFontFromURL(path);
            // The alert is looked for as soon as the load returns, so it has to be on show by then
            // without blocking the call.
            QMessageBox* alert = shownAlert(o.window);
            QVERIFY2(alert, c.name);
            QCOMPARE(alert->windowTitle(), QStringLiteral("WARNING"));
            QVERIFY(alert->text().startsWith(QStringLiteral("That font file type is not supported!")));
            QVERIFY(alert->text().contains(path));
            alert->close();
            // Lets the event loop handle the closing before the next file is tried, so each turn
            // finds its own alert.
            QTest::qWait(0);
        }
        QCOMPARE(FontService::availableFontFamilies(), familiesBefore);
        QCOMPARE(QFontDatabase::families(), toolkitFamiliesBefore);
        // Three refused files leave the project's font and its undo stack as they were.
        QCOMPARE(currentFont(o).postScriptName(), QStringLiteral("DejaVuSans"));
        QCOMPARE(o.window->document().undoStack().count(), 0);

        // No file at all: the alert names it and the project falls back on Arial at 64 points.
        const QString missing = folder.filePath(QStringLiteral("gone.ttf"));
        // The folder exists but the file was not created, which takes a different path from a file
        // with bad contents: this one does change the project's font.
        o.panel->loadFontFromURL(missing);
        QMessageBox* alert = shownAlert(o.window);
        QVERIFY(alert);
        QCOMPARE(alert->text(), QStringLiteral("Unable to load font file: ") + missing);
        QCOMPARE(o.model->valueForKey(QStringLiteral("currentFontSize")).toDouble(), 64.0);
        QCOMPARE(currentFont(o).pointSize(), 64.0);
        QVERIFY(!currentFont(o).isNull());
    }

    void aProjectWhoseFontIsMissingOpensWithTheSubstituteAndSaysSo()
    {
        // The letters project as another machine saved it, with a font this one lacks.
        QTemporaryDir folder;
        // Works on a copy in a temporary folder, so the shared fixture is not altered. An empty
        // path means that the copy could not be made.
        const QString path = test::copyWithFontMissingHere(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")),
                                                           folder.path(), QStringLiteral("Nowhere Grotesk"));
        QVERIFY(!path.isEmpty());
        // Kept to show at the end that merely opening the project did not rewrite it.
        const QByteArray saved = test::fileBytes(path);

        MainWindow* window = QMDocumentController::shared().openDocument(path);
        QVERIFY(window);
        QMessageBox* alert = nullptr;
        // The assignment inside the condition is intended: each try stores what it found, and a
        // null pointer keeps the wait going for up to two seconds.
        QVERIFY(QTest::qWaitFor([&] { return (alert = shownAlert(window)); }, 2000));
        // Asks for Arial as the fallback does, so the test expects whichever family this machine
        // gives in its place.
        const Font standIn = FontService::fontWithFamily(QStringLiteral("Arial"), 32);
        QCOMPARE(alert->windowTitle(), QStringLiteral("WARNING"));
        QCOMPARE(alert->text(), QStringLiteral("Font 'Nowhere Grotesk' missing from system, substitute font '%1' will be used")
                                    .arg(standIn.familyName()));
        alert->close();

        // The glyphs show in the substitute at the project's size; nothing is saved or undoable.
        Model& model = window->document().model();
        const Font font = model.valueForKey(QStringLiteral("currentFont")).value<Font>();
        // The substitute is in the model, yet it was put there without an undo step, so the user
        // cannot undo back to a font that is not there.
        QCOMPARE(font.postScriptName(), standIn.postScriptName());
        QCOMPARE(font.pointSize(), 32.0);
        QVERIFY(!window->document().isEdited());
        QCOMPARE(window->document().undoStack().count(), 0);
        DocumentGlyphCache& cache = window->document().glyphCache();
        // The glyphs are made after opening, so the cache must come to rest before a record is
        // read.
        QVERIFY(test::waitUntilIdle(cache));
        const DocumentGlyphCache::Record letter = test::glyphRecord(window->document(), u'a');
        // A width above zero shows that the substitute really drew the letter.
        QVERIFY(letter && letter->box.width > 0);
        QCOMPARE(test::fileBytes(path), saved);
    }

    // The substitute only draws: an unrelated edit autosaved writes the project's own font back,
    // its names and its included glyphs' fonts, until the user picks another font.
    void autosaveKeepsTheMissingFontsNames()
    {
        QTemporaryDir folder;
        const QString path = test::copyWithFontMissingHere(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")),
                                                           folder.path(), QStringLiteral("Nowhere Grotesk"));
        QVERIFY(!path.isEmpty());
        // Read before opening, to know later which value the checkbox setting had.
        const ProjectReadResult original = readProjectFile(path);
        QVERIFY(original.settings);
        MainWindow* window = QMDocumentController::shared().openDocument(path);
        QVERIFY(window);
        MyDocument& document = window->document();
        // A short delay, 20 milliseconds, so the waits below end soon after each edit.
        document.setAutosaveDelay(20);
        QMessageBox* alert = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (alert = shownAlert(window)); }, 2000));
        // Return presses the alert's default button, which clears it from in front of the window
        // before the clicks that follow.
        QTest::keyClick(alert, Qt::Key_Return);
        QVERIFY(test::waitUntilIdle(document.glyphCache()));

        // Taken once opening has settled, so the next difference in the file comes from the edit
        // made below.
        const QByteArray before = test::fileBytes(path);
        // The checkbox sits in the atlas panel, which has to be on show before a mouse click can
        // reach it.
        QTest::mouseClick(window->toolPanelSegmentControl()->button(MainWindow::AtlasPanel), Qt::LeftButton);
        auto* antiAliasing = window->findChild<QCheckBox*>(QStringLiteral("textureAntiAliasing"));
        QVERIFY(antiAliasing && antiAliasing->isVisible());
        QTest::mouseClick(antiAliasing, Qt::LeftButton);
        // Watches the file itself for up to five seconds, since the save comes from a timer and
        // not from the click.
        QVERIFY(QTest::qWaitFor([&] { return test::fileBytes(path) != before; }, 5000));

        const QByteArray written = test::fileBytes(path);
        const Font standIn = FontService::fontWithFamily(QStringLiteral("Arial"), 32);
        // A search of the raw bytes catches the substitute's name wherever it might have been
        // stored, not just in the settings read below.
        QVERIFY2(!written.contains(standIn.familyName().toUtf8()), "the substitute was saved");
        QVERIFY(!written.contains(standIn.postScriptName().toUtf8()));
        const ProjectReadResult saved = readProjectFile(path);
        QVERIFY(saved.settings);
        QCOMPARE(saved.settings->stringForKey(QStringLiteral("currentFontName")), QStringLiteral("Nowhere Grotesk"));
        // The PostScript name is looked for in the raw text, next to the display name checked
        // through the settings.
        QVERIFY(written.contains("\"postScriptName\": \"NowhereGrotesk\""));
        QCOMPARE(saved.settings->intValueForKey(QStringLiteral("currentFontSize")), 32);
        // The included glyphs carry fonts of their own, apart from the project's, so they are
        // checked separately for the missing family.
        const std::vector<QMIncludedGlyph> records = includedGlyphsFromVariant(saved.settings->value(settingKey::includedGlyphsArray));
        QCOMPARE(test::characters(records), QStringLiteral("ab"));
        for (const QMIncludedGlyph& record : records)
            QCOMPARE(record.font.family, QStringLiteral("Nowhere Grotesk"));
        // Shows that the edit did reach the file: the setting is the opposite of what it was at
        // the start.
        QCOMPARE(saved.settings->boolValueForKey(QStringLiteral("textureAntiAliasing")),
                 !original.settings->boolValueForKey(QStringLiteral("textureAntiAliasing")));

        // A font the user picks is the project's from then on.
        Opened o;
        // Only the panel is filled in, which is all that rowOfFamily uses.
        o.panel = window->findChild<FontListPanel*>();
        // A fresh snapshot, so the wait below ends on the save that follows the pick and not on
        // the earlier one.
        const QByteArray beforePick = test::fileBytes(path);
        test::pressCell(o.panel->tableView(), rowOfFamily(o, QStringLiteral("DejaVu Serif")), 0);
        QVERIFY(QTest::qWaitFor([&] { return test::fileBytes(path) != beforePick; }, 5000));
        // A real choice replaces the missing font's name in the file, so keeping the old name
        // lasts no longer than the substitution.
        QCOMPARE(readProjectFile(path).settings->stringForKey(QStringLiteral("currentFontName")), QStringLiteral("DejaVu Serif"));
    }
};

// The moc output is included below because the class with Q_OBJECT has no header of its own.
LK_REGISTER_QT_TEST(FontListTest);

#include "FontListTest.moc"
