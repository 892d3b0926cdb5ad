#pragma once
// The folder where a file set's temporary files and its commit record live (FileSet.h): their
// names, and finishing what a killed run left there.
//
// A temporary file is named ".letterkiln-<pid>-<random>.tmp", so that it can be told whether its
// process is still running; a commit record ".letterkiln-<pid>-<random>.commit" lists the renames
// of one commit, each a temporary file and its target relative to the folder.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace lk {

struct StagedRename {
    QString temporary;
    QString target;
};

// Writes all the bytes: 0, or the errno of the first failure. A file-size limit shows as EFBIG
// (the program ignores SIGXFSZ) and a full disk as ENOSPC, possibly only when the file is closed.
int writeAllBytes(int fd, const QByteArray& bytes);

// A new file of this process in the folder, opened for writing: its descriptor, or -errno.
int createStagingTemporary(const QString& folder, QString& path);

// Writes the record of the renames into the folder, complete before it appears under its name:
// 0 and its path, or the errno of the failure.
int writeCommitRecord(const QString& folder, const std::vector<StagedRename>& renames, QString& recordPath);

// With the folder locked against other commits: makes the renames of every record left behind
// (each file they name was complete when it was written) and removes the record, then removes
// the temporary files whose process is gone.
void finishInterruptedCommits(const QString& folder);

} // namespace lk
