#pragma once
// Says that a running Letterkiln has a project file open. The lock is a file in the user's
// application data folder named by a hash of the project's path (the project's own folder may
// be read-only); a process that ends without letting go (killed, crashed) leaves a stale lock,
// which the next one takes over.

#include <QLockFile>
#include <QString>

namespace lk {

class ProjectFileLock {
public:
    explicit ProjectFileLock(const QString& projectPath);

    // False when another running process holds the file; holder() then says which.
    bool tryLock();
    // "process <pid> on <host>", as the holder wrote it.
    QString holder() const;

    static QString lockPathFor(const QString& projectPath);

private:
    QLockFile m_lock;
};

} // namespace lk
