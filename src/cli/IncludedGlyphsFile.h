#pragma once
// The characters of an "-inf" file: every distinct character once, in order of appearance.

#include <QString>
#include <variant>

namespace lk {

struct IncludedGlyphsFileError {
    QString description; // the system's words for why the file could not be read
};

// Reads the file as UTF-8, appends one blank and keeps each composed-sequence suffix the first
// time it occurs.
std::variant<QString, IncludedGlyphsFileError> readIncludedGlyphsFile(const QString& path);

} // namespace lk
