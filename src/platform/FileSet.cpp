#include "platform/FileSet.h"

#include "platform/Files.h"
#include "platform/StagingFolder.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lk {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString folderOf(const QString& path)
{
    const QString folder = deletingLastPathComponent(path);
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

// Why the target itself cannot take a file, before anything is written: a rename would only find
// out after the files before it had been renamed.
std::optional<int> targetProblem(const QString& path)
{
    if (encoded(lastPathComponent(path)).size() > NAME_MAX)
        return ENAMETOOLONG;
    struct stat info;
    if (::stat(encoded(path).constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return EISDIR;
    // The file is written in the staging folder; its own folder must take it when it is renamed.
    const QByteArray folder = encoded(folderOf(path));
    if (::stat(folder.constData(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return errno;
    return std::nullopt;
}

// Holds an exclusive lock on a folder for its lifetime; concurrent commits into the folder wait.
class FolderLock {
public:
    explicit FolderLock(const QString& folder)
        : m_fd(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

} // namespace

QString FileWriteFailure::line() const
{
    return QStringLiteral("Could not write '%1': %2").arg(path, reason);
}

FileSet::FileSet(QString stagingFolder)
    : m_stagingFolder(QFileInfo(stagingFolder.isEmpty() ? QStringLiteral(".") : stagingFolder).absoluteFilePath())
{
    if (QFileInfo(m_stagingFolder).isDir()) {
        FolderLock lock(m_stagingFolder);
        finishInterruptedCommits(m_stagingFolder);
    }
}

FileSet::~FileSet()
{
    removeTemporaries();
}

bool FileSet::add(const QString& path, const QByteArray& bytes, Place place)
{
    return write(path, bytes, place, std::nullopt);
}

bool FileSet::addSideBySide(const QString& path, const QByteArray& bytes, qsizetype index)
{
    return write(path, bytes, Place::InOrder, index);
}

bool FileSet::mayWrite(std::optional<qsizetype> index) const
{
    return !m_failure || (index && m_failureIndex && *index < *m_failureIndex);
}

bool FileSet::write(const QString& path, const QByteArray& bytes, Place place, std::optional<qsizetype> index)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (!mayWrite(index))
            return false;
    }
    if (const std::optional<int> problem = targetProblem(path)) {
        fail(path, systemError(*problem), index);
        return false;
    }
    QString temporary;
    const int fd = createStagingTemporary(m_stagingFolder, temporary);
    if (fd < 0) {
        fail(path, systemError(-fd), index);
        return false;
    }
    int error = writeAllBytes(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(encoded(temporary).constData());
        fail(path, systemError(error), index);
        return false;
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    m_staged.push_back(Staged{path, temporary, place});
    return !m_failure;
}

bool FileSet::commit()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_failure)
        return false;
    if (m_staged.empty())
        return true;
    // The files marked last follow the others (the control file after its pictures, so that
    // whoever sees the new control file finds its pictures in place).
    std::stable_partition(m_staged.begin(), m_staged.end(), [](const Staged& s) { return s.place == Place::InOrder; });
    // Folders are locked in one order, so that two commits never wait for each other's lock.
    std::vector<QString> folders{m_stagingFolder};
    for (const Staged& staged : m_staged)
        folders.push_back(QFileInfo(folderOf(staged.target)).absoluteFilePath());
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    std::vector<std::unique_ptr<FolderLock>> locks;
    for (const QString& folder : folders)
        locks.push_back(std::make_unique<FolderLock>(folder));
    // A run killed during its renames since this set was begun is finished first, so that its
    // older files never follow these.
    finishInterruptedCommits(m_stagingFolder);

    std::vector<StagedRename> renames;
    for (const Staged& staged : m_staged)
        renames.push_back({staged.temporary, staged.target});
    QString record;
    if (const int error = writeCommitRecord(m_stagingFolder, renames, record); error != 0) {
        m_failure = FileWriteFailure{m_staged.front().target, systemError(error)};
        return false;
    }
    for (size_t i = 0; i < m_staged.size(); ++i) {
        const Staged& staged = m_staged[i];
        if (std::rename(encoded(staged.temporary).constData(), encoded(staged.target).constData()) != 0) {
            m_failure = FileWriteFailure{staged.target, systemError(errno)};
            // The files still waiting are removed with the set, and nothing is to be finished.
            m_staged.erase(m_staged.begin(), m_staged.begin() + qsizetype(i));
            ::unlink(encoded(record).constData());
            return false;
        }
    }
    ::unlink(encoded(record).constData());
    m_staged.clear();
    return true;
}

std::optional<FileWriteFailure> FileSet::failure() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_failure;
}

void FileSet::fail(const QString& path, const QString& reason, std::optional<qsizetype> index)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (mayWrite(index)) {
        m_failure = FileWriteFailure{path, reason};
        m_failureIndex = index;
    }
}

void FileSet::removeTemporaries()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    for (const Staged& staged : m_staged)
        ::unlink(encoded(staged.temporary).constData());
    m_staged.clear();
}

} // namespace lk
