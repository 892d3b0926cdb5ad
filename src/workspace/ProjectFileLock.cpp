/*
 * Maps a project path to one lock file in the application data folder and tries to take it without
 * waiting; holder() is read after a refusal.
 */
#include "workspace/ProjectFileLock.h"

#include "platform/Files.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStandardPaths>

namespace lk {

ProjectFileLock::ProjectFileLock(const QString& projectPath)
    : m_lock(lockPathFor(projectPath))
{
}

QString ProjectFileLock::lockPathFor(const QString& projectPath)
{
    // The canonical path, so that a link or a "./" in the name finds the same lock.
    const QFileInfo info(projectPath);
    // The canonical path is empty for a file that does not exist yet, as in Save As to a new name,
    // so the absolute path stands in.
    const QString canonical = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/locks/")
        + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

bool ProjectFileLock::tryLock()
{
    // QLockFile does not create missing folders, so the first lock needs this.
    createFolderWithParents(QFileInfo(m_lock.fileName()).absolutePath());
    return m_lock.tryLock(0);
}

QString ProjectFileLock::holder() const
{
    qint64 pid = 0;
    QString host, application;
    if (!m_lock.getLockInfo(&pid, &host, &application))
        return QStringLiteral("another process");
    return QStringLiteral("process %1 on %2").arg(pid).arg(host);
}

} // namespace lk
