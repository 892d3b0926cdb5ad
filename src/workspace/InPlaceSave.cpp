#include "workspace/InPlaceSave.h"

#include "platform/Archive.h"
#include "platform/DiagnosticLog.h"
#include "platform/Files.h"
#include "workspace/ProjectVersions.h"

#include <QFileInfo>

namespace lk {

InPlaceSaveResult InPlaceSave::run() const
{
    InPlaceSaveResult result;
    // A file removed since (moved to the bin, say) is written again: nobody's work is in its place.
    if (QFileInfo::exists(path)) {
        const ReadResult current = readFile(path, kMaxArchiveBytes);
        if (!current.ok || (!expected.isNull() && ProjectFileIdentity::of(path, current.bytes) != expected)) {
            result.changedOnDisk = true;
            return result;
        }
        if (current.bytes != bytes) {
            if (auto error = ProjectVersions(path).keep(current.bytes))
                logDiagnostic(QStringLiteral("An earlier version of '%1' was not kept: %2").arg(path, *error));
        }
    }
    if ((result.error = writeFileAtomically(path, bytes)))
        return result;
    result.written = ProjectFileIdentity::of(path, bytes);
    return result;
}

} // namespace lk
