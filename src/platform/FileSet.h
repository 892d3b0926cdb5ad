#pragma once
// The files of one export, written as one set. Every file first goes to a temporary file in the
// set's staging folder, the folder its targets lie in or below; only when all of them are complete
// are they renamed into place, in the order they were added with the files marked last after the
// others. A failure before that (a full disk, a file-size limit, a folder that takes no new files,
// a name too long, a folder where a file should go) removes the temporary files and leaves the
// earlier set whole.
//
// Before its renames a commit writes a record of them into the staging folder and removes it
// after the last one, all under a lock on each folder it renames into, so that runs exporting to
// the same names at once leave the complete set of one of them. A process killed between two
// renames leaves its record behind: the next set staged in that folder first finishes those renames
// (every file they name was complete), then removes the temporary files of processes that are gone.
// A kill at any moment thus leaves the old set or the new one, once the next run has looked.

#include <QByteArray>
#include <QString>
#include <mutex>
#include <optional>
#include <vector>

namespace lk {

struct FileWriteFailure {
    QString path;   // the file, or folder, that could not be written
    QString reason; // the system's words
    // "Could not write '<path>': <reason>"
    QString line() const;
};

class FileSet {
public:
    enum class Place { InOrder, Last };

    // Finishes what a killed run left in the folder (above) before anything is written.
    explicit FileSet(QString stagingFolder);
    // Removes every temporary file that was not renamed into place.
    ~FileSet();
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // Writes the bytes to a temporary file beside the target. May be called from several threads
    // at once. After the first failure nothing more is written; false from then on.
    bool add(const QString& path, const QByteArray& bytes, Place place = Place::InOrder);
    // The same for files written side by side, the index giving each its place among them. Of
    // their failures the one kept is that of the lowest index, whichever thread met its own
    // first, so that the failure told does not depend on timing.
    bool addSideBySide(const QString& path, const QByteArray& bytes, qsizetype index);
    // Renames the temporary files into place. False, with nothing renamed, after a failed add.
    bool commit();
    // The first failure, if any.
    std::optional<FileWriteFailure> failure() const;

private:
    struct Staged {
        QString target;
        QString temporary;
        Place place;
    };
    bool write(const QString& path, const QByteArray& bytes, Place place, std::optional<qsizetype> index);
    // Whether an add may still write: none failed yet, or only side-by-side ones placed after it.
    bool mayWrite(std::optional<qsizetype> index) const;
    void fail(const QString& path, const QString& reason, std::optional<qsizetype> index);
    void removeTemporaries();

    const QString m_stagingFolder;
    mutable std::mutex m_mutex;
    std::vector<Staged> m_staged;
    std::optional<FileWriteFailure> m_failure;
    std::optional<qsizetype> m_failureIndex; // set when a side-by-side add failed
};

} // namespace lk
