// Autosave in place, the versions it keeps and the recovery files of untitled projects.
#include "workspace/MyDocument.h"

#include "platform/DiagnosticLog.h"
#include "platform/Files.h"
#include "project/ProjectFile.h"
#include "workspace/InPlaceSave.h"
#include "workspace/ProjectFileLock.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QUuid>

namespace lk {

QString MyDocument::recoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery");
}

// Each change restarts the single-shot timer: with a delay of 1500 ms, edits at 0 and 1000 ms give
// one save at 2500 ms.
void MyDocument::scheduleAutosave()
{
    if (m_documentLoaded && !m_viewingMode)
        m_autosaveTimer.start();
}

// Shared by the document and the worker's job. The main thread fills it before the start and reads
// the result only after waitForDone(), so it needs no lock of its own.
struct MyDocument::SaveInFlight {
    SettingsDictionary settings; // archived on the worker
    InPlaceSave save;
    quint64 changeCount = 0;
    InPlaceSaveResult result; // written by the worker before it posts the outcome
};

// A project with a file is saved on the worker; an untitled one is written to its recovery file on
// the calling thread and stays edited, since it still has no file of its own.
void MyDocument::autosave()
{
    m_autosaveTimer.stop();
    if (m_viewingMode || !isEdited())
        return;
    if (!isUntitled()) {
        // A file another process has open, or one changed on disk, waits for the user.
        if (m_readOnly || m_fileChangedOnDisk)
            return;
        if (m_saveInFlight) {
            // Only noted: finishSaveInFlight() starts the timer again if edits remain, so several
            // requests during one write become one.
            m_autosaveAgain = true;
            return;
        }
        auto inFlight = std::make_shared<SaveInFlight>();
        // Archiving a project of large pictures takes far longer than a frame: only the copy of
        // the settings is made here.
        inFlight->settings = settingsAsSaved();
        // The bytes stay empty until the worker archives the settings. Path and identity are
        // copies, so the worker reads no document members.
        inFlight->save = InPlaceSave{m_filePath, QByteArray(), m_fileIdentity};
        inFlight->changeCount = m_changeCount;
        m_saveInFlight = inFlight;
        m_saveWorker.start([this, inFlight] {
            inFlight->save.bytes = projectData(inFlight->settings);
            // Let go once archived, so that the shared values are not held through the write.
            inFlight->settings = SettingsDictionary();
            inFlight->result = inFlight->save.run();
            // The document waits for this worker before it goes, so it is there to take the outcome.
            QMetaObject::invokeMethod(this, [this] { finishSaveInFlight(); }, Qt::QueuedConnection);
        });
        return;
    }
    if (m_recoveryPath.isEmpty()) {
        if (!createFolderWithParents(recoveryFolder())) {
            Q_EMIT autosaveFailed(tr("The folder '%1' could not be made.").arg(recoveryFolder()));
            return;
        }
        const QString path = recoveryFolder() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces)
            + QLatin1Char('.') + fileExtension();
        // The path is stored only once its lock is held; after a failure the next autosave tries
        // again under a new name.
        if (!lockRecoveryFile(path)) {
            Q_EMIT autosaveFailed(tr("The recovery file '%1' could not be locked.").arg(path));
            return;
        }
        m_recoveryPath = path;
    }
    if (auto error = writeTo(m_recoveryPath))
        Q_EMIT autosaveFailed(*error);
}

// Reached from the worker's queued call and directly from save(), saveAs() and revert(). Whichever
// comes first takes the outcome; a late queued call returns here if no newer save has begun.
void MyDocument::finishSaveInFlight()
{
    if (!m_saveInFlight)
        return;
    m_saveWorker.waitForDone();
    // Emptied before the outcome is handled, so that slots called from there see no write in
    // progress and can't take the same result twice.
    const std::shared_ptr<SaveInFlight> done = std::move(m_saveInFlight);
    m_saveInFlight.reset();
    // A file changed on disk has its own signal, so it is not reported as a failed autosave too.
    if (auto error = takeInPlaceResult(done->result, done->changeCount); error && !done->result.changedOnDisk)
        Q_EMIT autosaveFailed(*error);
    if (std::exchange(m_autosaveAgain, false) && isEdited())
        m_autosaveTimer.start();
}

bool MyDocument::takeFileLock(const QString& path)
{
    auto lock = std::make_unique<ProjectFileLock>(path);
    if (!lock->tryLock()) {
        m_fileHolder = lock->holder();
        return false;
    }
    m_fileLock = std::move(lock);
    return true;
}

void MyDocument::setReadOnly(bool readOnly, const QString& holder)
{
    // The holder is updated even when the flag stays the same; the signal follows the flag alone.
    m_fileHolder = holder;
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    Q_EMIT readOnlyChanged(readOnly);
}

std::optional<QString> MyDocument::keepEditsAsCopy()
{
    const QFileInfo original(m_filePath);
    QString path;
    // The empty path forces a first pass. If "Sans (my edits)" exists, number becomes 2 and "Sans
    // (my edits 2)" is tried.
    for (int number = 1; path.isEmpty() || QFileInfo::exists(path); ++number) {
        const QString suffix = number == 1 ? tr(" (my edits)") : tr(" (my edits %1)").arg(number);
        path = original.absolutePath() + QLatin1Char('/') + original.completeBaseName() + suffix + QLatin1Char('.')
            + fileExtension();
    }
    return saveAs(path);
}

std::optional<QString> MyDocument::reloadFromDisk()
{
    QByteArray bytes;
    ProjectReadResult read = readProjectFile(m_filePath, &bytes);
    if (!read.settings)
        return read.error;
    // The push makes the stack unclean, so setClean() has to follow it. Undoing this step brings
    // the earlier settings back as unsaved edits.
    replaceSettings(*read.settings, tr("Reload From Disk"));
    m_fileIdentity = ProjectFileIdentity::of(m_filePath, bytes);
    m_fileChangedOnDisk = false;
    m_undoStack.setClean();
    setEditedWithoutSteps(false);
    return std::nullopt;
}

bool MyDocument::lockRecoveryFile(const QString& path)
{
    // The lock lies beside the recovery file and is tried without waiting; a failure leaves the
    // lock held so far in place.
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    // A lock whose process is gone (killed, crashed) counts as stale and is taken over.
    if (!lock->tryLock(0))
        return false;
    m_recoveryLock = std::move(lock);
    return true;
}

std::optional<QString> MyDocument::readRecoveryFile(const QString& path)
{
    ProjectReadResult read = readProjectFile(path);
    if (!read.settings)
        return read.error;
    // Locked before the model is touched, so a refusal leaves the document as it was.
    if (!lockRecoveryFile(path))
        return tr("'%1' belongs to another running Letterkiln.").arg(path);
    m_model.setModelDictionary(std::move(*read.settings));
    m_recoveryPath = QFileInfo(path).absoluteFilePath();
    // Loading adds no undo step, so this flag alone marks the recovered work as unsaved.
    setEditedWithoutSteps(true);
    return std::nullopt;
}

void MyDocument::discardRecoveryFile()
{
    if (m_recoveryPath.isEmpty())
        return;
    // The file goes while its lock is still held, so no other process can claim it in between.
    QFile::remove(m_recoveryPath);
    m_recoveryPath.clear();
    m_recoveryLock.reset();
}

void MyDocument::setEditedWithoutSteps(bool edited)
{
    if (m_editedWithoutSteps == edited)
        return;
    // The signal follows the combined state: with unsaved steps on the stack, changing this flag
    // announces nothing.
    const bool was = isEdited();
    m_editedWithoutSteps = edited;
    if (isEdited() != was)
        Q_EMIT editedChanged(isEdited());
}

} // namespace lk
