// Save, save as, save a copy, revert and closing, with their dialogs and alerts.
#include "workspace/window/MainWindow.h"

#include "workspace/MyDocument.h"
#include "workspace/window/QMDocumentController.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace lk {

namespace {

// Sheets for choosing where a project goes; window-modal, so nothing blocks the event loop.
QFileDialog* projectSaveDialog(MainWindow* window, const QString& title, const QString& suggestedPath)
{
    // The window is the parent and the dialog deletes itself on closing, so callers keep no
    // pointer. They connect to fileSelected first and then call open(), which returns at once.
    auto* dialog = new QFileDialog(window, title, suggestedPath,
                                   MainWindow::tr("Letterkiln projects (*.%1)").arg(MyDocument::fileExtension()));
    dialog->setObjectName(QStringLiteral("saveDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Added to a name typed without a suffix, so the path handed to fileSelected carries the
    // project extension.
    dialog->setDefaultSuffix(MyDocument::fileExtension());
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::WindowModal);
    return dialog;
}

// For an untitled project this is a bare file name with no folder: a display name of "Poster"
// gives "Poster", a dot and the extension. Otherwise it is the full path of the current file, so
// the dialog starts in that folder with that name filled in.
QString suggestedPath(MyDocument& document)
{
    return document.isUntitled() ? document.displayName() + QLatin1Char('.') + MyDocument::fileExtension()
                                 : document.filePath();
}

} // namespace

// An untitled project has no path to write to, so the command turns into Save As. In that case
// nothing has been written yet when this returns, because the dialog is still open.
void MainWindow::saveDocument()
{
    if (m_document->isUntitled()) {
        saveDocumentAs();
        return;
    }
    // An empty result means success; a value holds the text for the alert.
    if (auto error = m_document->save())
        showAlert(tr("The project could not be saved."), *error);
}

void MainWindow::saveDocumentAs()
{
    QFileDialog* dialog = projectSaveDialog(this, tr("Save As"), suggestedPath(*m_document));
    // Runs only when a file is chosen; cancelling leaves the document as it was. The recent files
    // are touched only after a successful save, with the path read back from the document rather
    // than the one the dialog gave.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        if (auto error = m_document->saveAs(path))
            showAlert(tr("The project could not be saved."), *error);
        else
            QMDocumentController::shared().noteRecentFile(m_document->filePath());
    });
    dialog->open();
}

void MainWindow::saveDocumentTo()
{
    QFileDialog* dialog = projectSaveDialog(this, tr("Save a Copy"), suggestedPath(*m_document));
    // Unlike Save As, a copy is not entered in the recent files, even when it succeeds.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        if (auto error = m_document->saveCopy(path))
            showAlert(tr("The copy could not be saved."), *error);
    });
    dialog->open();
}

void MainWindow::revertDocumentToSaved()
{
    // Without a file there is no saved state to go back to.
    if (m_document->isUntitled())
        return;
    // Made on the heap because open() returns before the answer is given; a box on the stack would
    // be gone by then.
    auto* question = new QMessageBox(QMessageBox::Question, tr("Revert to Saved"),
                                     tr("Revert \"%1\" to the version you opened?").arg(m_document->displayName()),
                                     QMessageBox::NoButton, this);
    question->setObjectName(QStringLiteral("revertQuestion"));
    question->setInformativeText(tr("Every change made since then is taken back. Undo brings the changes back."));
    QPushButton* revert = question->addButton(tr("Revert"), QMessageBox::DestructiveRole);
    QPushButton* cancel = question->addButton(QMessageBox::Cancel);
    // Return gives the answer that loses nothing.
    question->setDefaultButton(cancel);
    // Escape and the box's close button both count as Cancel, so only a click on Revert goes on.
    question->setEscapeButton(cancel);
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::WindowModal);
    // finished arrives however the box is closed, so the clicked button is what decides. The box
    // is still valid here, as Qt defers its deletion on close to the event loop.
    connect(question, &QMessageBox::finished, this, [this, question, revert] {
        if (question->clickedButton() != revert)
            return;
        if (auto error = m_document->revert())
            showAlert(tr("The project could not be reverted."), *error);
    });
    question->open();
}

// Asks without waiting: the answer is handled after this method has returned. closeDocument()
// relies on that and keeps the window open meanwhile.
void MainWindow::askAboutFileChangedOnDisk()
{
    auto* question = new QMessageBox(
        QMessageBox::Warning, tr("The project file was changed by another program."),
        tr("\"%1\" is no longer the file this window read: another program wrote it since. Your edits have not "
           "been written to it.\n\nKeep your edits in a copy beside it, or reload the file as the other program "
           "left it (Undo takes your edits back).")
            .arg(m_document->filePath()),
        QMessageBox::NoButton, this);
    question->setObjectName(QStringLiteral("fileChangedOnDiskQuestion"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* keep = question->addButton(tr("Keep My Edits in a Copy"), QMessageBox::AcceptRole);
    QPushButton* reload = question->addButton(tr("Reload From Disk"), QMessageBox::DestructiveRole);
    // As the only button with the reject role it also answers Escape. Its pointer is not kept,
    // because neither branch below matches it and the document then stays untouched.
    question->addButton(tr("Decide Later"), QMessageBox::RejectRole);
    question->setDefaultButton(keep);
    question->setWindowModality(Qt::WindowModal);
    connect(question, &QMessageBox::finished, this, [this, question, keep, reload] {
        if (question->clickedButton() == keep) {
            if (auto error = m_document->keepEditsAsCopy())
                showAlert(tr("The copy could not be saved."), *error);
            else
                QMDocumentController::shared().noteRecentFile(m_document->filePath());
        } else if (question->clickedButton() == reload) {
            if (auto error = m_document->reloadFromDisk())
                showAlert(tr("The project could not be reloaded."), *error);
        }
    });
    question->open();
}

// True means that the window may go; false means that it stays, because saving failed, the user
// cancelled, or an answer is still awaited. The order of the checks matters: each later one
// assumes that the earlier ones did not apply.
bool MainWindow::closeDocument()
{
    if (m_document->isViewingMode() || !m_document->isEdited()) {
        m_document->discardRecoveryFile();
        return true;
    }
    // Tested before the save in place below, which would otherwise write over what the other
    // program left in the file.
    if (m_document->fileChangedOnDisk()) {
        askAboutFileChangedOnDisk();
        return false;
    }
    // A failed save keeps the window open, so the edits are still there to be saved another way.
    if (!m_document->isUntitled() && !m_document->isReadOnly()) {
        // Projects with a file are saved in place; nothing is asked.
        if (auto error = m_document->save()) {
            showAlert(tr("The project could not be saved."), *error);
            return false;
        }
        return true;
    }
    // Reached only by edited projects that are untitled or read-only. Unlike the other questions
    // here, this one waits for its answer, since the return value depends on it.
    const auto answer = QMessageBox::question(
        this, tr("Save changes?"), tr("Do you want to save the changes made to \"%1\"?").arg(m_document->displayName()),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard) {
        m_document->discardRecoveryFile();
        return true;
    }
    if (answer == QMessageBox::Save) {
        saveDocumentAs();
        // Once saved, the window closes as asked.
        connect(m_document.get(), &MyDocument::filePathChanged, this, &QWidget::close, Qt::SingleShotConnection);
    }
    // Cancel ends here, and so does Save: the Save As dialog has only just opened, so this attempt
    // to close is turned down.
    return false;
}

} // namespace lk
