// The font catalogue: exact lookups by name, families and faces, registering files for
// the process, the stand-ins for the Arial names, and the fallback font for a character.

#include "FontFileFixtures.h"

#include "platform/FontService.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <future>
#include <gtest/gtest.h>
#include <vector>

namespace lk {
namespace {

class FontServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The fixtures are registered rather than trusted to be installed.
        for (const QString& path : {test::dejaVuSansPath(), test::dejaVuSansBoldPath(), test::liberationSansPath()})
            ASSERT_TRUE(FontService::registerFontFile(path));
    }
};

TEST_F(FontServiceTest, LookupsMatchNamesExactly)
{
    struct Case {
        const char* name;
        const char* postScriptName; // nullptr: the lookup fails
    };
    const Case cases[] = {
        {"DejaVuSans", "DejaVuSans"},              // PostScript name
        {"DejaVu Sans", "DejaVuSans"},             // full name of the Book face
        {"DejaVu Sans Bold", "DejaVuSans-Bold"},   // full name
        {"DejaVuSans-Bold", "DejaVuSans-Bold"},    // PostScript name
        {"Liberation Sans", "LiberationSans"},     // full name and family
        {"dejavu sans", nullptr},                  // names are compared with their case
        {"DejaVuSans ", nullptr},                  // and their blanks
        {"DejaVu", nullptr},                       // no prefixes
        {"Letterkiln Made Up Sans", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Font font = FontService::fontWithName(QString::fromUtf8(c.name), 20);
        if (!c.postScriptName) {
            EXPECT_TRUE(font.isNull());
            continue;
        }
        ASSERT_FALSE(font.isNull());
        EXPECT_EQ(font.postScriptName(), c.postScriptName);
        EXPECT_EQ(font.pointSize(), 20);
    }
}

TEST_F(FontServiceTest, EachLookupKeepsToItsKindOfName)
{
    EXPECT_EQ(FontService::fontWithPostScriptName(QStringLiteral("DejaVuSans-Bold"), 12).displayName(),
              "DejaVu Sans Bold");
    EXPECT_TRUE(FontService::fontWithPostScriptName(QStringLiteral("DejaVu Sans"), 12).isNull());
    EXPECT_TRUE(FontService::fontWithFamily(QStringLiteral("DejaVuSans"), 12).isNull());
    EXPECT_TRUE(FontService::fontWithFamily(QStringLiteral("DejaVu Sans Bold"), 12).isNull());

    // A family gives its plain face, whatever else the family holds.
    const Font family = FontService::fontWithFamily(QStringLiteral("DejaVu Sans"), 12);
    EXPECT_EQ(family.postScriptName(), "DejaVuSans");
    EXPECT_EQ(family.filePath(), QFileInfo(test::dejaVuSansPath()).absoluteFilePath());
}

TEST_F(FontServiceTest, FamiliesAreSortedAndListTheirFacesPlainFirst)
{
    const QStringList families = FontService::availableFontFamilies();
    EXPECT_TRUE(families.contains("DejaVu Sans"));
    EXPECT_TRUE(families.contains("Liberation Sans"));
    QStringList unique = families;
    unique.removeDuplicates();
    EXPECT_EQ(unique, families);
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }));

    const QList<FontMember> members = FontService::availableMembersOfFontFamily(QStringLiteral("DejaVu Sans"));
    ASSERT_FALSE(members.isEmpty());
    EXPECT_EQ(members.first().postScriptName, "DejaVuSans");
    EXPECT_EQ(members.first().styleName, "Book");
    auto bold = std::find_if(members.begin(), members.end(),
                             [](const FontMember& m) { return m.postScriptName == "DejaVuSans-Bold"; });
    ASSERT_NE(bold, members.end());
    EXPECT_EQ(bold->styleName, "Bold");
    // Installed and registered copies of one face are one member.
    EXPECT_EQ(std::count_if(members.begin(), members.end(),
                            [](const FontMember& m) { return m.postScriptName == "DejaVuSans"; }),
              1);
    EXPECT_TRUE(FontService::availableMembersOfFontFamily(QStringLiteral("Letterkiln Made Up Sans")).isEmpty());
}

TEST_F(FontServiceTest, ARegisteredFileIsFoundByItsNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray renamed =
        test::renameInNameTable(test::readBytes(test::dejaVuSansPath()), QStringLiteral("DejaVu"), QStringLiteral("Lkfixt"));
    ASSERT_FALSE(renamed.isEmpty());
    const QString path = dir.filePath(QStringLiteral("Lkfixt.ttf"));
    ASSERT_TRUE(test::writeBytes(path, renamed));

    // Opened from the file it already has its new names; by name it is not found until registered.
    const QList<Font> fromFile = FontService::fontsFromFile(path, 16);
    ASSERT_EQ(fromFile.size(), 1);
    EXPECT_EQ(fromFile.first().familyName(), "Lkfixt Sans");
    EXPECT_TRUE(FontService::fontWithFamily(QStringLiteral("Lkfixt Sans"), 16).isNull());
    EXPECT_FALSE(FontService::availableFontFamilies().contains("Lkfixt Sans"));

    ASSERT_TRUE(FontService::registerFontFile(path));
    EXPECT_TRUE(FontService::registerFontFile(path)); // again: simply used

    const Font byFamily = FontService::fontWithFamily(QStringLiteral("Lkfixt Sans"), 16);
    ASSERT_FALSE(byFamily.isNull());
    EXPECT_EQ(byFamily.filePath(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(byFamily, fromFile.first());
    EXPECT_EQ(FontService::fontWithName(QStringLiteral("LkfixtSans"), 16), byFamily);
    EXPECT_TRUE(FontService::availableFontFamilies().contains("Lkfixt Sans"));
    EXPECT_EQ(FontService::availableMembersOfFontFamily(QStringLiteral("Lkfixt Sans")).size(), 1);
}

TEST_F(FontServiceTest, TheArialNamesResolveToTheirStandInsWhereTheMachineLacksThem)
{
    struct StandIn {
        const char* name;
        const char* postScriptName;
    };
    const StandIn standIns[] = {
        {"Arial", "LiberationSans"},
        {"Arial Narrow", "LiberationSansNarrow"},
        {"Arial Black", "DejaVuSans-Bold"},
    };
    // The build puts the stand-in files beside the binary's resources.
    for (const StandIn& s : standIns) {
        const QString file = QStringLiteral(LETTERKILN_BUILD_RESOURCE_DIR "/fonts/") + s.name + QStringLiteral(".ttf");
        EXPECT_EQ(FontService::fontsFromFile(file, 12).value(0).postScriptName(), s.postScriptName) << s.name;
    }

    FontService::registerStandInFontsIfMissing();
    for (const StandIn& s : standIns) {
        SCOPED_TRACE(s.name);
        const Font font = FontService::fontWithName(QString::fromLatin1(s.name), 64);
        ASSERT_FALSE(font.isNull());
        EXPECT_EQ(font.pointSize(), 64);
        if (font.familyName() != QLatin1String(s.name)) {
            EXPECT_EQ(font.postScriptName(), s.postScriptName);
        }
    }
}

TEST_F(FontServiceTest, FallbackFindsAFaceThatCoversTheCharacter)
{
    const Font liberation = FontService::fontWithPostScriptName(QStringLiteral("LiberationSans"), 30);
    ASSERT_EQ(liberation.glyphIndexForCharacter(u'\u2603'), 0); // no snowman in Liberation Sans

    const Font snowman = FontService::fallbackFontForCharacter(u'\u2603', liberation);
    ASSERT_FALSE(snowman.isNull());
    EXPECT_NE(snowman.glyphIndexForCharacter(u'\u2603'), 0);
    EXPECT_EQ(snowman.pointSize(), 30);
    EXPECT_TRUE(snowman.familyName().contains("Sans")); // a sans face is preferred
    EXPECT_FALSE(snowman.familyName().contains("Mono"));
    EXPECT_EQ(FontService::fallbackFontForCharacter(u'\u2603', liberation), snowman); // the same every time

    // A family that covers the character gives the face with the same traits.
    const Font bold = FontService::fontWithPostScriptName(QStringLiteral("DejaVuSans-Bold"), 12);
    const Font sameFamily = FontService::fallbackFontForCharacter(u'\u0416', bold);
    EXPECT_EQ(sameFamily.familyName(), "DejaVu Sans");
    EXPECT_TRUE(sameFamily.isBold());
    EXPECT_FALSE(sameFamily.isItalic());

    // Beyond U+FFFF the fallback is found for the whole code point.
    const Font face = FontService::fallbackFontForCharacter(U'\U0001F600', liberation);
    ASSERT_FALSE(face.isNull());
    EXPECT_NE(face.glyphIndexForCharacter(U'\U0001F600'), 0);

    // Nothing covers an unassigned code point, a non-character, half a surrogate pair or a code
    // beyond Unicode.
    for (char32_t code : {0x0378u, 0xFFFFu, 0xD83Du, 0xDE00u, 0x110000u})
        EXPECT_TRUE(FontService::fallbackFontForCharacter(code, liberation).isNull()) << uint(code);
    EXPECT_FALSE(FontService::fallbackFontForCharacter(u'A', Font()).isNull());
}

TEST_F(FontServiceTest, LookupsAndOutlinesFromSeveralThreadsAgree)
{
    auto work = [] {
        const Font font = FontService::fontWithName(QStringLiteral("DejaVu Sans"), 24);
        std::vector<Rect> boxes;
        for (char16_t c = u'A'; c <= u'z'; ++c) {
            const quint16 glyph = font.glyphIndexForCharacter(c);
            boxes.push_back(font.glyphOutline(glyph).controlPointBounds());
            boxes.push_back(font.glyphBoundingRect(glyph));
        }
        FontService::fallbackFontForCharacter(u'\u2603', font);
        return boxes;
    };
    std::vector<std::future<std::vector<Rect>>> runs;
    for (int i = 0; i < 4; ++i)
        runs.push_back(std::async(std::launch::async, work));
    const std::vector<Rect> first = runs.front().get();
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].get(), first);
}

} // namespace
} // namespace lk
