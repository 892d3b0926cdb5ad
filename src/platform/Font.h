#pragma once
// A font face at a point size. One point is one pixel. Metrics are in points,
// outlines are in points with the glyph origin at (0, 0), y up: exact (unhinted) by
// default, or fitted to the pixel grid by FreeType's hinting at the font's size.
//
// A Font is a cheap value: copies share one opened face. FreeType faces are not
// thread-safe, so every call into the face takes the face's lock; renderers
// read outlines and metrics up front and draw only from the extracted paths.

#include "platform/BezierPath.h"
#include "platform/ColorGlyph.h"
#include "platform/Geometry.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace lk {

class FontFace; // the opened FreeType face, shared between copies

// How glyph outlines are fitted to the pixel grid before they are drawn.
enum class Hinting {
    None,  // the exact outline
    Light, // fitted vertically only (FreeType's light target); advances stay exact
    Full,  // the font's own instructions, or FreeType's auto-hinter where it has none
    Mono,  // fitted for drawing with every pixel fully on or off
};

class Font {
public:
    Font() = default; // the null font: every query answers 0 or empty
    // The names a project gave a font this machine cannot open. Such a font is null and answers
    // every query as the null font does; only saving the project reads them, to write them back.
    struct UnresolvedNames {
        QString postScriptName;
        QString family;
        QString filePath;
        bool operator==(const UnresolvedNames&) const = default;
    };
    static Font unresolved(UnresolvedNames names, double pointSize);
    // Null except for such a font.
    const UnresolvedNames* unresolvedNames() const { return m_unresolved.get(); }
    Font(std::shared_ptr<FontFace> face, double pointSize);

    bool isNull() const { return !m_face; }
    double pointSize() const { return m_pointSize; }
    // The same face at another size.
    Font withSize(double pointSize) const;
    Hinting hinting() const { return m_hinting; }
    // The same face and size with outlines, bounds and advances fitted as `hinting` asks.
    Font withHinting(Hinting hinting) const;
    // The same face at the same size, opened once more for the calling thread alone (its calls
    // take no lock another thread holds); this font itself when it cannot be opened again.
    Font withFaceOfItsOwn() const;

    QString filePath() const;
    int faceIndex() const;
    QString familyName() const;     // typographic family where the font names one
    QString postScriptName() const;
    QString displayName() const;    // the full name, e.g. "DejaVu Sans Bold"
    QString styleName() const;

    double ascender() const;  // points above the baseline
    double descender() const; // points below the baseline, negative
    double leading() const;   // line gap
    double xHeight() const;
    double capHeight() const;
    int unitsPerEm() const;
    bool isItalic() const;
    bool isBold() const;
    // Bit 0 italic, bit 1 bold, as the export's font facts read them.
    unsigned symbolicTraits() const { return (isItalic() ? 1u : 0u) | (isBold() ? 2u : 0u); }

    // Glyph index for a code point; 0 for a surrogate, a value beyond U+10FFFF or a missing glyph.
    quint16 glyphIndexForCharacter(char32_t codePoint) const;
    // Every character the font maps to a glyph, in code order, with its glyph index.
    struct MappedCharacter {
        char32_t code = 0;
        quint16 glyph = 0;
    };
    std::vector<MappedCharacter> characterMap() const;
    int glyphCount() const;
    // Outline of a glyph in points, appended after a move to (0, 0) at the glyph origin.
    BezierPath glyphOutline(quint16 glyph) const;
    // Tight bounds of the outline in points; the zero rectangle for an empty outline.
    Rect glyphBoundingRect(quint16 glyph) const;
    // Horizontal advance in points; whole points where full or mono hinting rounds it.
    double glyphAdvance(quint16 glyph) const;
    // The three above from one load of the glyph.
    struct GlyphShape {
        BezierPath outline;
        Rect bounds;
        double advance = 0;
    };
    GlyphShape glyphShape(quint16 glyph) const;

    // Whether some glyphs carry their own colours, and those colours for one glyph (null for a
    // glyph without them). COLR version 0 layers come first; a face of colour pictures gives the
    // picture of its strike.
    bool hasColorGlyphs() const;
    std::shared_ptr<const ColorGlyph> colorGlyph(quint16 glyph) const;

    // Raw bytes of an sfnt table, or nothing when the font has none.
    std::optional<QByteArray> tableData(const char tag[4]) const;

    // Same face (file and index) at the same size and hinting.
    bool operator==(const Font& other) const;
    bool operator!=(const Font& other) const { return !(*this == other); }

    const std::shared_ptr<FontFace>& face() const { return m_face; }

private:
    std::shared_ptr<FontFace> m_face;
    std::shared_ptr<const UnresolvedNames> m_unresolved;
    double m_pointSize = 0;
    Hinting m_hinting = Hinting::None;
};

} // namespace lk

Q_DECLARE_METATYPE(lk::Font)
