#pragma once
// Reading and writing project files: a keyed archive in JSON whose root object
// is the settings dictionary itself.

#include "project/SettingsDictionary.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace lk {

struct ProjectReadResult {
    std::optional<SettingsDictionary> settings; // absent when the file was refused
    QString error;                              // one line naming the file and what is wrong
};

// With `bytesRead`, also the file's bytes as read (for telling later whether the file changed).
ProjectReadResult readProjectFile(const QString& path, QByteArray* bytesRead = nullptr);
ProjectReadResult readProjectData(const QByteArray& bytes, const QString& nameForMessages);
QByteArray projectData(const SettingsDictionary& settings);
// Atomic: a failed write leaves the old file. Returns the error's description.
std::optional<QString> writeProjectFile(const QString& path, const SettingsDictionary& settings);
// An independent deep copy made by writing and reading the archive.
SettingsDictionary deepCopyOfSettings(const SettingsDictionary& settings);

} // namespace lk
