#include "platform/StagingFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace lk {

namespace {

// A record lists one export's files; 65536 glyph pictures take a few megabytes.
constexpr qint64 kMaxRecordBytes = 64ll * 1024 * 1024;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString uniqueName(const char* ending)
{
    return QStringLiteral(".letterkiln-%1-%2.%3")
        .arg(qint64(::getpid()))
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
        .arg(QLatin1String(ending));
}

// Whether the process that made a file of ours is gone. Names without a process (of earlier
// versions) count as gone; a process we may not signal is still there.
bool ownerIsGone(const QString& name)
{
    static const QRegularExpression withProcess(QStringLiteral("^\\.letterkiln-(\\d+)-[0-9a-f]+\\."));
    const QRegularExpressionMatch match = withProcess.match(name);
    if (!match.hasMatch())
        return true;
    bool ok = false;
    const qint64 pid = match.captured(1).toLongLong(&ok);
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return true;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// A name inside the folder: relative, and never climbing out of it. The record is a file anyone
// with the folder could write; it must not rename anything elsewhere.
bool staysInside(const QString& relative)
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative))
        return false;
    for (const QString& part : relative.split(QLatin1Char('/')))
        if (part == QStringLiteral("..") || part.isEmpty())
            return false;
    return true;
}

void finishRecord(const QDir& folder, const QString& recordPath)
{
    QFile record(recordPath);
    if (record.open(QIODevice::ReadOnly) && record.size() <= kMaxRecordBytes) {
        static const QRegularExpression temporaryName(QStringLiteral("^\\.letterkiln-[0-9a-f-]+\\.tmp$"));
        for (const QJsonValue& entry : QJsonDocument::fromJson(record.readAll()).array()) {
            const QJsonArray rename = entry.toArray();
            const QString temporary = rename.at(0).toString(), target = rename.at(1).toString();
            if (!temporaryName.match(temporary).hasMatch() || !staysInside(target))
                continue;
            // A temporary file already renamed is no longer there; the rename fails and changes nothing.
            std::rename(encoded(folder.filePath(temporary)).constData(), encoded(folder.filePath(target)).constData());
        }
    }
    ::unlink(encoded(recordPath).constData());
}

} // namespace

int writeAllBytes(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        data += written;
        left -= written;
    }
    return 0;
}

int createStagingTemporary(const QString& folder, QString& path)
{
    for (int attempt = 0; attempt < 64; ++attempt) {
        path = folder + QLatin1Char('/') + uniqueName("tmp");
        // 0666 before the umask, as for any file a program creates.
        const int fd = ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd >= 0 ? fd : -errno;
    }
    return -EEXIST;
}

int writeCommitRecord(const QString& folder, const std::vector<StagedRename>& renames, QString& recordPath)
{
    const QDir dir(folder);
    QJsonArray list;
    for (const StagedRename& rename : renames)
        list.append(QJsonArray{dir.relativeFilePath(QFileInfo(rename.temporary).absoluteFilePath()),
                               dir.relativeFilePath(QFileInfo(rename.target).absoluteFilePath())});
    QString temporary;
    const int fd = createStagingTemporary(folder, temporary);
    if (fd < 0)
        return -fd;
    int error = writeAllBytes(fd, QJsonDocument(list).toJson(QJsonDocument::Compact));
    if (::close(fd) != 0 && error == 0)
        error = errno;
    recordPath = folder + QLatin1Char('/') + uniqueName("commit");
    if (error == 0 && std::rename(encoded(temporary).constData(), encoded(recordPath).constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(encoded(temporary).constData());
    return error;
}

void finishInterruptedCommits(const QString& folder)
{
    const QDir dir(folder);
    const QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System;
    // Records first: they name temporary files that are not to be removed before their rename.
    for (const QString& name : dir.entryList({QStringLiteral(".letterkiln-*.commit")}, filters))
        finishRecord(dir, dir.filePath(name));
    for (const QString& name : dir.entryList({QStringLiteral(".letterkiln-*.tmp")}, filters)) {
        if (ownerIsGone(name))
            ::unlink(encoded(dir.filePath(name)).constData());
    }
}

} // namespace lk
