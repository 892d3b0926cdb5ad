// Font files that are broken in the ways fonts from other people break: cut off, a head table
// claiming zero units per em, a kern table claiming more pairs than it holds, a glyph with no
// outline, a glyph whose contour crosses itself. Whatever opens must answer every question with
// finite numbers, and what its outlines draw must stay inside their bounds; a glyph without an
// outline draws nothing.

#include "FontFileFixtures.h"
#include "MalformedFontFixtures.h"

#include "platform/Font.h"
#include "platform/FontService.h"
#include "platform/GraphicsContext.h"

#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace lk {
namespace {

using test::dejaVuSansPath;

constexpr double kPointSize = 32;
// Room around a glyph drawn into its own bitmap.
constexpr double kMargin = 8;

const QByteArray& goodFont()
{
    static const QByteArray bytes = test::readBytes(dejaVuSansPath());
    return bytes;
}

int glyphFor(char16_t character)
{
    const QList<Font> fonts = FontService::fontsFromFile(dejaVuSansPath(), kPointSize);
    return fonts.isEmpty() ? -1 : fonts.first().glyphIndexForCharacter(character);
}

struct MalformedFont {
    const char* name;
    std::function<QByteArray()> bytes;
    bool opens;
    // A glyph whose drawing is checked, and what it must be.
    char16_t character = u'a';
    enum class Drawing { Anything, Nothing, Something } drawing = Drawing::Anything;
};

const std::vector<MalformedFont>& malformedFonts()
{
    using Drawing = MalformedFont::Drawing;
    static const std::vector<MalformedFont> fonts = {
        {"cutAfterTheTableDirectory", [] { return goodFont().left(12 + 16 * 20); }, false},
        {"cutInTheGlyphData",
         [] {
             const auto glyf = test::findTable(goodFont(), "glyf");
             return glyf ? goodFont().left(glyf->offset + glyf->length / 2) : QByteArray();
         },
         false},
        {"cutOneByteShort", [] { return goodFont().chopped(1); }, true},
        {"zeroUnitsPerEm", [] { return test::withZeroUnitsPerEm(goodFont()); }, false},
        {"kernCountLargerThanTheTable", [] { return test::withKernPairCount(goodFont(), 0xFFFF); }, true, u'V',
         Drawing::Something},
        {"glyphWithoutOutline", [] { return test::withEmptyGlyph(goodFont(), glyphFor(u'a')); }, true, u'a',
         Drawing::Nothing},
        {"glyphCrossingItself", [] { return test::withBowTieGlyph(goodFont(), glyphFor(u'I'), 1024); }, true, u'I',
         Drawing::Something},
    };
    return fonts;
}

class MalformedFontFile : public ::testing::TestWithParam<MalformedFont> {
protected:
    Font openPatched()
    {
        EXPECT_TRUE(m_dir.isValid());
        const QByteArray bytes = GetParam().bytes();
        EXPECT_FALSE(bytes.isEmpty()) << "the patch did not apply";
        const QString path = m_dir.filePath(QStringLiteral("font.ttf"));
        EXPECT_TRUE(test::writeBytes(path, bytes));
        const QList<Font> fonts = FontService::fontsFromFile(path, kPointSize);
        return fonts.isEmpty() ? Font() : fonts.first();
    }

private:
    QTemporaryDir m_dir;
};

bool isFinite(const Rect& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// The glyph's outline filled into a bitmap of its bounds plus a margin: the painted pixels'
// extent in the outline's own coordinates (y up), or nothing when no pixel was painted.
std::optional<Rect> paintedExtent(const Font& font, quint16 glyph)
{
    const Rect bounds = font.glyphBoundingRect(glyph);
    const int width = int(std::ceil(bounds.width() + 2 * kMargin));
    const int height = int(std::ceil(bounds.height() + 2 * kMargin));
    GraphicsContext context(width, height);
    context.setShouldAntialias(true);
    context.setFillColor(Color{0, 0, 0, 1});
    const double dx = kMargin - bounds.x(), dy = kMargin - bounds.y();
    context.fillPath(font.glyphOutline(glyph).translated(dx, dy));

    const QImage& bitmap = context.bitmap();
    int left = width, right = -1, bottom = height, top = -1;
    for (int row = 0; row < bitmap.height(); ++row) {
        for (int column = 0; column < bitmap.width(); ++column) {
            if (qAlpha(bitmap.pixel(column, row)) == 0)
                continue;
            const int yUp = bitmap.height() - 1 - row;
            left = std::min(left, column);
            right = std::max(right, column);
            bottom = std::min(bottom, yUp);
            top = std::max(top, yUp);
        }
    }
    if (right < 0)
        return std::nullopt;
    return Rect(left - dx, bottom - dy, right + 1 - left, top + 1 - bottom);
}

TEST_P(MalformedFontFile, answersWithFiniteNumbersAndDrawsInsideItsBounds)
{
    const MalformedFont& param = GetParam();
    const Font font = openPatched();
    ASSERT_EQ(!font.isNull(), param.opens);
    if (font.isNull())
        return;

    EXPECT_GT(font.unitsPerEm(), 0);
    for (double metric : {font.ascender(), font.descender(), font.leading(), font.xHeight(), font.capHeight()})
        EXPECT_TRUE(std::isfinite(metric));
    for (int glyph = 0; glyph < font.glyphCount(); ++glyph) {
        const BezierPath outline = font.glyphOutline(quint16(glyph));
        ASSERT_FALSE(outline.isEmpty());
        EXPECT_EQ(outline.elementAt(0).type, BezierPath::ElementType::MoveTo);
        for (const BezierPath::Element& element : outline.elements())
            for (const Point& point : element.points)
                ASSERT_TRUE(std::isfinite(point.x) && std::isfinite(point.y)) << "glyph " << glyph;
        const Rect box = font.glyphBoundingRect(quint16(glyph));
        ASSERT_TRUE(isFinite(box) && box.width() >= 0 && box.height() >= 0) << "glyph " << glyph;
        EXPECT_TRUE(std::isfinite(font.glyphAdvance(quint16(glyph))));
    }
    // No table reads past its own end, whatever its header claims.
    if (const std::optional<QByteArray> kern = font.tableData("kern")) {
        const auto span = test::findTable(goodFont(), "kern");
        ASSERT_TRUE(span);
        EXPECT_EQ(kern->size(), span->length);
    }

    const quint16 glyph = font.glyphIndexForCharacter(param.character);
    ASSERT_NE(glyph, 0);
    const std::optional<Rect> painted = paintedExtent(font, glyph);
    const Rect bounds = font.glyphBoundingRect(glyph);
    switch (param.drawing) {
    case MalformedFont::Drawing::Nothing:
        EXPECT_FALSE(painted);
        EXPECT_EQ(bounds.width(), 0);
        EXPECT_EQ(bounds.height(), 0);
        EXPECT_EQ(font.glyphOutline(glyph).elementCount(), 1) << "only the move to the glyph origin";
        break;
    case MalformedFont::Drawing::Something:
        ASSERT_TRUE(painted);
        // Anti-aliasing may touch the pixel on either side of an edge.
        EXPECT_GE(painted->x(), bounds.x() - 1);
        EXPECT_GE(painted->y(), bounds.y() - 1);
        EXPECT_LE(painted->maxX(), bounds.maxX() + 1);
        EXPECT_LE(painted->maxY(), bounds.maxY() + 1);
        break;
    case MalformedFont::Drawing::Anything:
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(, MalformedFontFile, ::testing::ValuesIn(malformedFonts()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MalformedFont, aContourCrossingItselfFillsBothOfItsHalves)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bow-tie.ttf"));
    ASSERT_TRUE(test::writeBytes(path, test::withBowTieGlyph(goodFont(), glyphFor(u'I'), 1024)));
    const QList<Font> fonts = FontService::fontsFromFile(path, 2048); // one point per font unit
    ASSERT_FALSE(fonts.isEmpty());
    const Font& font = fonts.first();
    const quint16 glyph = font.glyphIndexForCharacter(u'I');
    // FreeType moves the outline so that its left edge sits at the glyph's side bearing.
    const Rect bounds = font.glyphBoundingRect(glyph);
    EXPECT_EQ(bounds.size, (Size{1024, 1024}));

    // The contour runs (0, 0), (1024, 1024), (0, 1024), (1024, 0) from the bounds' corner: its two
    // triangles, one wound each way, meet in the middle. Both are filled; the room left and right
    // of the crossing is not.
    GraphicsContext context(1024, 1024);
    context.setFillColor(Color{0, 0, 0, 1});
    context.fillPath(font.glyphOutline(glyph).translated(-bounds.x(), -bounds.y()));
    const QImage& bitmap = context.bitmap();
    const auto painted = [&](int x, int yUp) { return qAlpha(bitmap.pixel(x, 1023 - yUp)) > 0; };
    EXPECT_TRUE(painted(512, 924));
    EXPECT_TRUE(painted(512, 100));
    EXPECT_FALSE(painted(100, 512));
    EXPECT_FALSE(painted(924, 512));
}

} // namespace
} // namespace lk
