#include "platform/Font.h"

#include "platform/CodePoints.h"
#include "platform/FontFace.h"
#include "platform/FontOutline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include FT_ADVANCES_H
#include FT_BBOX_H
#include FT_TRUETYPE_TABLES_H

namespace lk {

namespace {

// Glyphs are read in font units and scaled here in double, so outlines stay exact.
constexpr FT_Int32 kUnscaledLoad = FT_LOAD_NO_SCALE;
// No font table we read comes near this; a larger claim is not trusted.
constexpr FT_ULong kMaxTableBytes = 64u << 20;

// Points per font unit; an opened face always has a positive em size.
double pointsPerUnit(const FontFace& face, double pointSize) { return pointSize / double(face.info().unitsPerEm); }

// A vertical metric of the face in points; 0 for the null font.
double inPoints(const std::shared_ptr<FontFace>& face, double pointSize, int FontFace::Info::*metric)
{
    return face ? double(face->info().*metric) * pointSize / double(face->info().unitsPerEm) : 0.0;
}

// Loads a glyph's outline in font units; false when the glyph has none.
bool loadUnscaledOutline(FT_Face face, quint16 glyph)
{
    return FT_Load_Glyph(face, glyph, kUnscaledLoad) == 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
}

FT_Int32 hintedLoadFlags(Hinting hinting)
{
    // Embedded bitmaps are left out: every effect is drawn from the outline.
    switch (hinting) {
    case Hinting::Light:
        return FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;
    case Hinting::Mono:
        return FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO;
    case Hinting::Full:
    case Hinting::None:
        break;
    }
    return FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;
}

// Loads a glyph's outline hinted at the point size, in 26.6 pixels; false when the size is one
// FreeType cannot hint at or the glyph has no outline. The size is set on every load because the
// face is shared by fonts of every size; unscaled loads ignore it.
bool loadHintedOutline(FT_Face face, quint16 glyph, double pointSize, Hinting hinting)
{
    const double size26Dot6 = std::round(pointSize * 64);
    if (!(size26Dot6 >= 1 && size26Dot6 <= double(0xFFFF) * 64))
        return false;
    return FT_Set_Char_Size(face, 0, FT_F26Dot6(size26Dot6), 72, 72) == 0
        && FT_Load_Glyph(face, glyph, hintedLoadFlags(hinting)) == 0
        && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
}

} // namespace

Font::Font(std::shared_ptr<FontFace> face, double pointSize) : m_face(std::move(face)), m_pointSize(pointSize) {}

Font Font::unresolved(UnresolvedNames names, double pointSize)
{
    Font font(nullptr, pointSize);
    font.m_unresolved = std::make_shared<const UnresolvedNames>(std::move(names));
    return font;
}

Font Font::withSize(double pointSize) const
{
    Font font(m_face, pointSize);
    font.m_unresolved = m_unresolved;
    font.m_hinting = m_hinting;
    return font;
}

Font Font::withHinting(Hinting hinting) const
{
    Font font = *this;
    font.m_hinting = hinting;
    return font;
}

Font Font::withFaceOfItsOwn() const
{
    if (!m_face)
        return *this;
    std::shared_ptr<FontFace> own = FontFace::openUnshared(m_face->filePath(), m_face->faceIndex());
    return own ? Font(std::move(own), m_pointSize).withHinting(m_hinting) : *this;
}

QString Font::filePath() const { return m_face ? m_face->filePath() : QString(); }
int Font::faceIndex() const { return m_face ? m_face->faceIndex() : 0; }
QString Font::familyName() const { return m_face ? m_face->info().familyName : QString(); }
QString Font::postScriptName() const { return m_face ? m_face->info().postScriptName : QString(); }
QString Font::displayName() const { return m_face ? m_face->info().fullName : QString(); }
QString Font::styleName() const { return m_face ? m_face->info().styleName : QString(); }

double Font::ascender() const { return inPoints(m_face, m_pointSize, &FontFace::Info::ascender); }
double Font::descender() const { return inPoints(m_face, m_pointSize, &FontFace::Info::descender); }
double Font::leading() const { return inPoints(m_face, m_pointSize, &FontFace::Info::lineGap); }
double Font::xHeight() const { return inPoints(m_face, m_pointSize, &FontFace::Info::xHeight); }
double Font::capHeight() const { return inPoints(m_face, m_pointSize, &FontFace::Info::capHeight); }
int Font::unitsPerEm() const { return m_face ? m_face->info().unitsPerEm : 0; }
bool Font::isItalic() const { return m_face && m_face->info().italic; }
bool Font::isBold() const { return m_face && m_face->info().bold; }
int Font::glyphCount() const { return m_face ? m_face->info().glyphCount : 0; }

quint16 Font::glyphIndexForCharacter(char32_t codePoint) const
{
    // A surrogate is half of a character's UTF-16 form; no font maps it.
    if (!m_face || !isCharacterCodePoint(codePoint))
        return 0;
    auto guard = m_face->lock();
    const FT_UInt glyph = FT_Get_Char_Index(m_face->face(), codePoint);
    return glyph < FT_UInt(m_face->info().glyphCount) ? quint16(glyph) : 0;
}

std::vector<Font::MappedCharacter> Font::characterMap() const
{
    std::vector<MappedCharacter> map;
    if (!m_face)
        return map;
    auto guard = m_face->lock();
    FT_Face face = m_face->face();
    const FT_UInt glyphCount = FT_UInt(m_face->info().glyphCount);
    FT_UInt glyph = 0;
    // The lookup above answers the same: surrogates and glyphs past the font's count map to nothing.
    // Codes come in increasing order; stopping at Unicode's end bounds a map that claims billions.
    for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0 && code <= kLastCodePoint;
         code = FT_Get_Next_Char(face, code, &glyph)) {
        if (glyph < glyphCount && isCharacterCodePoint(char32_t(code)))
            map.push_back({char32_t(code), quint16(glyph)});
    }
    return map;
}

BezierPath Font::glyphOutline(quint16 glyph) const
{
    return glyphShape(glyph).outline;
}

Font::GlyphShape Font::glyphShape(quint16 glyph) const
{
    GlyphShape shape;
    if (!m_face)
        return shape;
    shape.outline.moveTo({0, 0});
    if (glyph >= glyphCount())
        return shape;

    double scale = pointsPerUnit(*m_face, m_pointSize);
    auto guard = m_face->lock();
    FT_Face face = m_face->face();
    if (m_hinting != Hinting::None && loadHintedOutline(face, glyph, m_pointSize, m_hinting)) {
        // Light hinting moves nothing sideways, so its advance stays the exact one; the other
        // modes round advances to whole pixels, as the fitted outlines expect.
        shape.advance = m_hinting == Hinting::Light ? double(face->glyph->linearHoriAdvance) / 65536.0
                                                    : double(face->glyph->advance.x) / 64.0;
        scale = 1.0 / 64.0;
    } else {
        // Asked first: where the font keeps no separate advances, FreeType loads the glyph for it.
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face, glyph, kUnscaledLoad, &advance) == 0)
            shape.advance = double(advance) * scale;
        if (!loadUnscaledOutline(face, glyph))
            return shape;
    }
    const FT_Outline& loaded = face->glyph->outline;
    FT_BBox box;
    if (loaded.n_points != 0 && FT_Outline_Get_BBox(&face->glyph->outline, &box) == 0) {
        const double x0 = double(box.xMin) * scale, y0 = double(box.yMin) * scale;
        const double x1 = double(box.xMax) * scale, y1 = double(box.yMax) * scale;
        shape.bounds = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // At most one element per point, and a close per contour.
    shape.outline.reserve(1 + qsizetype(std::max<int>(loaded.n_points, 0)) + std::max<int>(loaded.n_contours, 0));
    // A malformed outline yields no contours rather than half of them.
    appendFontOutline(loaded, scale, shape.outline);
    return shape;
}

Rect Font::glyphBoundingRect(quint16 glyph) const
{
    if (!m_face || glyph >= glyphCount())
        return Rect();
    if (m_hinting != Hinting::None)
        return glyphShape(glyph).bounds;
    const double scale = pointsPerUnit(*m_face, m_pointSize);
    FT_BBox box;
    {
        auto guard = m_face->lock();
        FT_Face face = m_face->face();
        if (!loadUnscaledOutline(face, glyph) || face->glyph->outline.n_points == 0
            || FT_Outline_Get_BBox(&face->glyph->outline, &box) != 0)
            return Rect();
    }
    const double x0 = double(box.xMin) * scale, y0 = double(box.yMin) * scale;
    const double x1 = double(box.xMax) * scale, y1 = double(box.yMax) * scale;
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

double Font::glyphAdvance(quint16 glyph) const
{
    if (!m_face || glyph >= glyphCount())
        return 0;
    if (m_hinting != Hinting::None)
        return glyphShape(glyph).advance;
    FT_Fixed advance = 0;
    {
        auto guard = m_face->lock();
        FT_Face face = m_face->face();
        if (const int strike = m_face->info().colorStrike; strike >= 0) {
            // A picture's advance is in the pixels of its strike, the face's unit; only its
            // metrics are read, not the picture.
            if (FT_Select_Size(face, strike) != 0
                || FT_Load_Glyph(face, glyph, FT_LOAD_COLOR | FT_LOAD_BITMAP_METRICS_ONLY) != 0)
                return 0;
            advance = face->glyph->advance.x / 64;
        } else if (FT_Get_Advance(face, glyph, kUnscaledLoad, &advance) != 0) {
            return 0;
        }
    }
    return double(advance) * pointsPerUnit(*m_face, m_pointSize);
}

std::optional<QByteArray> Font::tableData(const char tag[4]) const
{
    if (!m_face)
        return std::nullopt;
    const FT_ULong sfntTag = FT_MAKE_TAG(FT_Byte(tag[0]), FT_Byte(tag[1]), FT_Byte(tag[2]), FT_Byte(tag[3]));
    auto guard = m_face->lock();
    FT_Face face = m_face->face();
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, sfntTag, 0, nullptr, &length) != 0 || length > kMaxTableBytes)
        return std::nullopt;
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (length > 0
        && FT_Load_Sfnt_Table(face, sfntTag, 0, reinterpret_cast<FT_Byte*>(bytes.data()), &length) != 0)
        return std::nullopt;
    return bytes;
}

bool Font::operator==(const Font& other) const
{
    const auto sameNames = [](const UnresolvedNames* a, const UnresolvedNames* b) {
        return a == b || (a && b && *a == *b);
    };
    const bool sameFace = (!m_face && !other.m_face && sameNames(unresolvedNames(), other.unresolvedNames()))
        || (m_face && other.m_face
            && (m_face == other.m_face
                || (m_face->filePath() == other.m_face->filePath() && m_face->faceIndex() == other.m_face->faceIndex())));
    return sameFace && m_pointSize == other.m_pointSize && m_hinting == other.m_hinting;
}

} // namespace lk
