// Fonts opened from the fixture files: metrics, names, glyph lookup, outlines, tables,
// and files that are not fonts. Expected numbers are the fonts' own values in font units,
// read from their hhea, OS/2, glyf and hmtx tables.

#include "FontFileFixtures.h"

#include "platform/Font.h"
#include "platform/FontService.h"

#include <QTemporaryDir>
#include <cmath>
#include <algorithm>
#include <gtest/gtest.h>

namespace lk {
namespace {

using test::dejaVuSansBoldPath;
using test::dejaVuSansPath;
using test::liberationSansPath;

Font openFont(const QString& path, double pointSize)
{
    const QList<Font> fonts = FontService::fontsFromFile(path, pointSize);
    return fonts.isEmpty() ? Font() : fonts.first();
}

struct MetricsCase {
    QString path;
    double pointSize;
    int unitsPerEm, ascender, descender, lineGap, xHeight, capHeight;
};

TEST(Font, VerticalMetricsAreFontUnitsScaledToThePointSize)
{
    // DejaVu Sans has an OS/2 table of version 1, so its heights are measured on x and H;
    // Liberation Sans names them in OS/2 version 3.
    const MetricsCase cases[] = {
        {dejaVuSansPath(), 24, 2048, 1901, -483, 0, 1120, 1493},
        {dejaVuSansPath(), 37.5, 2048, 1901, -483, 0, 1120, 1493},
        {liberationSansPath(), 64, 2048, 1854, -434, 67, 1082, 1409},
    };
    for (const MetricsCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " at " + std::to_string(c.pointSize));
        const Font font = openFont(c.path, c.pointSize);
        ASSERT_FALSE(font.isNull());
        auto points = [&](int units) { return units * c.pointSize / c.unitsPerEm; };
        EXPECT_EQ(font.pointSize(), c.pointSize);
        EXPECT_EQ(font.unitsPerEm(), c.unitsPerEm);
        EXPECT_DOUBLE_EQ(font.ascender(), points(c.ascender));
        EXPECT_DOUBLE_EQ(font.descender(), points(c.descender));
        EXPECT_DOUBLE_EQ(font.leading(), points(c.lineGap));
        EXPECT_DOUBLE_EQ(font.xHeight(), points(c.xHeight));
        EXPECT_DOUBLE_EQ(font.capHeight(), points(c.capHeight));
    }
    EXPECT_NEAR(openFont(dejaVuSansPath(), 10).ascender(), 9.28, 0.01);
}

TEST(Font, NamesAndTraits)
{
    const Font regular = openFont(dejaVuSansPath(), 12);
    EXPECT_EQ(regular.familyName(), "DejaVu Sans");
    EXPECT_EQ(regular.postScriptName(), "DejaVuSans");
    EXPECT_EQ(regular.displayName(), "DejaVu Sans");
    EXPECT_EQ(regular.styleName(), "Book");
    EXPECT_EQ(regular.symbolicTraits(), 0u);

    const Font bold = openFont(dejaVuSansBoldPath(), 12);
    EXPECT_EQ(bold.displayName(), "DejaVu Sans Bold");
    EXPECT_TRUE(bold.isBold());
    EXPECT_FALSE(bold.isItalic());
    EXPECT_EQ(bold.symbolicTraits(), 2u);

    // The condensed face names "DejaVu Sans" as its typographic family.
    const Font condensed = openFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"), 12);
    if (!condensed.isNull()) {
        EXPECT_EQ(condensed.familyName(), "DejaVu Sans");
        EXPECT_EQ(condensed.styleName(), "Condensed");
        EXPECT_EQ(condensed.displayName(), "DejaVu Sans Condensed");
    }
}

TEST(Font, NamesOutsideAsciiAreReadFromTheNameTable)
{
    // The fixture has no typographic family, so the family comes from the family name entry,
    // which FreeType alone would give as "Caf? Sans".
    const Font cafe = openFont(QStringLiteral(LETTERKILN_FIXTURE_DIR "/fonts/CafeSans.ttf"), 12);
    ASSERT_FALSE(cafe.isNull());
    EXPECT_EQ(cafe.familyName(), QStringLiteral("Caf\u00e9 Sans"));
    EXPECT_EQ(cafe.displayName(), QStringLiteral("Caf\u00e9 Sans Book"));
    EXPECT_EQ(cafe.postScriptName(), QStringLiteral("CafeSans"));
    EXPECT_EQ(cafe.styleName(), QStringLiteral("Book"));

    ASSERT_TRUE(FontService::registerFontFile(QStringLiteral(LETTERKILN_FIXTURE_DIR "/fonts/CafeSans.ttf")));
    const Font found = FontService::fontWithName(QStringLiteral("Caf\u00e9 Sans"), 12);
    EXPECT_EQ(found, cafe);
    EXPECT_EQ(found.familyName(), QStringLiteral("Caf\u00e9 Sans"));
}

TEST(Font, GlyphIndexForCodePoints)
{
    const Font font = openFont(dejaVuSansPath(), 24);
    EXPECT_EQ(font.glyphIndexForCharacter(u'A'), 36);
    EXPECT_EQ(font.glyphIndexForCharacter(u'\u0416'), 939);
    EXPECT_EQ(font.glyphIndexForCharacter(u'\u4E00'), 0); // not in the font
    // Beyond U+FFFF: the grinning face is in the font, and is not the character of its low 16 bits.
    EXPECT_NE(font.glyphIndexForCharacter(U'\U0001F600'), 0);
    EXPECT_NE(font.glyphIndexForCharacter(U'\U0001F600'), font.glyphIndexForCharacter(0xF600));
    for (char32_t notACharacter : {0xD800u, 0xDBFFu, 0xDC00u, 0xDFFFu, 0x110000u, 0x1F600u | 0x1000000u, 0xFFFFFFFFu})
        EXPECT_EQ(font.glyphIndexForCharacter(notACharacter), 0) << std::hex << uint(notACharacter);
    EXPECT_EQ(font.glyphCount(), 6253);
    EXPECT_EQ(Font().glyphIndexForCharacter(u'A'), 0);
}

// The character map walks the cmap in code order and agrees with the lookup of each code.
TEST(Font, CharacterMapListsWhatTheLookupFinds)
{
    const Font font = openFont(dejaVuSansPath(), 24);
    const std::vector<Font::MappedCharacter> map = font.characterMap();
    ASSERT_GT(map.size(), 5000u);
    EXPECT_TRUE(std::is_sorted(map.begin(), map.end(), [](auto a, auto b) { return a.code < b.code; }));
    EXPECT_TRUE(std::any_of(map.begin(), map.end(), [](auto m) { return m.code == 0x1F600; }));
    for (const Font::MappedCharacter& m : map)
        ASSERT_EQ(font.glyphIndexForCharacter(m.code), m.glyph) << std::hex << uint(m.code);
    EXPECT_TRUE(Font().characterMap().empty());
}

int countElements(const BezierPath& path, BezierPath::ElementType type)
{
    int n = 0;
    for (const auto& e : path.elements())
        n += e.type == type ? 1 : 0;
    return n;
}

TEST(Font, OutlineOfOIsTwoClosedContoursInsideItsBoundingRect)
{
    const double size = 24;
    const Font font = openFont(dejaVuSansPath(), size);
    const quint16 o = font.glyphIndexForCharacter(u'o');
    const BezierPath path = font.glyphOutline(o);

    // The move to the origin is absorbed by the first contour's own move: two contours remain.
    ASSERT_GT(path.elementCount(), 2);
    EXPECT_EQ(path.elementAt(0).type, BezierPath::ElementType::MoveTo);
    EXPECT_EQ(countElements(path, BezierPath::ElementType::MoveTo), 2);
    EXPECT_EQ(countElements(path, BezierPath::ElementType::ClosePath), 2);
    EXPECT_EQ(path.elements().back().type, BezierPath::ElementType::ClosePath);

    // The glyf table's box of the o, in font units: 113, -29 to 1141, 1147.
    const double scale = size / 2048;
    const Rect box = font.glyphBoundingRect(o);
    EXPECT_DOUBLE_EQ(box.minX(), 113 * scale);
    EXPECT_DOUBLE_EQ(box.minY(), -29 * scale);
    EXPECT_DOUBLE_EQ(box.maxX(), 1141 * scale);
    EXPECT_DOUBLE_EQ(box.maxY(), 1147 * scale);

    // The path's own bounds are the same box.
    const Rect pathBounds = path.bounds();
    EXPECT_NEAR(pathBounds.minX(), box.minX(), 1e-9);
    EXPECT_NEAR(pathBounds.minY(), box.minY(), 1e-9);
    EXPECT_NEAR(pathBounds.maxX(), box.maxX(), 1e-9);
    EXPECT_NEAR(pathBounds.maxY(), box.maxY(), 1e-9);
}

TEST(Font, QuadraticSegmentsBecomeTheCubicsThatTraceThem)
{
    const double size = 24;
    const Font font = openFont(dejaVuSansPath(), size);
    const BezierPath path = font.glyphOutline(font.glyphIndexForCharacter(u'o'));
    const double unitsPerPoint = 2048 / size;
    int curves = 0;
    Point current;
    for (const auto& e : path.elements()) {
        if (e.type != BezierPath::ElementType::CurveTo) {
            if (e.type != BezierPath::ElementType::ClosePath)
                current = e.points[0];
            continue;
        }
        ++curves;
        // Both controls lead back to one quadratic control point, two thirds of the way from each
        // end; a control of a TrueType outline is one of its points: whole font units, unhinted.
        const Point fromStart{(3 * e.points[0].x - current.x) / 2, (3 * e.points[0].y - current.y) / 2};
        const Point fromEnd{(3 * e.points[1].x - e.points[2].x) / 2, (3 * e.points[1].y - e.points[2].y) / 2};
        EXPECT_NEAR(fromStart.x, fromEnd.x, 1e-9);
        EXPECT_NEAR(fromStart.y, fromEnd.y, 1e-9);
        EXPECT_NEAR(fromStart.x * unitsPerPoint, std::round(fromStart.x * unitsPerPoint), 1e-6);
        EXPECT_NEAR(fromStart.y * unitsPerPoint, std::round(fromStart.y * unitsPerPoint), 1e-6);
        EXPECT_NE(e.points[0], e.points[1]);
        current = e.points[2];
    }
    EXPECT_GT(curves, 4);
}

TEST(Font, AdvancesAndGlyphsWithoutOutlines)
{
    const double size = 30;
    const Font font = openFont(liberationSansPath(), size);
    const double scale = size / 2048;
    EXPECT_DOUBLE_EQ(font.glyphAdvance(font.glyphIndexForCharacter(u'A')), 1366 * scale);

    // A space has an advance but no outline: just the move to the origin, and a zero box.
    const quint16 space = font.glyphIndexForCharacter(u' ');
    EXPECT_DOUBLE_EQ(font.glyphAdvance(space), 569 * scale);
    EXPECT_EQ(font.glyphOutline(space).elementCount(), 1);
    EXPECT_TRUE(font.glyphBoundingRect(space).isZero());

    // Glyph numbers past the font's last glyph answer nothing.
    for (quint16 glyph : {quint16(font.glyphCount()), quint16(0xFFFF)}) {
        EXPECT_EQ(font.glyphOutline(glyph).elementCount(), 1);
        EXPECT_TRUE(font.glyphBoundingRect(glyph).isZero());
        EXPECT_EQ(font.glyphAdvance(glyph), 0);
    }
}

TEST(Font, TableDataIsTheFontsOwnBytes)
{
    const Font font = openFont(dejaVuSansPath(), 12);
    const QByteArray file = test::readBytes(dejaVuSansPath());
    const auto span = test::findTable(file, "kern");
    ASSERT_TRUE(span.has_value());
    const auto kern = font.tableData("kern");
    ASSERT_TRUE(kern.has_value());
    EXPECT_EQ(*kern, file.mid(span->offset, span->length));
    EXPECT_FALSE(font.tableData("zzzz").has_value());
    EXPECT_FALSE(Font().tableData("kern").has_value());
}

TEST(Font, CopiesAndSizesShareTheOpenedFace)
{
    const Font a = openFont(dejaVuSansPath(), 12);
    const Font b = FontService::fontsFromFile(dejaVuSansPath(), 12).value(0);
    EXPECT_EQ(a.face(), b.face());
    EXPECT_EQ(a, b);
    const Font larger = a.withSize(48);
    EXPECT_EQ(larger.face(), a.face());
    EXPECT_NE(larger, a);
    EXPECT_DOUBLE_EQ(larger.ascender(), 4 * a.ascender());
    EXPECT_NE(a, openFont(dejaVuSansBoldPath(), 12));
}

// A worker reads glyphs through the same face opened for it alone, and reads all three facts of a
// glyph from one load: every glyph must come out as the separate calls on the shared face give it.
TEST(Font, AFaceOfItsOwnAndOneLoadGiveEveryGlyphAsTheSharedFaceDoes)
{
    const Font shared = openFont(dejaVuSansPath(), 32);
    const Font own = shared.withFaceOfItsOwn();
    ASSERT_FALSE(own.isNull());
    EXPECT_NE(own.face(), shared.face());
    EXPECT_EQ(own, shared);
    ASSERT_GT(shared.glyphCount(), 5000);
    // One past the last glyph too: it has no outline and no advance.
    for (int glyph = 0; glyph <= shared.glyphCount(); ++glyph) {
        SCOPED_TRACE(glyph);
        const Font::GlyphShape shape = own.glyphShape(quint16(glyph));
        const BezierPath outline = shared.glyphOutline(quint16(glyph));
        ASSERT_EQ(shape.outline.elementCount(), outline.elementCount());
        for (int i = 0; i < outline.elementCount(); ++i) {
            const BezierPath::Element &a = shape.outline.elementAt(i), &b = outline.elementAt(i);
            ASSERT_EQ(a.type, b.type);
            for (int p = 0; p < 3; ++p)
                ASSERT_EQ(a.points[p], b.points[p]);
        }
        EXPECT_EQ(shape.bounds, shared.glyphBoundingRect(quint16(glyph)));
        EXPECT_EQ(shape.advance, shared.glyphAdvance(quint16(glyph)));
    }
    EXPECT_TRUE(Font().withFaceOfItsOwn().isNull());
}

TEST(Font, FilesThatAreNotUsableFontsAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray good = test::readBytes(dejaVuSansPath());
    ASSERT_FALSE(good.isEmpty());

    struct BadFile {
        const char* name;
        QByteArray bytes;
    };
    const BadFile files[] = {
        {"empty.ttf", QByteArray()},
        {"text.ttf", QByteArray("this is not a font at all\n")},
        {"header-only.ttf", good.left(200)},
        {"zero-em.ttf", test::withZeroUnitsPerEm(good)},
    };
    for (const BadFile& f : files) {
        SCOPED_TRACE(f.name);
        const QString path = dir.filePath(QString::fromLatin1(f.name));
        ASSERT_TRUE(test::writeBytes(path, f.bytes));
        EXPECT_TRUE(FontService::fontsFromFile(path, 12).isEmpty());
        EXPECT_FALSE(FontService::isSupportedFontFile(path));
        EXPECT_FALSE(FontService::registerFontFile(path));
    }
    EXPECT_FALSE(FontService::isSupportedFontFile(dir.filePath(QStringLiteral("missing.ttf"))));
    EXPECT_FALSE(FontService::isSupportedFontFile(dir.path()));
}

TEST(Font, NoiseInTheGlyphDataReadsWithoutFault)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("noise.ttf"));
    ASSERT_TRUE(test::writeBytes(path, test::withNoiseInGlyphData(test::readBytes(dejaVuSansPath()))));
    const Font font = openFont(path, 12);
    ASSERT_FALSE(font.isNull());
    for (int glyph = 0; glyph < font.glyphCount(); ++glyph) {
        const BezierPath outline = font.glyphOutline(quint16(glyph));
        EXPECT_EQ(outline.elementAt(0).type, BezierPath::ElementType::MoveTo);
        const Rect box = font.glyphBoundingRect(quint16(glyph));
        EXPECT_TRUE(std::isfinite(box.width()) && box.width() >= 0);
        font.glyphAdvance(quint16(glyph));
    }
}

} // namespace
} // namespace lk
