#pragma once
// Paths and files: standardizing, existence, folders, atomic writes.

#include <QByteArray>
#include <QFile>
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
// The file's bytes, or one line saying why they could not be read.
struct ReadResult {
    bool ok = false;
    QByteArray bytes;
    QString error;
};
// Files from outside are read only when they are regular files of at most maxBytes, through a
// buffer that never grows past that: a device (/dev/zero), a pipe that nobody writes, a folder or
// a file that grows while it is read is refused at once instead of stalling the reader or taking
// all memory. Every outside file (projects, included-glyphs files, pictures) is read through here.
ReadResult readFile(const QString& path, qint64 maxBytes);
// Opens the file read-only under the same rules, for readers that stream it (Qt's picture
// decoders); the reason when it is refused.
std::optional<QString> openRegularFile(QFile& file, const QString& path, qint64 maxBytes);
// Why the path cannot be read as a regular file of at most maxBytes, in the words readFile uses;
// nothing when it can. For readers that open files themselves (fonts are opened by FreeType).
std::optional<QString> regularFileProblem(const QString& path, qint64 maxBytes);
// "64 MiB": a byte limit as the refusals state it.
QString byteLimitText(qint64 bytes);

// The last path component, and the path without it.
QString lastPathComponent(const QString& path);
QString deletingLastPathComponent(const QString& path);
// The path without the last component's extension (only the last one).
QString deletingPathExtension(const QString& path);

} // namespace lk
