#pragma once
// The font catalogue of the machine: installed families and faces, fonts by
// name, font files, and the fallback font for a character. Built on fontconfig
// (what is installed) and FreeType (opening the files).
//
// Lookups by name are exact: a PostScript name, a full name or a family name
// that matches nothing installed or registered is a failed lookup (a null Font).
// The one exception: "Arial", "Arial Narrow" and "Arial Black", where the machine
// lacks them, resolve to the open faces the application ships as their stand-ins.

#include "platform/Font.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lk {

struct FontMember {
    QString postScriptName;
    QString styleName;
};

class FontService {
public:
    // Installed and registered family names, sorted.
    static QStringList availableFontFamilies();
    // The faces of a family: [PostScript name, style name] each, regular face first.
    static QList<FontMember> availableMembersOfFontFamily(const QString& family);
    // Every family with its faces, as the two calls above give them, from one walk of the
    // catalogue: asking family by family walks it once per family.
    struct FamilyMembers {
        QString family;
        QList<FontMember> members;
    };
    static QList<FamilyMembers> availableFontFamiliesWithMembers();

    // Tries the name as a PostScript name, then a full name, then a family name (its regular face).
    static Font fontWithName(const QString& name, double pointSize);
    static Font fontWithPostScriptName(const QString& postScriptName, double pointSize);
    static Font fontWithFamily(const QString& family, double pointSize);
    // The face of the family whose style name is exactly this; a face listed under several family
    // names has a style name in each ("DejaVu Sans" "Condensed" is "DejaVu Sans Condensed" "Book").
    static Font fontWithFamilyAndStyle(const QString& family, const QString& styleName, double pointSize);

    // Font files are regular files of at most kMaxFontFileBytes, of which at most the first
    // kMaxFacesPerFile faces are read; the largest collections in use hold a few dozen.
    static constexpr qint64 kMaxFontFileBytes = 256ll * 1024 * 1024;
    static constexpr int kMaxFacesPerFile = 256;

    // Whether the file holds at least one face FreeType can open.
    static bool isSupportedFontFile(const QString& path);
    // Every face in a file, at the size; empty when the file is not a font.
    static QList<Font> fontsFromFile(const QString& path, double pointSize);
    // The face of the file with this PostScript name, or a null Font.
    static Font fontFromFile(const QString& path, const QString& postScriptName, double pointSize);
    // Makes a file's faces findable by name for the rest of this process.
    static bool registerFontFile(const QString& path);
    // The same, and, where a QGuiApplication runs, for Qt's font database too, so that Qt's widgets
    // (the font dialog) list the faces. Qt is told only of a file registered here.
    static bool registerFontFileForProcess(const QString& path);
    // Forgets every registered file (the registration fuzz target registers one file per input).
    static void forgetRegisteredFontFiles();

    // Registers the application's stand-ins for "Arial", "Arial Narrow" and "Arial Black"
    // for each of those families the machine lacks.
    static void registerStandInFontsIfMissing();
    // Whether the font is the face a lookup of the family name gives in place of a family the
    // machine lacks: "Arial" answered by the stand-in counts as Arial.
    static bool isStandInForFamily(const Font& font, const QString& family);

    // A font that has a glyph for the character, preferring faces like `relativeTo`;
    // a null Font when nothing installed covers it.
    static Font fallbackFontForCharacter(char32_t codePoint, const Font& relativeTo);
};

} // namespace lk
