#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lk {

QString standardizePath(const QString& path)
{
    QString p = path;
    if (p == QStringLiteral("~") || p.startsWith(QStringLiteral("~/")))
        p = QDir::homePath() + p.mid(1);
    if (p.isEmpty())
        return p;
    QString cleaned = QDir::cleanPath(p);
    return cleaned;
}

QString absolutePath(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

bool fileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool isDirectory(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool createFolderWithParents(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).isDir())
        return true;
    if (QFileInfo::exists(path))
        return false;
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // QSaveFile::commit() does not report a failed flush of its buffer (a full disk), so the
    // bytes are flushed and checked here before the temporary file may replace the target. A disk
    // that fills up first takes part of a write and says nothing ("Unknown error"); writing on
    // (the rest of the bytes, the rest of the buffer) until a write fails gives the system's reason.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0)
            break;
        written += step;
    }
    if (written != bytes.size() || !(file.flush() || file.flush())) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

namespace {

QString cannotOpen(const QString& path, const QString& because)
{
    return QStringLiteral("The file \u201c%1\u201d couldn\u2019t be opened because %2.")
        .arg(QFileInfo(path).fileName(), because);
}

// Why a file of this kind and size cannot be read; nothing when it can.
std::optional<QString> statProblem(const QString& path, const struct stat& info, qint64 maxBytes)
{
    if (S_ISDIR(info.st_mode))
        return cannotOpen(path, QStringLiteral("it is a folder"));
    if (!S_ISREG(info.st_mode))
        return cannotOpen(path, QStringLiteral("it is not a regular file"));
    if (info.st_size > maxBytes)
        return cannotOpen(path, QStringLiteral("it is larger than %1").arg(byteLimitText(maxBytes)));
    return std::nullopt;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString byteLimitText(qint64 bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(bytes / 1024);
    return QStringLiteral("%1 bytes").arg(bytes);
}

std::optional<QString> regularFileProblem(const QString& path, qint64 maxBytes)
{
    struct stat info;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return systemError(path.isEmpty() ? ENOENT : errno);
    return statProblem(path, info, maxBytes);
}

namespace {

// A descriptor of the regular file of at most maxBytes at the path, or -1 with the reason.
int openRegular(const QString& path, qint64 maxBytes, QString& error, qint64& size)
{
    // Without O_NONBLOCK, opening a pipe would wait for a writer that may never come; the kind
    // of file is then checked on what was opened, not on the name, which could change meanwhile.
    const int fd = path.isEmpty()
        ? -1
        : ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = systemError(path.isEmpty() ? ENOENT : errno);
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        error = systemError(errno);
    } else if (const std::optional<QString> problem = statProblem(path, info, maxBytes)) {
        error = *problem;
    } else {
        size = info.st_size;
        return fd;
    }
    ::close(fd);
    return -1;
}

} // namespace

std::optional<QString> openRegularFile(QFile& file, const QString& path, qint64 maxBytes)
{
    QString error;
    qint64 size = 0;
    const int fd = openRegular(path, maxBytes, error, size);
    if (fd < 0)
        return error;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    return std::nullopt;
}

ReadResult readFile(const QString& path, qint64 maxBytes)
{
    ReadResult result;
    qint64 size = 0;
    const int fd = openRegular(path, maxBytes, result.error, size);
    if (fd < 0)
        return result;
    // The size is only a hint: a file that grows past the limit while it is read is refused.
    result.bytes.reserve(qsizetype(size));
    constexpr qsizetype kChunk = 1 << 20;
    while (result.error.isEmpty() && !result.ok) {
        const qsizetype old = result.bytes.size();
        if (old > maxBytes) {
            result.error = cannotOpen(path, QStringLiteral("it is larger than %1").arg(byteLimitText(maxBytes)));
            break;
        }
        result.bytes.resize(old + std::min<qsizetype>(kChunk, qsizetype(maxBytes) + 1 - old));
        const ssize_t got = ::read(fd, result.bytes.data() + old, size_t(result.bytes.size() - old));
        result.bytes.resize(old + std::max<ssize_t>(got, 0));
        if (got < 0 && errno != EINTR)
            result.error = systemError(errno);
        result.ok = got == 0;
    }
    ::close(fd);
    if (!result.ok)
        result.bytes.clear();
    return result;
}

QString lastPathComponent(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? p : p.mid(slash + 1);
}

QString deletingLastPathComponent(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/");
    return p.left(slash);
}

QString deletingPathExtension(const QString& path)
{
    const QString last = lastPathComponent(path);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return path;
    return path.left(path.size() - (last.size() - dot));
}

} // namespace lk
