#pragma once
// One save of a project over its own file, made of copies only, so that it may run on a worker
// while the window goes on: the file on disk is checked to be the one the window last read or
// wrote, what it held is kept as an earlier version, and the new bytes replace it atomically.

#include "workspace/ProjectFileIdentity.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace lk {

struct InPlaceSaveResult {
    // Another program changed (or replaced) the file since it was read: nothing was written.
    bool changedOnDisk = false;
    std::optional<QString> error; // the system's reason a write failed; the old file stays
    ProjectFileIdentity written;  // the file as this save left it
};

struct InPlaceSave {
    QString path;
    QByteArray bytes;
    // The file as last read or written; a null identity (a new file) checks nothing.
    ProjectFileIdentity expected;

    InPlaceSaveResult run() const;
};

} // namespace lk
