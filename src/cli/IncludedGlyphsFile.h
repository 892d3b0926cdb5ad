#pragma once
// The characters of an "-inf" file: every distinct character once, in order of appearance.

#include <QString>
#include <QtGlobal>
#include <variant>

namespace lk {

struct IncludedGlyphsFileError {
    QString description; // the system's words for why the file could not be read
};

// Every character of the Basic Multilingual Plane takes 190 KiB of UTF-8; twenty times that is
// room for any list of characters, and bounds what walking the text may cost.
inline constexpr qint64 kMaxIncludedGlyphsFileBytes = 4ll * 1024 * 1024;

// Reads the file as UTF-8, appends one blank and keeps each composed-sequence suffix the first
// time it occurs.
std::variant<QString, IncludedGlyphsFileError> readIncludedGlyphsFile(const QString& path);

} // namespace lk
