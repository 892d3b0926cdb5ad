/*
 * Joins a stat of the path with a hash of bytes the caller already holds, without reading the file
 * again.
 */
#include "workspace/ProjectFileIdentity.h"

#include <QCryptographicHash>
#include <QFile>
#include <sys/stat.h>

namespace lk {

ProjectFileIdentity ProjectFileIdentity::of(const QString& path, const QByteArray& bytes)
{
    ProjectFileIdentity identity;
    struct stat info {};
    // When stat fails the identity stays null, and InPlaceSave then compares nothing.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return identity;
    identity.size = qint64(info.st_size);
    identity.modifiedNanoseconds = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    identity.hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return identity;
}

} // namespace lk
