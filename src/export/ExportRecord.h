#pragma once
// The one structure every control-file writer reads: font facts, atlas size,
// file names, one entry per exported glyph and the kerning pairs. Writers do no
// metric computation beyond rounding or truncating what they read.

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace lk {

class FileSet;

struct ExportGlyphEntry {
    quint16 charId = 0;
    double x = 0;       // left edge in the atlas
    double y = 0;       // top edge, measured downwards from the top of the atlas
    double width = 0;
    double height = 0;
    double xoffset = 0;
    float xadvance = 0;
    float yoffset = 0;  // integral: rounded up
    int page = 0;
    int chnl = 0;
    QString letter;     // the character, or "space" for the three space characters
};

struct ExportKerningEntry {
    quint16 first = 0;  // character codes
    quint16 second = 0;
    int value = 0;      // pixels, truncated toward zero
};

struct ExportRecord {
    bool isItalic = false;
    bool isBold = false;
    QString fontFamilyName;
    double fontPointSize = 0;
    int glyphPadding = 0;
    int textureAtlasSpacing = 0;
    double lineHeight = 0;
    double base = 0;
    double scaleW = 0;
    double scaleH = 0;
    QString imageFileName;
    std::optional<QString> controlFileName; // absent for an unknown export type
    QString originalFileName;
    int count = 0;
    std::vector<ExportGlyphEntry> exportGlyphs;
    int kerningPairs = 0; // meaningful only with `kerning`
    // Keyed by the glyph-index pair (left << 16 | right), so it iterates in the order of the
    // ten-digit keys. Absent and present-but-empty differ.
    std::optional<std::map<quint32, ExportKerningEntry>> kerning;
    // When set, the control file joins this set of one export's files instead of being written
    // on its own; it reaches its place when the whole set does, after the pictures.
    FileSet* files = nullptr;
};

// A writer's failure: the control file could not be written.
struct ExportError {
    QString description;
};

} // namespace lk
