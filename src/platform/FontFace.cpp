#include "platform/FontFace.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>

#include FT_BBOX_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

namespace lk {

namespace {

// One FreeType library for the process. Creating and releasing faces on a shared
// library must be serialised; calls into one face are guarded by that face's own lock.
struct Library {
    FT_Library library = nullptr;
    std::mutex mutex;
};

Library& freeTypeLibrary()
{
    // Never torn down: faces may still be released while static objects are destroyed.
    static Library* const instance = [] {
        auto* created = new Library;
        if (FT_Init_FreeType(&created->library) != 0) {
            created->library = nullptr;
        } else {
            // Full hinting runs the font's own instructions in both directions, so stems land on
            // whole pixels; FreeType's default interpreter leaves the horizontal to subpixel
            // positioning, which a bitmap font cannot do. Unhinted loads ignore this.
            FT_UInt fullInstructions = TT_INTERPRETER_VERSION_35;
            FT_Property_Set(created->library, "truetype", "interpreter-version", &fullInstructions);
        }
        return created;
    }();
    return *instance;
}

// Opened faces by (absolute path, index), so that lookups of the same face share it.
struct FaceCache {
    std::mutex mutex;
    std::map<std::pair<QString, int>, std::weak_ptr<FontFace>> faces;
};

FaceCache& faceCache()
{
    static FaceCache* const instance = new FaceCache;
    return *instance;
}

FT_Face openFreeTypeFace(const QString& path, FT_Long index, FT_Error* error = nullptr)
{
    Library& lib = freeTypeLibrary();
    if (!lib.library)
        return nullptr;
    const QByteArray encodedPath = QFile::encodeName(path);
    std::lock_guard<std::mutex> guard(lib.mutex);
    FT_Face face = nullptr;
    const FT_Error opened = FT_New_Face(lib.library, encodedPath.constData(), index, &face);
    if (error)
        *error = opened;
    return opened == 0 ? face : nullptr;
}

// FreeType's own words for its errors; its build leaves out FT_Error_String.
QString freeTypeErrorText(FT_Error error)
{
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST }
    static const struct {
        FT_Error code;
        const char* text;
    } kErrors[] =
#include FT_ERRORS_H
        ;
    for (const auto& known : kErrors) {
        if (known.code == error)
            return QString::fromLatin1(known.text);
    }
    return QStringLiteral("error %1").arg(error);
}

// The number of faces a collection's header claims; nothing for a file that is no collection.
std::optional<quint32> collectionFaceClaim(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("ttcf"))
        return std::nullopt;
    const auto* b = reinterpret_cast<const uchar*>(header.constData()) + 8;
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

// Why FreeType refused the file. A collection that claims more faces than its bytes could describe
// is refused before any face is read: each face takes at least its offset and a table directory.
QString refusalText(const QString& path, FT_Error error)
{
    if (const std::optional<quint32> claimed = collectionFaceClaim(path); claimed && error == FT_Err_Array_Too_Large)
        return QStringLiteral("it claims %1 faces, more than a collection of %2 bytes can hold")
            .arg(*claimed)
            .arg(QFileInfo(path).size());
    return QStringLiteral("FreeType refuses it (%1)").arg(freeTypeErrorText(error));
}

void closeFreeTypeFace(FT_Face face)
{
    std::lock_guard<std::mutex> guard(freeTypeLibrary().mutex);
    FT_Done_Face(face);
}

QString decodeUtf16BigEndian(const FT_Byte* bytes, FT_UInt length)
{
    QString text;
    text.reserve(int(length / 2));
    for (FT_UInt i = 0; i + 1 < length; i += 2)
        text.append(QChar(char16_t((bytes[i] << 8) | bytes[i + 1])));
    return text;
}

// Lower is better: Windows US English, other Windows English, any Windows Unicode name,
// the Unicode platform, then Macintosh Roman English (taken only when it is plain ASCII).
int nameRank(const FT_SfntName& name)
{
    if (name.platform_id == TT_PLATFORM_MICROSOFT
        && (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_UCS_4
            || name.encoding_id == TT_MS_ID_SYMBOL_CS)) {
        if (name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES)
            return 0;
        return (name.language_id & 0x3FF) == 0x09 ? 1 : 2;
    }
    if (name.platform_id == TT_PLATFORM_APPLE_UNICODE)
        return 3;
    if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN
        && name.language_id == TT_MAC_LANGID_ENGLISH)
        return 4;
    return -1;
}

QString decodeName(const FT_SfntName& name)
{
    if (name.platform_id == TT_PLATFORM_MACINTOSH) {
        const auto* begin = name.string;
        const auto* end = name.string + name.string_len;
        if (std::any_of(begin, end, [](FT_Byte b) { return b >= 0x80; }))
            return QString();
        return QString::fromLatin1(reinterpret_cast<const char*>(begin), qsizetype(name.string_len));
    }
    return decodeUtf16BigEndian(name.string, name.string_len);
}

// The best-ranked non-empty entry of the name table with this name ID.
QString sfntName(FT_Face face, FT_UShort nameId)
{
    QString best;
    int bestRank = -1;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameId)
            continue;
        const int rank = nameRank(name);
        if (rank < 0 || (bestRank >= 0 && rank >= bestRank))
            continue;
        const QString text = decodeName(name);
        if (text.isEmpty())
            continue;
        best = text;
        bestRank = rank;
    }
    return best;
}

// The first of the names, in the order given, that the name table holds; otherwise the fallback.
QString firstName(FT_Face face, std::initializer_list<FT_UShort> nameIds, const QString& fallback)
{
    for (const FT_UShort nameId : nameIds) {
        const QString name = sfntName(face, nameId);
        if (!name.isEmpty())
            return name;
    }
    return fallback;
}

// Top of the outline of the glyph for a character, in font units; 0 when there is none.
int outlineTop(FT_Face face, FT_ULong character)
{
    const FT_UInt glyph = FT_Get_Char_Index(face, character);
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0
        || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_points == 0)
        return 0;
    FT_BBox box;
    if (FT_Outline_Get_BBox(&face->glyph->outline, &box) != 0)
        return 0;
    return int(box.yMax);
}

} // namespace

std::shared_ptr<FontFace> FontFace::open(const QString& path, int index)
{
    if (path.isEmpty() || index < 0)
        return nullptr;
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    const std::pair<QString, int> key(absolutePath, index);

    FaceCache& cache = faceCache();
    std::lock_guard<std::mutex> guard(cache.mutex);
    if (auto it = cache.faces.find(key); it != cache.faces.end()) {
        if (auto shared = it->second.lock())
            return shared;
    }
    std::erase_if(cache.faces, [](const auto& entry) { return entry.second.expired(); });

    std::shared_ptr<FontFace> opened = openNew(absolutePath, index);
    if (opened)
        cache.faces[key] = opened;
    return opened;
}

std::shared_ptr<FontFace> FontFace::openUnshared(const QString& path, int index)
{
    if (path.isEmpty() || index < 0)
        return nullptr;
    return openNew(QFileInfo(path).absoluteFilePath(), index);
}

std::shared_ptr<FontFace> FontFace::openNew(const QString& absolutePath, int index)
{
    FT_Face face = openFreeTypeFace(absolutePath, index);
    if (!face)
        return nullptr;
    // Without scalable outlines or a positive em size nothing could be measured or drawn, except
    // in a face of colour pictures (emoji), which is measured in the pixels of its strike.
    const bool colorPictures = FT_HAS_COLOR(face) && FT_HAS_FIXED_SIZES(face) && face->num_fixed_sizes > 0;
    if ((!FT_IS_SCALABLE(face) || face->units_per_EM == 0) && !colorPictures) {
        closeFreeTypeFace(face);
        return nullptr;
    }
    std::shared_ptr<FontFace> opened(new FontFace(face, absolutePath, index));
    // A face of colour pictures whose strike could not be read has no unit to measure by.
    return opened->info().unitsPerEm > 0 ? opened : nullptr;
}

FontFace::FaceCount FontFace::faceCountInFile(const QString& path)
{
    FT_Error error = 0;
    FT_Face face = openFreeTypeFace(path, -1, &error);
    if (!face)
        return FaceCount{0, refusalText(path, error)};
    const int count = int(std::max<FT_Long>(face->num_faces, 0));
    closeFreeTypeFace(face);
    return FaceCount{count, QString()};
}

FontFace::FontFace(FT_Face face, QString path, int index) : m_face(face), m_path(std::move(path)), m_index(index)
{
    readInfo();
}

FontFace::~FontFace() { closeFreeTypeFace(m_face); }

void FontFace::readStrikeInfo()
{
    // The largest strike gives the sharpest pictures when they are scaled to the size asked.
    int best = 0;
    for (int i = 1; i < m_face->num_fixed_sizes; ++i) {
        if (m_face->available_sizes[i].y_ppem > m_face->available_sizes[best].y_ppem)
            best = i;
    }
    const int ppem = int((m_face->available_sizes[best].y_ppem + 32) >> 6);
    if (ppem <= 0 || FT_Select_Size(m_face, best) != 0)
        return; // unitsPerEm stays 0: open() refuses the face
    m_info.colorStrike = best;
    m_info.unitsPerEm = ppem;
    const FT_Size_Metrics& metrics = m_face->size->metrics;
    m_info.ascender = int(metrics.ascender >> 6);
    m_info.descender = int(metrics.descender >> 6);
    m_info.lineGap = std::max(0, int(metrics.height >> 6) - (m_info.ascender - m_info.descender));
}

void FontFace::readInfo()
{
    auto guard = lock();
    Info& info = m_info;
    info.unitsPerEm = m_face->units_per_EM;
    info.glyphCount = int(std::clamp<FT_Long>(m_face->num_glyphs, 0, 0x10000));
    info.colorGlyphs = FT_HAS_COLOR(m_face);

    // FreeType takes these from hhea, or from OS/2 where hhea leaves them empty.
    info.ascender = m_face->ascender;
    info.descender = m_face->descender;
    info.lineGap = std::max(0, int(m_face->height) - (info.ascender - info.descender));
    if (!FT_IS_SCALABLE(m_face) || info.unitsPerEm == 0)
        readStrikeInfo();

    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    if (os2 && os2->version >= 2 && os2->version != 0xFFFF) {
        info.xHeight = os2->sxHeight;
        info.capHeight = os2->sCapHeight;
    }
    if (info.xHeight <= 0)
        info.xHeight = outlineTop(m_face, 'x');
    if (info.capHeight <= 0)
        info.capHeight = outlineTop(m_face, 'H');

    info.italic = (m_face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    info.bold = (m_face->style_flags & FT_STYLE_FLAG_BOLD) != 0;

    // Names come from the name table as Unicode. FreeType's own family and style names are the
    // last resort only: it turns every character outside ASCII into '?', so "Café Sans" would
    // become a family nothing else knows.
    info.familyName = firstName(m_face, {TT_NAME_ID_TYPOGRAPHIC_FAMILY, TT_NAME_ID_FONT_FAMILY},
                                QString::fromUtf8(m_face->family_name));
    // FreeType's style name names the instance of a variable font, which the table's does not.
    info.styleName = firstName(m_face, {TT_NAME_ID_TYPOGRAPHIC_SUBFAMILY}, QString::fromUtf8(m_face->style_name));
    info.fullName = firstName(m_face, {TT_NAME_ID_FULL_NAME},
                              (info.familyName + QLatin1Char(' ') + info.styleName).trimmed());
    // PostScript names are ASCII by definition, and FreeType's is the one the catalogue finds
    // fonts by (it also names each instance of a variable font); the name table serves where
    // FreeType has none.
    if (const char* postScriptName = FT_Get_Postscript_Name(m_face))
        info.postScriptName = QString::fromLatin1(postScriptName);
    else
        info.postScriptName = sfntName(m_face, TT_NAME_ID_PS_NAME);
}

} // namespace lk
