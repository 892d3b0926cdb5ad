#pragma once
// The one structure every control-file writer reads: font facts, atlas size,
// file names, one entry per exported glyph and the kerning pairs. Writers do no
// metric computation beyond rounding or truncating what they read.

#include <QString>
#include <optional>
#include <vector>

namespace lk {

class FileSet;

struct ExportGlyphEntry {
    char32_t charId = 0; // the code point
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
    char32_t first = 0; // code points
    char32_t second = 0;
    int value = 0;      // pixels, truncated toward zero

    bool operator==(const ExportKerningEntry&) const = default;
};

// The distance field the atlas holds, as engines name it.
struct ExportDistanceField {
    QString fieldType; // "sdf", "psdf", "msdf" or "mtsdf"
    int distanceRange = 0; // pixels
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
    // The page's channel fields: every channel holds the glyph, so readers that honour them keep
    // the page's colours. Off, the files say nothing of the channels.
    bool colourChannels = false;
    // Present only for an atlas of distance fields.
    std::optional<ExportDistanceField> distanceField;
    // One entry per ordered pair of characters whose glyphs kern, ordered by the pair of glyph
    // indices (the order of the ten-digit keys), then by the characters. Absent and
    // present-but-empty differ; the control files' counts are its size.
    std::optional<std::vector<ExportKerningEntry>> kerning;
    // When set, the control file joins this set of one export's files instead of being written
    // on its own; it reaches its place when the whole set does, after the pictures.
    FileSet* files = nullptr;
};

// The number of kerning entries as the control files state it: 0 without kerning. The export
// refuses far fewer entries than an int counts.
inline int kerningCount(const ExportRecord& record)
{
    return record.kerning ? int(record.kerning->size()) : 0;
}

// A writer's failure: the control file could not be written.
struct ExportError {
    QString description;
};

} // namespace lk
