/*
 * Turns project bytes into a settings dictionary and back, using the same class table in both
 * directions so that the records written are known when read. Reading from a path loads the bytes
 * and hands them to the parser for data in memory; a failure at either stage gives an error and
 * leaves the settings absent. Writing encodes the whole dictionary before it touches the file.
 */
#include "project/ProjectFile.h"

#include "platform/Files.h"
#include "project/ProjectArchive.h"


namespace lk {

namespace {

QString refusal(const QString& name, const QString& reason)
{
    return QStringLiteral("Letterkiln project file '%1' is not a valid project: %2").arg(name, reason);
}

// Called only once the root is known not to be an object, so that type has no case here.
QString describeType(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantList: return QStringLiteral("an array");
    case QMetaType::QString: return QStringLiteral("a string");
    case QMetaType::Bool: return QStringLiteral("a bool");
    case QMetaType::LongLong:
    case QMetaType::Double: return QStringLiteral("a number");
    default: return QStringLiteral("null");
    }
}

} // namespace

ProjectReadResult readProjectFile(const QString& path, QByteArray* bytesRead)
{
    ProjectReadResult result;
    const ReadResult read = readFile(path, kMaxArchiveBytes);
    if (!read.ok) {
        result.error = QStringLiteral("Letterkiln project file '%1' could not be read: %2").arg(path, read.error);
        return result;
    }
    // Set before parsing, so the caller has the bytes even when their content is refused; a failed
    // read leaves it untouched.
    if (bytesRead)
        *bytesRead = read.bytes;
    return readProjectData(read.bytes, path);
}

ProjectReadResult readProjectData(const QByteArray& bytes, const QString& nameForMessages)
{
    ProjectReadResult result;
    const UnarchiveResult archive = unarchive(bytes, projectArchiveClasses());
    if (!archive.ok()) {
        result.error = refusal(nameForMessages, archive.error);
        return result;
    }
    if (archive.root.typeId() != QMetaType::QVariantMap) {
        result.error = refusal(nameForMessages,
                               QStringLiteral("its root value is %1, not an object").arg(describeType(archive.root)));
        return result;
    }
    result.settings = SettingsDictionary(archive.root.toMap());
    return result;
}

QByteArray projectData(const SettingsDictionary& settings)
{
    return archivedData(settings.map(), projectArchiveClasses());
}

std::optional<QString> writeProjectFile(const QString& path, const SettingsDictionary& settings)
{
    return writeFileAtomically(path, projectData(settings));
}

// The empty name would appear only in an error text, which is dropped here; a failed read back
// gives empty settings.
SettingsDictionary deepCopyOfSettings(const SettingsDictionary& settings)
{
    // Whatever was written here is readable here: the archive refuses only foreign text.
    return readProjectData(projectData(settings), QString()).settings.value_or(SettingsDictionary());
}

} // namespace lk
