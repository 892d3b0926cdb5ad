#include "platform/FontService.h"

#include "platform/CodePoints.h"
#include "platform/DiagnosticLog.h"
#include "platform/FontFace.h"
#include "platform/Files.h"
#include "platform/Resources.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <cstdlib>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

#include <fontconfig/fontconfig.h>

namespace lk {

namespace {

// One installed or registered face as fontconfig describes it.
struct FaceRecord {
    QStringList families; // fontconfig puts the typographic family first
    QStringList fullNames;
    // fontconfig pairs the style names with the family names: a condensed face is "Condensed" in
    // "DejaVu Sans" and "Book" in "DejaVu Sans Condensed".
    QStringList styles;
    QString style; // the first
    QString postScriptName;
    QString file;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    int width = FC_WIDTH_NORMAL;
    bool monospace = false;

    QString family() const { return families.value(0); }
    QString styleInFamily(const QString& name) const { return styles.value(families.indexOf(name), style); }
};

// How far a face is from the plain face of its family: normal width, regular weight,
// upright; the rest breaks ties so that every listing comes out in one order.
auto plainnessKey(const FaceRecord& r)
{
    return std::make_tuple(std::abs(r.width - FC_WIDTH_NORMAL), std::abs(r.weight - FC_WEIGHT_REGULAR), r.weight,
                           r.slant, r.style, r.postScriptName, r.file, r.index);
}

QStringList patternStrings(FcPattern* pattern, const char* object)
{
    QStringList values;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
        values.append(QString::fromUtf8(reinterpret_cast<const char*>(value)));
    return values;
}

int patternInteger(FcPattern* pattern, const char* object, int absent)
{
    int value = 0;
    return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : absent;
}

bool patternBool(FcPattern* pattern, const char* object, bool absent)
{
    FcBool value = FcFalse;
    return FcPatternGetBool(pattern, object, 0, &value) == FcResultMatch ? value != FcFalse : absent;
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// The fonts of this process: the machine's configuration plus the files registered while
// it runs. The configuration is our own, so that nothing else in the process reloads it
// and drops the registered files; every call into it is serialised.
class Catalogue {
public:
    static Catalogue& shared()
    {
        static Catalogue instance;
        return instance;
    }
    ~Catalogue()
    {
        if (m_config)
            FcConfigDestroy(m_config);
    }
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // The outline faces that match the filter, one record per face, families in name order
    // and each family's faces plainest first.
    std::vector<FaceRecord> faces(const FcPattern* filter)
    {
        std::vector<FaceRecord> records;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (!m_config)
                return records;
            FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_POSTSCRIPT_NAME, FC_FILE,
                                                    FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SPACING, FC_OUTLINE,
                                                    FC_COLOR, FC_VARIABLE, static_cast<char*>(nullptr));
            FcFontSet* set = FcFontList(m_config, const_cast<FcPattern*>(filter), objects);
            FcObjectSetDestroy(objects);
            if (set) {
                records.reserve(size_t(set->nfont));
                for (int i = 0; i < set->nfont; ++i)
                    appendRecord(set->fonts[i], records);
                FcFontSetDestroy(set);
            }
        }
        std::sort(records.begin(), records.end(), [](const FaceRecord& a, const FaceRecord& b) {
            return std::make_tuple(a.family(), plainnessKey(a)) < std::make_tuple(b.family(), plainnessKey(b));
        });
        // A file registered twice, or under two spellings of its path, is still one face.
        std::set<std::pair<QString, int>> seen;
        std::erase_if(records, [&](const FaceRecord& r) { return !seen.insert({r.file, r.index}).second; });
        return records;
    }

    bool registerFile(const QString& canonicalPath)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (!m_config)
            return false;
        if (m_registered.count(canonicalPath))
            return true;
        const QByteArray encoded = QFile::encodeName(canonicalPath);
        if (!FcConfigAppFontAddFile(m_config, reinterpret_cast<const FcChar8*>(encoded.constData())))
            return false;
        m_registered.insert(canonicalPath);
        return true;
    }

    void forgetRegisteredFiles()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_config)
            FcConfigAppFontClear(m_config);
        m_registered.clear();
    }

private:
    Catalogue() : m_config(FcInitLoadConfigAndFonts()) {}

    static void appendRecord(FcPattern* pattern, std::vector<FaceRecord>& records)
    {
        // Bitmap-only faces cannot be drawn at any size, except colour pictures (emoji), which are
        // scaled to the size asked; a variable font's own entry stands beside the entries of its
        // named instances, which are what we list.
        const bool drawable = patternBool(pattern, FC_OUTLINE, true) || patternBool(pattern, FC_COLOR, false);
        if (!drawable || patternBool(pattern, FC_VARIABLE, false))
            return;
        FaceRecord r;
        r.file = patternStrings(pattern, FC_FILE).value(0);
        r.families = patternStrings(pattern, FC_FAMILY);
        if (r.file.isEmpty() || r.families.isEmpty())
            return;
        r.fullNames = patternStrings(pattern, FC_FULLNAME);
        r.styles = patternStrings(pattern, FC_STYLE);
        r.style = r.styles.value(0);
        r.postScriptName = patternStrings(pattern, FC_POSTSCRIPT_NAME).value(0);
        r.index = patternInteger(pattern, FC_INDEX, 0);
        r.weight = patternInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
        r.slant = patternInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        r.width = patternInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
        const int spacing = patternInteger(pattern, FC_SPACING, FC_PROPORTIONAL);
        r.monospace = spacing == FC_MONO || spacing == FC_CHARCELL;
        records.push_back(std::move(r));
    }

    std::mutex m_mutex;
    FcConfig* m_config = nullptr;
    std::set<QString> m_registered;
};

// Faces whose `object` fontconfig holds as `name`. Fontconfig compares names loosely
// (ignoring case and blanks), so this only narrows the search; callers compare exactly.
std::vector<FaceRecord> facesNamed(const char* object, const QString& name)
{
    PatternPtr filter(FcPatternCreate());
    const QByteArray utf8 = name.toUtf8();
    FcPatternAddString(filter.get(), object, reinterpret_cast<const FcChar8*>(utf8.constData()));
    return Catalogue::shared().faces(filter.get());
}

std::vector<FaceRecord> allFaces()
{
    PatternPtr everything(FcPatternCreate());
    return Catalogue::shared().faces(everything.get());
}

// The first of the faces, in their order, that FreeType opens.
Font openFirst(const std::vector<FaceRecord>& candidates, double pointSize)
{
    for (const FaceRecord& r : candidates) {
        if (auto face = FontFace::open(r.file, r.index))
            return Font(std::move(face), pointSize);
    }
    return Font();
}

std::vector<FaceRecord> facesOfFamily(const QString& family)
{
    if (family.isEmpty())
        return {};
    std::vector<FaceRecord> members = facesNamed(FC_FAMILY, family);
    std::erase_if(members, [&](const FaceRecord& r) { return !r.families.contains(family); });
    std::stable_sort(members.begin(), members.end(),
                     [](const FaceRecord& a, const FaceRecord& b) { return plainnessKey(a) < plainnessKey(b); });
    return members;
}

Font fontWithFullName(const QString& fullName, double pointSize)
{
    if (fullName.isEmpty())
        return Font();
    std::vector<FaceRecord> candidates = facesNamed(FC_FULLNAME, fullName);
    std::erase_if(candidates, [&](const FaceRecord& r) { return !r.fullNames.contains(fullName); });
    return openFirst(candidates, pointSize);
}

// The application's stand-ins for three families it asks for by name, registered from
// its resources under their real family names and found through this table.
struct StandIn {
    const char* family;         // the name the application asks for; also the resource's file name
    const char* postScriptName; // the face the resource holds
};
constexpr StandIn kStandIns[] = {
    {"Arial", "LiberationSans"},
    {"Arial Narrow", "LiberationSansNarrow"},
    {"Arial Black", "DejaVuSans-Bold"},
};

QString standInFontDirectory()
{
    return resourcePath(QStringLiteral("fonts"));
}

bool isSansFamily(const QString& family)
{
    return family.split(QLatin1Char(' ')).contains(QStringLiteral("Sans"), Qt::CaseInsensitive);
}

// The faces' family names, once each, sorted without regard to case (ties in code order).
QStringList sortedFamilyNames(const std::vector<FaceRecord>& faces)
{
    QStringList families;
    for (const FaceRecord& r : faces)
        families.append(r.family());
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

} // namespace

QStringList FontService::availableFontFamilies()
{
    return sortedFamilyNames(allFaces());
}

QList<FontMember> FontService::availableMembersOfFontFamily(const QString& family)
{
    QList<FontMember> members;
    std::set<std::pair<QString, QString>> seen;
    for (const FaceRecord& r : facesOfFamily(family)) {
        // The same face installed twice (or installed and registered) is one member.
        if (seen.insert({r.postScriptName, r.style}).second)
            members.append({r.postScriptName, r.style});
    }
    return members;
}

QList<FontService::FamilyMembers> FontService::availableFontFamiliesWithMembers()
{
    const std::vector<FaceRecord> faces = allFaces();
    // A face belongs to every listed family it names, as in the family-by-family lookup.
    std::map<QString, std::vector<const FaceRecord*>> byFamily;
    for (const FaceRecord& r : faces)
        byFamily.try_emplace(r.family());
    for (const FaceRecord& r : faces) {
        for (const QString& family : r.families) {
            if (auto group = byFamily.find(family); group != byFamily.end())
                group->second.push_back(&r);
        }
    }
    QList<FamilyMembers> result;
    const QStringList families = sortedFamilyNames(faces);
    result.reserve(families.size());
    for (const QString& family : families) {
        std::vector<const FaceRecord*>& group = byFamily[family];
        std::stable_sort(group.begin(), group.end(),
                         [](const FaceRecord* a, const FaceRecord* b) { return plainnessKey(*a) < plainnessKey(*b); });
        FamilyMembers entry{family, {}};
        std::set<std::pair<QString, QString>> seen;
        for (const FaceRecord* r : group) {
            if (seen.insert({r->postScriptName, r->style}).second)
                entry.members.append({r->postScriptName, r->style});
        }
        result.append(std::move(entry));
    }
    return result;
}

Font FontService::fontWithName(const QString& name, double pointSize)
{
    Font font = fontWithPostScriptName(name, pointSize);
    if (font.isNull())
        font = fontWithFullName(name, pointSize);
    if (font.isNull())
        font = fontWithFamily(name, pointSize);
    return font;
}

Font FontService::fontWithPostScriptName(const QString& postScriptName, double pointSize)
{
    if (postScriptName.isEmpty())
        return Font();
    std::vector<FaceRecord> candidates = facesNamed(FC_POSTSCRIPT_NAME, postScriptName);
    std::erase_if(candidates, [&](const FaceRecord& r) { return r.postScriptName != postScriptName; });
    return openFirst(candidates, pointSize);
}

Font FontService::fontWithFamily(const QString& family, double pointSize)
{
    Font font = openFirst(facesOfFamily(family), pointSize);
    if (!font.isNull())
        return font;
    for (const StandIn& standIn : kStandIns) {
        if (family == QLatin1String(standIn.family))
            return fontWithPostScriptName(QString::fromLatin1(standIn.postScriptName), pointSize);
    }
    return Font();
}

Font FontService::fontWithFamilyAndStyle(const QString& family, const QString& styleName, double pointSize)
{
    std::vector<FaceRecord> faces = facesOfFamily(family);
    std::erase_if(faces, [&](const FaceRecord& r) { return r.styleInFamily(family) != styleName; });
    return openFirst(faces, pointSize);
}

namespace {

// How many faces of the file may be opened, each at most once; 0 when the file is not one to
// open at all. A collection header can claim thousands of faces in a few kilobytes, and every
// face costs memory and an open that reads the whole header again; past the limit only the first
// faces are read, and the log says so.
int facesToOpen(const QString& path)
{
    // A file that is not there is the font lookup's business, not a problem of the file.
    if (!fileExists(path))
        return 0;
    if (const std::optional<QString> problem = regularFileProblem(path, FontService::kMaxFontFileBytes)) {
        logDiagnostic(QStringLiteral("Font file '%1' is not read: %2").arg(path, *problem));
        return 0;
    }
    const FontFace::FaceCount faces = FontFace::faceCountInFile(path);
    if (!faces.refusal.isEmpty()) {
        logDiagnostic(QStringLiteral("Font file '%1' is not read: %2").arg(path, faces.refusal));
        return 0;
    }
    const int count = faces.count;
    if (count > FontService::kMaxFacesPerFile)
        logDiagnostic(QStringLiteral("Font file '%1' claims %2 faces; only the first %3 are read")
                          .arg(path)
                          .arg(count)
                          .arg(FontService::kMaxFacesPerFile));
    return std::min(count, FontService::kMaxFacesPerFile);
}

} // namespace

bool FontService::isSupportedFontFile(const QString& path)
{
    return facesToOpen(path) > 0 && FontFace::open(path, 0) != nullptr;
}

QList<Font> FontService::fontsFromFile(const QString& path, double pointSize)
{
    QList<Font> fonts;
    const int count = facesToOpen(path);
    for (int i = 0; i < count; ++i) {
        // A face that does not open ends the walk: the file's count is not to be trusted past it.
        auto face = FontFace::open(path, i);
        if (!face)
            break;
        fonts.append(Font(std::move(face), pointSize));
    }
    return fonts;
}

Font FontService::fontFromFile(const QString& path, const QString& postScriptName, double pointSize)
{
    // One face open at a time: the others close again before the next one opens.
    const int count = facesToOpen(path);
    for (int i = 0; i < count; ++i) {
        auto face = FontFace::open(path, i);
        if (!face)
            break;
        if (face->info().postScriptName == postScriptName)
            return Font(std::move(face), pointSize);
    }
    return Font();
}

bool FontService::registerFontFile(const QString& path)
{
    // fontconfig would read every face the file claims, so a file past the limit is not registered.
    if (!isSupportedFontFile(path) || FontFace::faceCountInFile(path).count > kMaxFacesPerFile)
        return false;
    return Catalogue::shared().registerFile(QFileInfo(path).canonicalFilePath());
}

bool FontService::registerFontFileForProcess(const QString& path)
{
    if (!registerFontFile(path))
        return false;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QFontDatabase::addApplicationFont(path);
    return true;
}

void FontService::forgetRegisteredFontFiles()
{
    Catalogue::shared().forgetRegisteredFiles();
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QFontDatabase::removeAllApplicationFonts();
}

void FontService::registerStandInFontsIfMissing()
{
    const QString directory = standInFontDirectory();
    for (const StandIn& standIn : kStandIns) {
        const QString family = QString::fromLatin1(standIn.family);
        if (facesOfFamily(family).empty())
            registerFontFile(directory + QLatin1Char('/') + family + QStringLiteral(".ttf"));
    }
}

bool FontService::isStandInForFamily(const Font& font, const QString& family)
{
    if (font.isNull())
        return false;
    for (const StandIn& standIn : kStandIns) {
        if (family == QLatin1String(standIn.family) && facesOfFamily(family).empty()) {
            const Font standInFont = fontWithPostScriptName(QString::fromLatin1(standIn.postScriptName), 0);
            return standInFont.filePath() == font.filePath() && standInFont.faceIndex() == font.faceIndex();
        }
    }
    return false;
}

Font FontService::fallbackFontForCharacter(char32_t codePoint, const Font& relativeTo)
{
    if (!isCharacterCodePoint(codePoint))
        return Font();

    PatternPtr filter(FcPatternCreate());
    FcCharSet* coverage = FcCharSetCreate();
    FcCharSetAddChar(coverage, codePoint);
    FcPatternAddCharSet(filter.get(), FC_CHARSET, coverage);
    FcCharSetDestroy(coverage);
    std::vector<FaceRecord> candidates = Catalogue::shared().faces(filter.get());

    // The same family first, then proportional sans faces, then the face closest in style.
    const QString family = relativeTo.familyName();
    const int weight = relativeTo.isBold() ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    const bool italic = relativeTo.isItalic();
    auto preference = [&](const FaceRecord& r) {
        return std::make_tuple(!(!family.isEmpty() && r.families.contains(family)), !isSansFamily(r.family()),
                               r.monospace, (r.slant != FC_SLANT_ROMAN) != italic, std::abs(r.weight - weight),
                               std::abs(r.width - FC_WIDTH_NORMAL));
    };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const FaceRecord& a, const FaceRecord& b) { return preference(a) < preference(b); });

    // Fontconfig's coverage is its own reading of the cmap; the glyph lookup has the last word.
    for (const FaceRecord& r : candidates) {
        auto face = FontFace::open(r.file, r.index);
        if (!face)
            continue;
        Font font(std::move(face), relativeTo.pointSize());
        if (font.glyphIndexForCharacter(codePoint) != 0)
            return font;
    }
    return Font();
}

} // namespace lk
