#pragma once
// Which file a project window last read or wrote: its size, modification time and a hash of its
// bytes. A save in place first checks that the file on disk is still that one, so that what
// another program wrote meanwhile is never overwritten unseen.

#include <QByteArray>
#include <QString>

namespace lk {

struct ProjectFileIdentity {
    qint64 size = -1;
    qint64 modifiedNanoseconds = 0;
    QByteArray hash; // SHA-256 of the bytes; empty for no file

    bool isNull() const { return hash.isEmpty(); }
    bool operator==(const ProjectFileIdentity&) const = default;

    // The file at path as it is now, holding these bytes (just read or just written).
    static ProjectFileIdentity of(const QString& path, const QByteArray& bytes);
};

} // namespace lk
