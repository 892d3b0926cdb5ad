// Autosave in place, the versions it keeps and the recovery files of untitled projects.
#include "workspace/MyDocument.h"

#include "platform/Archive.h"
#include "platform/DiagnosticLog.h"
#include "platform/Files.h"
#include "project/ProjectFile.h"
#include "workspace/ProjectVersions.h"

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

void MyDocument::scheduleAutosave()
{
    if (m_documentLoaded && !m_viewingMode)
        m_autosaveTimer.start();
}

void MyDocument::autosave()
{
    m_autosaveTimer.stop();
    if (m_viewingMode || !isEdited())
        return;
    if (!isUntitled()) {
        if (auto error = save())
            Q_EMIT autosaveFailed(*error);
        return;
    }
    if (m_recoveryPath.isEmpty()) {
        if (!createFolderWithParents(recoveryFolder())) {
            Q_EMIT autosaveFailed(tr("The folder '%1' could not be made.").arg(recoveryFolder()));
            return;
        }
        const QString path = recoveryFolder() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces)
            + QLatin1Char('.') + fileExtension();
        if (!lockRecoveryFile(path)) {
            Q_EMIT autosaveFailed(tr("The recovery file '%1' could not be locked.").arg(path));
            return;
        }
        m_recoveryPath = path;
    }
    if (auto error = writeTo(m_recoveryPath))
        Q_EMIT autosaveFailed(*error);
}

std::optional<QString> MyDocument::saveInPlace()
{
    const QByteArray bytes = dataOfType();
    if (QFileInfo::exists(m_filePath)) {
        // Whatever replaced the project on disk since it was opened is not ours to overwrite.
        const ProjectReadResult current = readProjectFile(m_filePath);
        if (!current.settings)
            return tr("'%1' no longer holds a Letterkiln project, so it was not overwritten.").arg(m_filePath);
        const ReadResult previous = readFile(m_filePath, kMaxArchiveBytes);
        if (previous.ok && previous.bytes != bytes) {
            if (auto error = ProjectVersions(m_filePath).keep(previous.bytes))
                logDiagnostic(QStringLiteral("An earlier version of '%1' was not kept: %2").arg(m_filePath, *error));
        }
    }
    return writeFileAtomically(m_filePath, bytes);
}

bool MyDocument::lockRecoveryFile(const QString& path)
{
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
    if (!lockRecoveryFile(path))
        return tr("'%1' belongs to another running Letterkiln.").arg(path);
    m_model.setModelDictionary(std::move(*read.settings));
    m_recoveryPath = QFileInfo(path).absoluteFilePath();
    setEditedWithoutSteps(true);
    return std::nullopt;
}

void MyDocument::discardRecoveryFile()
{
    if (m_recoveryPath.isEmpty())
        return;
    QFile::remove(m_recoveryPath);
    m_recoveryPath.clear();
    m_recoveryLock.reset();
}

void MyDocument::setEditedWithoutSteps(bool edited)
{
    if (m_editedWithoutSteps == edited)
        return;
    const bool was = isEdited();
    m_editedWithoutSteps = edited;
    if (isEdited() != was)
        Q_EMIT editedChanged(isEdited());
}

} // namespace lk
