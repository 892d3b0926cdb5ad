// A pixel font (tools/make-pixel-font) drawn with mono hinting at its design size and at a whole
// multiple of it: every pixel fully on or off, each one the font's own design grid.

#include "GlyphImageViewTestSupport.h"

#include "platform/FontService.h"

#include <gtest/gtest.h>
#include <string>

namespace lk {
namespace {

const QString kPixelFont = QStringLiteral(LETTERKILN_FIXTURE_DIR "/fonts/KilnPixel.ttf");
constexpr int kDesignSize = 8;

struct Picture {
    char16_t character;
    const char* rows[7]; // top row first, as the font draws it
};
const Picture kPictures[] = {
    {u'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {u'O', {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"}},
    {u'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {u'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
};

TEST(GlyphImageViewPixelFont, MonoDrawsTheDesignGridAtItsSizeAndWholeMultiples)
{
    SettingsDictionary attributes = test::plainFill();
    attributes.setValue(QStringLiteral("hinting"), QStringLiteral("mono"));
    for (const int multiple : {1, 3})
        for (const Picture& picture : kPictures) {
            const std::string label = std::string(1, char(picture.character)) + " at " + std::to_string(multiple) + "x";
            const QList<Font> fonts = FontService::fontsFromFile(kPixelFont, kDesignSize * multiple);
            ASSERT_FALSE(fonts.isEmpty()) << label;
            const Font font = fonts.first().withHinting(Hinting::Mono);
            GlyphImageView record(font.glyphIndexForCharacter(picture.character), quint16(picture.character),
                                  QString(QChar(picture.character)), font);
            record.updateGlyphInfo();
            // Offsets and advances are whole pixels of the grid.
            EXPECT_EQ(record.box.xAdvance, 6 * multiple) << label;
            EXPECT_EQ(record.source.originalMetrics.x(), std::round(record.source.originalMetrics.x())) << label;
            EXPECT_EQ(record.source.originalMetrics.y(), 0) << label;
            record.generateGlyphImageWithAttributes(attributes);
            const Image& image = record.render.scratchImage;
            // The picture puts the box corner one pixel in from its bottom-left corner.
            const int left = int(record.box.xOffset) - 1;
            for (int y = 0; y < image.pixelHeight(); ++y)
                for (int x = 0; x < image.pixelWidth(); ++x) {
                    const int gridX = (x + left) / multiple - (x + left < 0 ? 1 : 0);
                    const int gridY = (y - 1) / multiple - (y < 1 ? 1 : 0);
                    const bool designed = gridX >= 0 && gridX < 5 && gridY >= 0 && gridY < 7
                        && picture.rows[6 - gridY][gridX] == '#';
                    EXPECT_EQ(test::pixelAt(image, x, y).a, designed ? 255 : 0)
                        << label << ", pixel " << x << ", " << y;
                }
        }
}

} // namespace
} // namespace lk
