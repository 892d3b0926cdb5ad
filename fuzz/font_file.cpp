// Font files are opened by path from the command line and from project files. Whatever a
// file holds, opening it and asking each face for its names, metrics, glyphs and kern table
// must answer without a crash, and lengths must come out as finite numbers.

#include "generator/KerningTable.h"
#include "platform/FontFace.h"
#include "platform/FontService.h"

#include "FuzzInputFile.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include FT_FONT_FORMATS_H

namespace {

// Glyph counts come from the file; a bound keeps one input's run short.
constexpr int kMaxGlyphsAsked = 2000;
constexpr double kPointSize = 32;

void requireFinite(double value)
{
    if (!std::isfinite(value))
        std::abort();
}

void requireFinite(const lk::Rect& r)
{
    requireFinite(r.origin.x);
    requireFinite(r.origin.y);
    requireFinite(r.size.width);
    requireFinite(r.size.height);
}

// FreeType is not instrumented, so the fuzzer cannot tell a CFF face from a TrueType one or a
// face of one glyph from one of hundreds. One counter per kind of face, in the section libFuzzer
// reads as extra coverage, makes the corpus keep one input of every kind to mutate.
__attribute__((used, section("__libfuzzer_extra_counters"))) uint8_t faceKindCounters[128];

size_t kindOfFace(const lk::Font& font, bool hasKernTable)
{
    static const char* const formats[] = {"TrueType", "CFF", "Type 1", "CID Type 1", "Type 42", "PFR", "Windows FNT", "BDF", "PCF"};
    QByteArray format;
    {
        auto guard = font.face()->lock();
        format = FT_Get_Font_Format(font.face()->face());
    }
    size_t kind = 0;
    while (kind < std::size(formats) && format != formats[kind])
        ++kind;
    const int glyphs = font.glyphCount();
    const size_t size = glyphs <= 1 ? 0 : glyphs <= 16 ? 1 : glyphs <= 256 ? 2 : 3;
    return (kind * 4 + size) * 2 + (hasKernTable ? 1 : 0);
}

void askEverything(const lk::Font& font)
{
    (void)font.familyName();
    (void)font.postScriptName();
    (void)font.displayName();
    (void)font.styleName();
    (void)font.isItalic();
    (void)font.isBold();
    if (font.unitsPerEm() <= 0)
        std::abort(); // every length below divides by it
    requireFinite(font.ascender());
    requireFinite(font.descender());
    requireFinite(font.leading());
    requireFinite(font.xHeight());
    requireFinite(font.capHeight());

    const int glyphs = std::min(font.glyphCount(), kMaxGlyphsAsked);
    for (int g = 0; g < glyphs; ++g) {
        const auto glyph = quint16(g);
        const lk::BezierPath outline = font.glyphOutline(glyph);
        requireFinite(outline.bounds());
        requireFinite(font.glyphBoundingRect(glyph));
        requireFinite(font.glyphAdvance(glyph));
    }
    // The character map: the Latin range the default projects use, surrogates and the last units.
    for (char16_t unit = 0; unit < 0x250; ++unit) {
        const quint16 glyph = font.glyphIndexForCharacter(unit);
        if (glyph != 0 && glyph >= font.glyphCount())
            std::abort();
    }
    for (char16_t unit : {u'\xD800', u'\xDFFF', u'\xE000', u'\xFFFD', u'\xFFFF'})
        (void)font.glyphIndexForCharacter(unit);

    const auto kern = font.tableData("kern");
    if (kern) {
        (void)lk::parseKernTable(*kern);
        (void)lk::kernTableProbeHasKerning(*kern);
    }
    ++faceKindCounters[kindOfFace(font, kern.has_value())];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static lk::fuzz::InputFile input(QStringLiteral(".ttf"));
    const QString& path = input.write(data, size);
    const bool supported = lk::FontService::isSupportedFontFile(path);
    const QList<lk::Font> fonts = lk::FontService::fontsFromFile(path, kPointSize);
    if (!supported && !fonts.isEmpty())
        std::abort();
    for (const lk::Font& font : fonts)
        askEverything(font);
    return 0;
}
