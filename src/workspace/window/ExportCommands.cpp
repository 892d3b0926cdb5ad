/*
 * Carries out the export and sharing commands of one window. An export reads the configurations
 * from the document's settings, turns each into a prepared export with settings of its own and
 * hands them all to an exporter; its signals move a progress dialog and end in exportDone(), which
 * reports the outcome. A new export is refused while isExporting() holds. The export sheet is made
 * when first needed, and alerts attach to it while it is visible, otherwise to the window.
 * installExportCommands() connects all this to the menu actions.
 */
#include "workspace/window/ExportCommands.h"

#include "project/ExportConfig.h"
#include "project/ProjectFile.h"
#include "project/SettingCatalogue.h"
#include "workspace/ExportConfigTableModel.h"
#include "workspace/window/ExportSheet.h"
#include "workspace/window/MainWindow.h"
#include "workspace/MyDocument.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QUrl>

namespace lk {

ExportCommands::ExportCommands(MainWindow& window)
    : QObject(&window)
    , m_window(window)
{
    // A new export folder changes which configurations would overwrite files.
    window.document().dispatcher().setReaction(settingKey::exportPath, [this](const QVariant&, const QVariant&) {
        recheckExistingFiles();
        showFolderInCommand();
    });
    // A relative export folder moves with the project.
    connect(&window.document(), &MyDocument::filePathChanged, this, &ExportCommands::showFolderInCommand);
    // Settings can also be replaced as a whole, as on opening or reverting, so the command text is
    // renewed then too.
    connect(&window.document(), &MyDocument::settingsTakenIntoUse, this, &ExportCommands::showFolderInCommand);
    // The connections report only later changes, so the present folder is shown once now.
    showFolderInCommand();
}

QString ExportCommands::exportFolder() const
{
    return m_window.document().exportFolder();
}

// The menu item names only the last part of the folder: for /work/game/fonts it reads Export into
// "fonts", while the tool tip and status tip give the full path. Without a folder the plain title
// is used and both tips are empty.
void ExportCommands::showFolderInCommand()
{
    const QString folder = exportFolder();
    QAction* command = m_window.actions().exportFiles;
    command->setText(folder.isEmpty() ? tr("&Export...") : tr("&Export into \"%1\"...").arg(QFileInfo(folder).fileName()));
    command->setToolTip(folder);
    command->setStatusTip(folder);
}

ExportCommands::~ExportCommands()
{
    // The configuration that is running finishes; nothing after it starts.
    delete m_exporter;
}

// Makes the sheet if there is none yet. Code that should act only on a sheet already made tests
// m_sheet instead of calling this.
ExportSheet* ExportCommands::sheet()
{
    if (!m_sheet) {
        m_sheet = new ExportSheet(m_window.document().model(), *this, &m_window);
        // The sheet shares the window's undo history: its edits are undone from it too.
        m_sheet->addAction(m_window.actions().undo);
        m_sheet->addAction(m_window.actions().redo);
    }
    return m_sheet;
}

// The sheet is preferred while it is visible, so that a window-modal dialog blocks the sheet and
// stays in front of it.
QWidget* ExportCommands::alertParent()
{
    if (m_sheet && m_sheet->isVisible())
        return m_sheet;
    return &m_window;
}

// open() returns at once, so the caller carries on while the alert is still showing, and several
// alerts can be up together. Each box deletes itself when it is closed.
void ExportCommands::showAlert(const QString& title, const QString& text)
{
    auto* alert = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, alertParent());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

// Asks each configuration again whether its file exists in the present export folder, and writes
// the array back only if at least one flag has flipped.
void ExportCommands::recheckExistingFiles()
{
    Model& model = m_window.document().model();
    QList<ExportConfig> configs = exportConfigsInSettings(model.modelDictionary());
    const QString folder = m_window.document().exportFolder();
    bool changed = false;
    for (ExportConfig& config : configs) {
        const bool before = config.fileAlreadyExists;
        config.checkFileExists(folder);
        changed = changed || before != config.fileAlreadyExists;
    }
    // The flag is not part of the project: refreshing it is no edit of the user's.
    if (changed)
        m_window.document().withoutUndoRegistration(
            [&] { model.setValue(settingKey::exportConfigArray, exportConfigArray(configs)); });
}

void ExportCommands::exportSettings()
{
    // Done before the sheet opens, so that it shows the folder as it is now and not as it was when
    // the path last changed.
    recheckExistingFiles();
    ExportSheet* shown = sheet();
    // A row selected earlier is kept; the first row is chosen only when there are rows and none is
    // selected.
    if (shown->tableModel()->rowCount() > 0 && shown->selectedRow() < 0)
        shown->selectRow(0);
    shown->open();
}

// More than a query: when validation fails it selects the faulty row, if the sheet has been made,
// and shows an alert. Validation hands back one problem at a time, so a list with two mistakes
// takes two attempts to clear.
bool ExportCommands::exportConfigIsValid()
{
    const QList<ExportConfig> configs = exportConfigsInSettings(m_window.document().model().modelDictionary());
    const std::optional<ExportConfigProblem> problem = validateExportConfigs(configs);
    if (!problem)
        return true;
    if (m_sheet)
        m_sheet->selectRow(problem->index);
    showAlert(problem->title, problem->text);
    return false;
}

// An invalid configuration keeps the sheet open. Visibility is tested first, so that no alert
// appears when there is nothing to close.
void ExportCommands::closeExportSheet()
{
    if (!m_sheet || !m_sheet->isVisible())
        return;
    if (!exportConfigIsValid())
        return;
    m_sheet->done(QDialog::Accepted);
}

void ExportCommands::exportFiles()
{
    if (isExporting() || !exportConfigIsValid())
        return;
    // Set before the call, because exportWithFileName() clears it when it has to give up, and
    // exportDone() clears it after acting on it. The wish thus does not carry over to a later
    // export.
    m_closeSheetAfterExport = true;
    exportWithFileName();
}

void ExportCommands::browseExportLocation()
{
    auto* panel = new QFileDialog(alertParent());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly, true);
    panel->setLabelText(QFileDialog::Accept, tr("Choose"));
    const QString folder = m_window.document().exportFolder();
    if (!folder.isEmpty())
        panel->setDirectory(folder);
    connect(panel, &QFileDialog::fileSelected, this, [this](const QString& chosen) {
        // Changing this key sets off the reaction from the constructor, which checks the existing
        // files again and renames the menu command.
        m_window.document().model().setValue(settingKey::exportPath, QFileInfo(chosen).absoluteFilePath());
    });
    panel->open();
}

void ExportCommands::duplicateExportConfig()
{
    ExportSheet* shown = sheet();
    const int row = shown->selectedRow();
    if (row < 0)
        return;
    shown->tableModel()->editor().duplicateExportConfig(row);
    // The count is taken after the copy is made: if the table grew from 3 rows to 4, row 3 is
    // selected. This relies on the editor appending the copy at the end.
    shown->selectRow(shown->tableModel()->rowCount() - 1);
}

// Does not validate the configurations itself; exportFiles() does that before calling. The checks
// that can refuse the export come before the exporter is made, so giving up needs no more than an
// alert and the reset of the closing flag.
void ExportCommands::exportWithFileName()
{
    if (isExporting())
        return;
    MyDocument& document = m_window.document();
    const QList<ExportConfig> configs = exportConfigsInSettings(document.model().modelDictionary());
    if (configs.isEmpty()) {
        showAlert(tr("No Export Configurations"), tr("At least one export configuration must exist"));
        m_closeSheetAfterExport = false;
        return;
    }

    // The settings as they would be saved, read back: every configuration starts from its own
    // copy of them, never from the live glyph records. Exporting edits nothing of the document.
    ProjectReadResult saved = readProjectData(document.dataOfType(MyDocument::FontNames::AsDrawn), document.displayName());
    if (!saved.settings) {
        showAlert(tr("Export Failed"), saved.error);
        m_closeSheetAfterExport = false;
        return;
    }
    // A relative export path names a folder beside the project, wherever the program was started.
    const QString folder = document.exportFolder();
    // A stored path that yields no folder is a relative one, such as "out/fonts", in a project
    // that has no folder yet. When the stored path is empty as well, the export goes on.
    if (folder.isEmpty() && !saved.settings->stringForKey(settingKey::exportPath).isEmpty()) {
        showAlert(tr("Export Failed"),
                  tr("The export folder \"%1\" is named from the project's folder, and the project has not been saved "
                     "yet. Save it, or choose the export folder.")
                      .arg(saved.settings->stringForKey(settingKey::exportPath)));
        m_closeSheetAfterExport = false;
        return;
    }
    // Only the copy gets the resolved folder, and before the exports are prepared from it; the
    // document keeps the path as it was entered.
    saved.settings->setValue(settingKey::exportPath, folder);
    QList<PreparedExport> exports;
    for (const ExportConfig& config : configs)
        exports.append(prepareConfigurationExport(*saved.settings, config));

    // Made without a parent, so it must be deleted by hand: exportDone() does it after a run, the
    // destructor if the window goes first.
    m_exporter = new WorkspaceExporter(std::move(exports));
    m_progress = new QProgressDialog(tr("Exporting into %1...").arg(folder), tr("Cancel"), 0, int(m_exporter->count()),
                                     alertParent());
    m_progress->setAttribute(Qt::WA_DeleteOnClose);
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(300);
    // By default the dialog resets and hides itself on reaching its maximum; with both switched
    // off it stays until exportDone() closes it.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    connect(m_progress, &QProgressDialog::canceled, m_exporter, &WorkspaceExporter::cancel);
    connect(m_exporter, &WorkspaceExporter::configurationStarted, this, [this](qsizetype index, qsizetype count) {
        if (!m_progress)
            return;
        // The text counts from 1 and the bar from 0: when the first of three starts, the label
        // says 1 of 3 and the bar stands at 0, as nothing is finished yet.
        m_progress->setLabelText(tr("Exporting configuration %1 of %2 into %3")
                                     .arg(index + 1)
                                     .arg(count)
                                     .arg(m_window.document().exportFolder()));
        m_progress->setValue(int(index));
    });
    connect(m_exporter, &WorkspaceExporter::finished, this, &ExportCommands::exportDone);
    m_exporter->start();
}

void ExportCommands::exportDone(const QList<ConfigurationOutcome>& outcomes)
{
    // The exporter is the sender of the signal being handled, so it must not be deleted on the
    // spot; deleteLater() waits for the event loop.
    m_exporter->deleteLater();
    // Cleared before exportFinished is emitted, so that a receiver finds no exporter left over
    // from this run.
    m_exporter = nullptr;
    if (m_progress)
        m_progress->close();

    const QString skipped = skippedFilesText(outcomes);
    const QString failed = failedExportsText(outcomes);
    const QString warnings = exportWarningsText(outcomes);
    // The sheet closes before the alerts are made, so that alertParent() gives them the window and
    // not a sheet that is going away.
    if (m_closeSheetAfterExport && m_sheet && m_sheet->isVisible())
        m_sheet->done(QDialog::Accepted);
    m_closeSheetAfterExport = false;
    if (!failed.isEmpty())
        showAlert(tr("Export Failed"), failed);
    if (!skipped.isEmpty())
        showAlert(tr("Files already exist"), skipped);
    if (!warnings.isEmpty())
        showAlert(tr("What the Engines Cannot Read"), warnings);
    // Comes last, with the exporter pointer and the closing flag already reset. Alerts may still
    // be on screen, since showAlert() does not wait for an answer.
    Q_EMIT exportFinished(outcomes);
}

// Shows the alert itself when the answer is no, so callers only have to return.
bool ExportCommands::canShare()
{
    if (!m_window.document().isUntitled())
        return true;
    showAlert(tr("Cannot share an unsaved project"),
              tr("Unable to share a project that has not been saved. Make sure that your current project has been saved "
                 "before sharing."));
    return false;
}

void ExportCommands::showInFileManager()
{
    if (!canShare())
        return;
    const QFileInfo file(m_window.document().filePath());
    // Opens the folder that holds the project file; the file is not selected in it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.absolutePath()));
}

void ExportCommands::copyPath()
{
    if (!canShare())
        return;
    QApplication::clipboard()->setText(QFileInfo(m_window.document().filePath()).absoluteFilePath());
}

// The object is a child of the window, which deletes it, so the caller must not. The lambdas hold
// the plain pointer and depend on that lifetime. The actions start disabled and become usable
// through provideCommand().
ExportCommands* installExportCommands(MainWindow& window)
{
    auto* commands = new ExportCommands(window);
    commands->setObjectName(QStringLiteral("exportCommands"));
    DocumentActions& actions = window.actions();
    window.provideCommand(actions.exportFiles, [commands] { commands->exportFiles(); });
    window.provideCommand(actions.exportSettings, [commands] { commands->exportSettings(); });
    window.provideCommand(actions.showInFileManager, [commands] { commands->showInFileManager(); });
    window.provideCommand(actions.copyPath, [commands] { commands->copyPath(); });
    return commands;
}

} // namespace lk
