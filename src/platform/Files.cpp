#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    // bytes are flushed and checked here before the temporary file may replace the target.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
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

ReadResult readFile(const QString& path)
{
    ReadResult result;
    QFile file(path);
    if (QFileInfo(path).isDir()) {
        result.error = QStringLiteral("The file \u201c%1\u201d couldn\u2019t be opened because it is a folder.")
                           .arg(QFileInfo(path).fileName());
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    result.bytes = file.readAll();
    result.ok = file.error() == QFileDevice::NoError;
    if (!result.ok)
        result.error = file.errorString();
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
