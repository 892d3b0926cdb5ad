/*
 * Stores the former contents of a project file as numbered files in a folder of their own.
 * versions() reads that folder anew on every call, so the files themselves are the record and no
 * list is held in memory. keep() works from that list: it compares the bytes with the newest file,
 * writes the next number, and only after a successful write removes the oldest files.
 */
#include "workspace/ProjectVersions.h"

#include "platform/Files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace lk {

namespace {

const QString kVersionSuffix = QStringLiteral(".LetterkilnProject");

QString folderFor(const QString& projectPath)
{
    // One folder per project file, named by a hash of its path so that any path is a safe name.
    const QString canonical = QFileInfo(projectPath).absoluteFilePath();
    // Only the path counts here, not the contents: a project that is moved or renamed gets another
    // folder and starts again at version 1.
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/versions/")
        + QString::fromLatin1(hash);
}

} // namespace

ProjectVersions::ProjectVersions(const QString& projectPath)
    : m_folder(folderFor(projectPath))
{
}

QList<ProjectVersion> ProjectVersions::versions() const
{
    QList<ProjectVersion> list;
    const QDir dir(m_folder);
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*") + kVersionSuffix}, QDir::Files)) {
        bool ok = false;
        const int number = info.completeBaseName().toInt(&ok);
        if (ok && number > 0)
            list.append({info.absoluteFilePath(), number, info.lastModified()});
    }
    // Sorted as numbers, since by name 9 would come before 10; keep() relies on the first entry
    // being the newest.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.number > b.number; });
    return list;
}

std::optional<QString> ProjectVersions::keep(const QByteArray& previousBytes)
{
    const QList<ProjectVersion> existing = versions();
    if (!existing.isEmpty()) {
        // A newest file that cannot be opened counts as different, so the bytes are kept.
        QFile newest(existing.first().path);
        if (newest.open(QIODevice::ReadOnly) && newest.readAll() == previousBytes)
            return std::nullopt;
    }
    if (!createFolderWithParents(m_folder))
        return QStringLiteral("The folder '%1' for earlier versions could not be made.").arg(m_folder);
    const int number = existing.isEmpty() ? 1 : existing.first().number + 1;
    if (auto error = writeFileAtomically(m_folder + QLatin1Char('/') + QString::number(number) + kVersionSuffix,
                                         previousBytes))
        return error;
    // The list was read before the write, so 19 old files may stay beside the new one: of 20
    // entries only index 19, the oldest, goes.
    for (qsizetype i = kMaxVersions - 1; i < existing.size(); ++i)
        QFile::remove(existing[i].path);
    return std::nullopt;
}

} // namespace lk
