// The export sheet driven with real clicks and keys: editing a file name is one undo step,
// duplicating copies the selected configuration, Close is refused while the list is invalid,
// and Export writes the files and closes the sheet.
#include "workspace/window/WindowExportTestSupport.h"
#include "workspace/WorkspaceTestSupport.h"

#include "workspace/ExportConfigTableModel.h"
#include "workspace/window/ExportSheet.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace lk;
using namespace lk::test;

namespace {

// Opens the export sheet on a project copy, works it with mouse and key events, and checks the
// outcome in the stored settings, the undo stack's top text and the sheet's own state. A test that
// needs a sheet gets it from openSheet, which gives the project one configuration named title;
// stored values are read back through configsOf, so the comparison is with the document and not
// with what the table shows. Windows are closed after each test, but the temporary directory and
// its out folder are shared by the whole class.
QList<ExportConfig> configsOf(MainWindow& window)
{
    return exportConfigsInSettings(window.document().model().modelDictionary());
}

// A double press on the cell opens its editor; the text replaces what was there.
void typeIntoCell(QTableView* table, int row, int column, const QString& text)
{
    // visualRect answers in viewport coordinates, so the clicks have to go to the viewport and not
    // to the table itself.
    const QRect cell = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // The editor exists only while the cell is being edited, so it is picked up through the
    // keyboard focus it takes when it opens.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits the edit through its event queue.
    QTest::qWait(0);
}

} // namespace

class ExportSheetTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_temp;

    // The window comes back through the reference and the sheet as the result. A null result means
    // that the project did not open or that the sheet did not appear in time; in the second case
    // the window is set all the same.
    ExportSheet* openSheet(MainWindow*& window)
    {
        window = openProjectCopy(defaultProjectPath(), m_temp);
        if (!window)
            return nullptr;
        const QString folder = m_temp.filePath(QStringLiteral("out"));
        QDir().mkpath(folder);
        // This setup must leave the document unedited: the file name test expects a clean document
        // after a single undo.
        giveExports(*window, {exportConfig(QStringLiteral("title"), 0)}, folder);
        window->show();
        // The trigger has to return while the sheet is still open, because the sheet is fetched
        // and waited for right after it.
        window->actions().exportSettings->trigger();
        ExportSheet* sheet = exportCommandsOf(*window)->sheet();
        return QTest::qWaitForWindowExposed(sheet) ? sheet : nullptr;
    }

private Q_SLOTS:
    void cleanup() { closeAllWindows(); }

    void editingAFileNameIsOneUndoStep()
    {
        MainWindow* window = nullptr;
        ExportSheet* sheet = openSheet(window);
        QVERIFY(sheet);
        QVERIFY(sheet->isModal() || sheet->windowModality() == Qt::WindowModal);

        typeIntoCell(sheet->table(), 0, ExportConfigTableModel::FilenameColumn, QStringLiteral("hud"));
        QCOMPARE(configsOf(*window).first().filename, QStringLiteral("hud"));
        QCOMPARE(window->document().undoStack().undoText(), QStringLiteral("Change Export Filename"));
        QVERIFY(window->document().isEdited());

        // The window's Undo reaches the sheet too.
        QTest::keyClick(sheet->table(), Qt::Key_Z, Qt::ControlModifier);
        // One undo has to bring back both the name and the unedited state. Had typing "hud" pushed
        // two steps, the name or the edited mark would still show the change here.
        QCOMPARE(configsOf(*window).first().filename, QStringLiteral("title"));
        QVERIFY(!window->document().isEdited());
    }

    // The engine menu sets the preset and the format its engine reads in one step; an unknown
    // stored name is kept, shown as unknown and in red.
    void choosingAnEngineSetsItsFormatInOneUndoStep()
    {
        MainWindow* window = nullptr;
        ExportSheet* sheet = openSheet(window);
        QVERIFY(sheet);
        QTableView* table = sheet->table();
        const QRect cell = table->visualRect(table->model()->index(0, ExportConfigTableModel::EngineColumn));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        auto* menu = qobject_cast<QComboBox*>(QApplication::focusWidget());
        QVERIFY(menu);
        const int phaser = menu->findText(QStringLiteral("Phaser"));
        // findText gives -1 for a missing entry, so this asks that Phaser is in the menu and is
        // not its first entry.
        QVERIFY(phaser > 0);
        menu->setCurrentIndex(phaser);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so the test emits it itself.
        Q_EMIT menu->activated(phaser);
        QTest::qWait(0);
        QCOMPARE(configsOf(*window).first().enginePreset, QStringLiteral("phaser"));
        // The configuration was given type 0, so the 5 shows that choosing the preset changed the
        // type as well.
        QCOMPARE(configsOf(*window).first().exportType, 5);
        QCOMPARE(table->model()->index(0, ExportConfigTableModel::EngineColumn).data().toString(), QStringLiteral("Phaser"));
        QCOMPARE(window->document().undoStack().undoText(), QStringLiteral("Change Engine Preset"));

        window->document().undoStack().undo();
        QCOMPARE(configsOf(*window).first().enginePreset, QString());
        QCOMPARE(configsOf(*window).first().exportType, 0);

        ExportConfig unknown = exportConfig(QStringLiteral("title"), 0);
        unknown.enginePreset = QStringLiteral("unreal-5");
        giveExports(*window, {unknown}, m_temp.filePath(QStringLiteral("out")));
        // The index is taken after the list was replaced, since a QModelIndex is not meant to be
        // kept across model changes.
        const QModelIndex engine = table->model()->index(0, ExportConfigTableModel::EngineColumn);
        QCOMPARE(engine.data().toString(), QStringLiteral("unreal-5 (unknown)"));
        QVERIFY(engine.data(Qt::ForegroundRole).isValid());
        QVERIFY(!engine.data(Qt::ToolTipRole).toString().isEmpty());
        // The "(unknown)" suffix belongs to the display only; the stored name stays "unreal-5".
        QCOMPARE(configsOf(*window).first().enginePreset, QStringLiteral("unreal-5"));
    }

    void duplicateCopiesTheSelectedConfiguration()
    {
        MainWindow* window = nullptr;
        ExportSheet* sheet = openSheet(window);
        QVERIFY(sheet);
        // No row is clicked first. With a single configuration the copy can only come from row 0.
        QTest::mouseClick(sheet->duplicateButton(), Qt::LeftButton);
        const QList<ExportConfig> configs = configsOf(*window);
        QCOMPARE(configs.size(), 2);
        QCOMPARE(configs[1].filename, QStringLiteral("title"));
        QCOMPARE(window->document().undoStack().undoText(), QStringLiteral("Duplicate Export Configuration"));
        // The selection moves on to the copy, which is the row the Remove click below then acts
        // on.
        QCOMPARE(sheet->selectedRow(), 1);

        QTest::mouseClick(sheet->removeButton(), Qt::LeftButton);
        QCOMPARE(configsOf(*window).size(), 1);
        QCOMPARE(window->document().undoStack().undoText(), QStringLiteral("Remove Export Configuration"));
        QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
        QCOMPARE(configsOf(*window).last().filename, QStringLiteral("filename"));
        QCOMPARE(window->document().undoStack().undoText(), QStringLiteral("Add Export Configuration"));
    }

    void closeIsRefusedWhileTheListIsInvalid()
    {
        MainWindow* window = nullptr;
        ExportSheet* sheet = openSheet(window);
        QVERIFY(sheet);
        QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
        // The added configuration sits in row 1, behind the valid title in row 0. Its new name
        // climbs out of the export folder, which makes the list invalid.
        typeIntoCell(sheet->table(), 1, ExportConfigTableModel::FilenameColumn, QStringLiteral("../outside"));

        QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
        QVERIFY(sheet->isVisible());
        // The alert must not block the click that raised it, or the test would not get here while
        // it is open.
        QList<QMessageBox*> alerts = openAlerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts[0]->windowTitle(), QStringLiteral("Invalid Filename"));
        QCOMPARE(sheet->selectedRow(), 1);
        // The first alert has to go before Escape is pressed, so that the count of 1 below stands
        // for a new one.
        closeAlerts();

        // Escape takes the same road.
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(sheet->isVisible());
        QCOMPARE(openAlerts().size(), 1);
        closeAlerts();

        // Removing the selected bad row leaves only title, so the same Close click now succeeds
        // without an alert.
        QTest::mouseClick(sheet->removeButton(), Qt::LeftButton);
        QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
        QVERIFY(!sheet->isVisible());
        QVERIFY(openAlerts().isEmpty());
    }

    void exportWritesTheFilesAndClosesTheSheet()
    {
        MainWindow* window = nullptr;
        ExportSheet* sheet = openSheet(window);
        QVERIFY(sheet);
        // The spy is connected before the click, so a signal sent early is still recorded. wait,
        // however, returns true only for a signal that arrives while it waits, so the export has
        // to finish after the click has returned.
        QSignalSpy finished(exportCommandsOf(*window), &ExportCommands::exportFinished);
        QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
        QVERIFY(finished.wait(60000));
        const QString folder = m_temp.filePath(QStringLiteral("out"));
        QVERIFY(QFile::exists(folder + QStringLiteral("/title.fnt")));
        QVERIFY(QFile::exists(folder + QStringLiteral("/title.png")));
        QVERIFY(!sheet->isVisible());
        QVERIFY(!window->document().isEdited());

        // Again with overwrite off: the files are there, so the sheet says so and writes nothing.
        window->actions().exportSettings->trigger();
        // The same pointer is used again, so the sheet must be hidden on closing and not
        // destroyed.
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QCOMPARE(sheet->tableModel()->data(sheet->tableModel()->index(0, 0), Qt::ToolTipRole).toString(),
                 QStringLiteral("The files already exist and overwrite is off."));
    }

    // A new document has no file whose path could be copied, so the command answers with an alert.
    // No sheet is involved.
    void anUnsavedProjectCannotBeShared()
    {
        MainWindow* window = QMDocumentController::shared().newDocument();
        QVERIFY(window);
        window->actions().copyPath->trigger();
        const QList<QMessageBox*> alerts = openAlerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts[0]->windowTitle(), QStringLiteral("Cannot share an unsaved project"));
    }
};

LK_REGISTER_QT_TEST(ExportSheetTest);

#include "ExportSheetTest.moc"
