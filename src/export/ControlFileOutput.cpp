/*
 * Delivers a writer's finished bytes, either by adding them to the export's shared file set or by
 * writing the control file directly, and reports failure as an ExportError.
 */
#include "export/ControlFileOutput.h"

#include "platform/FileSet.h"
#include "platform/Files.h"

namespace lk {

std::optional<ExportError> writeControlFile(const ExportRecord& record, const QByteArray& bytes)
{
    if (!record.controlFileName || record.controlFileName->isEmpty())
        return ExportError{QStringLiteral("No control file name was given for this export type.")};
    if (record.files) {
        if (record.files->add(*record.controlFileName, bytes, FileSet::Place::Last))
            return std::nullopt;
        // A failed add is an error even when the set gives no reason; the description is then
        // empty.
        const std::optional<FileWriteFailure> failure = record.files->failure();
        return ExportError{failure ? failure->reason : QString()};
    }
    if (const std::optional<QString> error = writeFileAtomically(*record.controlFileName, bytes))
        return ExportError{*error};
    return std::nullopt;
}

} // namespace lk
