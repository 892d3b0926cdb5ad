// Line height, base and per-glyph y offsets, against the fixture font's own metrics.

#include "GeneratorSettingsSupport.h"

#include "generator/GlyphGenerator.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace lk {
namespace {

using test::fontFromFile;
using test::projectSettings;

// A generator at half the project's size (scale 0.5) with no glyphs of its own.
GlyphGenerator halfSizeGenerator()
{
    // The project font is 32 points and the output size 16, which gives the factor 0.5. Expected
    // values that depend on scaling, such as 100 pixels becoming 50, hold only for this pair.
    SettingsDictionary settings = projectSettings(fontFromFile(test::kDejaVuSansFile, 32));
    settings.setIntValue(16, QStringLiteral("newFontSize"));
    return GlyphGenerator(settings);
}

struct RecordShape {
    quint16 charID;
    Rect clippedRect;
    bool hasImage;
    bool manual;
};

// Puts a record straight into the generator's array, so a case sets rectangle, image and manual
// flag without rendering a glyph. The array owns the record afterwards.
void addRecord(GlyphGenerator& generator, const RecordShape& shape)
{
    auto record = std::make_unique<GlyphImageView>(0, shape.charID, QString(QChar(shape.charID)), generator.currentFont);
    record->render.clippedRect = shape.clippedRect;
    record->adjustments.manualImage = shape.manual;
    if (shape.hasImage) {
        // The bitmap is 4 by 4 whatever the rectangle says: the expected heights follow
        // clippedRect, so the picture only has to exist.
        QImage pixels(4, 4, QImage::Format_RGBA8888_Premultiplied);
        pixels.fill(Qt::white);
        record->render.image = Image(pixels);
    }
    generator.glyphArray.push_back(std::move(record));
}

struct LineHeightCase {
    const char* name;
    std::vector<RecordShape> records;
    double expected; // < 0: the font height (ascender plus the descender's magnitude)
};

const std::vector<LineHeightCase>& lineHeightCases()
{
    static const std::vector<LineHeightCase> cases = {
        {"noGlyphs", {}, -1},
        {"onlySpaces", {{0x20, {}, false, false}, {0xA0, {}, false, false}, {0x3000, {}, false, false}}, -1},
        {"shortGlyphs", {{'a', {0, 0, 9, 12}, true, false}}, -1},
        {"tallGlyph", {{'a', {0, 0, 9, 48}, true, false}, {'b', {0, 0, 30, 20}, true, false}}, 48},
        // Only records with an image count, and spaces.
        {"tallRecordWithoutImage", {{'a', {0, 0, 9, 90}, false, false}}, -1},
        {"tallSpace", {{0x20, {0, 0, 9, 60}, false, false}}, 60},
        // A picture keeps its pixel size and is scaled to the generation size.
        {"manualPicture", {{'a', {0, 0, 20, 100}, true, true}}, 50},
        {"emptyRectangleTakesNoPart", {{'a', {0, 0, 0, 70}, true, false}, {'b', {0, 0, 9, 44}, true, false}}, 44},
    };
    return cases;
}

class LineHeight : public ::testing::TestWithParam<LineHeightCase> {};

TEST_P(LineHeight, isTheTallestGlyphOrTheFontHeight)
{
    GlyphGenerator generator = halfSizeGenerator();
    for (const RecordShape& shape : GetParam().records)
        addRecord(generator, shape);
    const double fontHeight = generator.currentFont.ascender() + std::fabs(generator.currentFont.descender());
    // These bounds keep the table meaningful: the font height must exceed the 12 of shortGlyphs
    // and stay under 44, the smallest glyph height expected to win. A fixture font outside them
    // stops the test here.
    ASSERT_GT(fontHeight, 15);
    ASSERT_LT(fontHeight, 44);
    const double expected = GetParam().expected < 0 ? fontHeight : GetParam().expected;
    EXPECT_DOUBLE_EQ(generator.getLineHeightForFont(), expected);
}

INSTANTIATE_TEST_SUITE_P(, LineHeight, ::testing::ValuesIn(lineHeightCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineMetrics, baseIsAscenderPlusLeading)
{
    const GlyphGenerator generator = halfSizeGenerator();
    EXPECT_DOUBLE_EQ(generator.base(), generator.currentFont.ascender() + generator.currentFont.leading());
    // 16 * 0.928 is 14.848, so a base from 14.348 to 15.348 passes. The check above takes both
    // sides from the same font and would not notice wrong metrics.
    EXPECT_NEAR(generator.base(), 16 * 0.928, 0.5) << "DejaVu Sans at 16 points";
}

struct YOffsetCase {
    const char* name;
    double height;
    double metricsY;
    bool manual;
    float roundedMetricsY;
    double scaledHeight;
};

TEST(LineMetrics, yOffsetIsLineHeightLessGlyphHeightPlusDescenderAndRoundedOrigin)
{
    const GlyphGenerator generator = halfSizeGenerator();
    const double descender = generator.currentFont.descender();
    ASSERT_LT(descender, 0);
    // The halves are chosen for their direction: 7.5 goes to 8 and -7.5 to -8, while adding 0.5
    // and flooring would turn -7.5 into -7.
    const YOffsetCase cases[] = {
        {"roundsDown", 20, 7.4, false, 7, 20},
        {"halfAwayFromZero", 20, 7.5, false, 8, 20},
        {"negativeHalfAwayFromZero", 20, -7.5, false, -8, 20},
        {"manualPictureScaled", 20, 0, true, 0, 10},
    };
    for (const YOffsetCase& c : cases) {
        GlyphImageView record(0, 'a', QStringLiteral("a"), generator.currentFont);
        // The box height enters the sum, while the metrics rectangle supplies only its y; its
        // height of 12 appears in no expected value.
        record.box.height = c.height;
        record.box.metrics = Rect(0, c.metricsY, 9, 12);
        record.adjustments.manualImage = c.manual;
        // For roundsDown this is 48 - 20 + 7 = 35 plus the negative descender. For the manual
        // picture the height is halved first: 48 - 10 = 38 plus the descender.
        EXPECT_FLOAT_EQ(generator.calculateyOffsetForGlyphImage(record, 48.0f),
                        float(48.0 - c.scaledHeight + descender + c.roundedMetricsY))
            << c.name;
    }
}

} // namespace
} // namespace lk
