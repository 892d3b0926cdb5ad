#pragma once
// Paths and files: standardizing, existence, folders, atomic writes.

#include <QByteArray>
#include <QString>
#include <optional>

namespace lk {

// Expands a leading "~" and resolves "." and ".." components; a relative path stays relative.
QString standardizePath(const QString& path);
// Made absolute against the working directory (not standardized beyond that).
QString absolutePath(const QString& path);
bool fileExists(const QString& path); // anything at the path: file or folder
bool isDirectory(const QString& path);
// Creates the folder and any missing parents; true when it exists afterwards as a folder.
bool createFolderWithParents(const QString& path);
// Writes into a temporary file beside the target, then replaces the target; on failure the old
// file is untouched and the error's description is returned.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes);
// Plain write that replaces the file in place; false on failure.
bool writeFile(const QString& path, const QByteArray& bytes);
// The file's bytes, or the system's description of why they could not be read.
struct ReadResult {
    bool ok = false;
    QByteArray bytes;
    QString error;
};
ReadResult readFile(const QString& path);

// The last path component, and the path without it.
QString lastPathComponent(const QString& path);
QString deletingLastPathComponent(const QString& path);
// The path without the last component's extension (only the last one).
QString deletingPathExtension(const QString& path);

} // namespace lk
