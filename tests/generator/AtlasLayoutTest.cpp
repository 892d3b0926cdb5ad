// Atlas size search and row layout on records of known sizes.

#include "AtlasTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lk {
namespace {

using test::addRecord;

struct GlyphSpec {
    double width;
    double height;
    bool manual = false;
};

struct LayoutCase {
    const char* name;
    std::vector<GlyphSpec> glyphs; // in glyph-set order
    int spacing;
    bool autoSize;
    bool npot;
    Size startSize;           // the atlas size before the run
    float scale;
    Size atlasSize;           // after the run
    std::vector<Rect> frames; // per glyph, in glyph-set order
    bool inBounds;
};

const std::string kWarning = "WARNING: Glyphs exceed texture atlas bounds\n";

std::vector<Rect> sameSizeRow(std::vector<double> xs, double y, double w, double h)
{
    std::vector<Rect> frames;
    for (double x : xs)
        frames.emplace_back(x, y, w, h);
    return frames;
}

const std::vector<LayoutCase> kCases = {
    {"threeGlyphsDoubling", {{10, 20}, {10, 20}, {10, 20}}, 2, true, true, {}, 1.0f,
     {64, 32}, sameSizeRow({2, 14, 26}, 10, 10, 20), true},
    {"threeGlyphsGrowingByGlyph", {{10, 20}, {10, 20}, {10, 20}}, 2, true, false, {}, 1.0f,
     {38, 68}, sameSizeRow({2, 14, 26}, 46, 10, 20), true},
    {"fourGlyphsDoublingShareTopEdge", {{30, 40}, {20, 30}, {20, 30}, {10, 10}}, 1, true, true, {}, 1.0f,
     {128, 64}, {{1, 23, 30, 40}, {32, 33, 20, 30}, {53, 33, 20, 30}, {74, 53, 10, 10}}, true},
    {"fourGlyphsGrowingBreakRow", {{30, 40}, {20, 30}, {20, 30}, {10, 10}}, 1, true, false, {}, 1.0f,
     {63, 83}, {{1, 42, 30, 40}, {32, 52, 20, 30}, {1, 11, 20, 30}, {22, 31, 10, 10}}, true},
    // Tallest first, the wider of equal heights first, equal sizes in set order.
    {"sortOrder", {{10, 10}, {12, 10}, {10, 30}, {10, 10}}, 1, true, false, {}, 1.0f,
     {34, 63}, {{1, 21, 10, 10}, {12, 52, 12, 10}, {1, 32, 10, 30}, {12, 21, 10, 10}}, true},
    // Spacing 0 and 1 start the search at 1 x 1, spacing 2 at 2 x 2, spacing 3 at 3 x 3.
    {"spacing0StartsAtOne", {{10, 10}}, 0, true, true, {}, 1.0f, {16, 16}, {{0, 6, 10, 10}}, true},
    {"spacing0GrowsFromOne", {{10, 10}}, 0, true, false, {}, 1.0f, {11, 11}, {{0, 1, 10, 10}}, true},
    {"spacing1StartsAtOne", {{10, 10}}, 1, true, true, {}, 1.0f, {16, 16}, {{1, 5, 10, 10}}, true},
    {"spacing3StartsAtThree", {{10, 10}}, 3, true, true, {}, 1.0f, {24, 24}, {{3, 11, 10, 10}}, true},
    {"glyphWiderThanAtlas", {{100, 10}}, 1, true, true, {}, 1.0f, {32, 32}, {{1, 21, 100, 10}}, true},
    {"tallGlyphDoublingHitsLimit", {{10, 9000}}, 1, true, true, {}, 1.0f,
     {8192, 8192}, {{1, -809, 10, 9000}}, false},
    {"tallGlyphGrowingHitsLimit", {{10, 9000}}, 1, true, false, {}, 1.0f,
     {12, 8192}, {{1, -809, 10, 9000}}, false},
    {"fixedAtlasTooSmall", {{10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}}, 1, false, false, {25, 25}, 1.0f,
     {25, 25}, {{1, 14, 10, 10}, {12, 14, 10, 10}, {1, 3, 10, 10}, {12, 3, 10, 10}, {1, -8, 10, 10}}, false},
    {"fixedAtlasLargeEnough", {{10, 10}, {10, 10}}, 1, false, true, {100, 50}, 1.0f,
     {100, 50}, {{1, 39, 10, 10}, {12, 39, 10, 10}}, true},
    // A 13 x 13 picture at scale 0.5: the search counts 7 x 7 (6.5 rounded), the layout 6.5 x 6.5
    // in a row 6 high (its whole pixels), so it hangs half a pixel below the row's top.
    {"manualPictureScaled", {{13, 13, true}}, 1, true, false, {}, 0.5f, {17, 17}, {{1, 9, 6.5, 6.5}}, true},
    {"noRecords", {}, 1, true, true, {77, 55}, 1.0f, {77, 55}, {}, true},
};

class AtlasLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AtlasLayout, PlacesEveryFrame)
{
    const LayoutCase& c = GetParam();
    auto generator = test::makeGenerator();
    generator->textureAtlasSpacing = c.spacing;
    generator->autoSizeTextureAtlas = c.autoSize;
    generator->npotTexture = c.npot;
    generator->textureAtlasSize = c.startSize;
    generator->scale = c.scale;
    std::vector<GlyphImageView*> records;
    for (size_t i = 0; i < c.glyphs.size(); ++i) {
        GlyphImageView& record = addRecord(*generator, quint16(0x41 + i), c.glyphs[i].width, c.glyphs[i].height);
        record.adjustments.manualImage = c.glyphs[i].manual;
        records.push_back(&record);
    }

    // The generator's run: the search, then the layout (which searches again with auto-size on).
    testing::internal::CaptureStdout();
    if (c.autoSize)
        generator->setTextureAtlasSizeToFit();
    generator->layoutTextureAtlas();
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(generator->textureAtlasSize, c.atlasSize);
    ASSERT_EQ(records.size(), c.frames.size());
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i]->placement.frame, c.frames[i]) << "glyph " << i;
    EXPECT_EQ(generator->allGlyphsInBounds, c.inBounds);
    EXPECT_EQ(printed, c.inBounds ? std::string() : kWarning);
}

INSTANTIATE_TEST_SUITE_P(Cases, AtlasLayout, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The search's margins are stricter than the layout's, so every size it accepts lays out cleanly.
TEST(AtlasLayoutSearch, AcceptedSizesNeverWarn)
{
    for (int spacing : {0, 1, 2, 5}) {
        for (bool npot : {false, true}) {
            auto generator = test::makeGenerator();
            generator->textureAtlasSpacing = spacing;
            generator->autoSizeTextureAtlas = true;
            generator->npotTexture = npot;
            for (int i = 0; i < 40; ++i)
                addRecord(*generator, quint16(0x21 + i), 3 + (i * 7) % 23, 4 + (i * 11) % 31);
            testing::internal::CaptureStdout();
            generator->layoutTextureAtlas();
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "spacing " << spacing << " npot " << npot;
            EXPECT_TRUE(generator->allGlyphsInBounds);
            for (const auto& record : generator->glyphArray) {
                EXPECT_GE(record->placement.frame.minX(), spacing);
                EXPECT_GE(record->placement.frame.minY(), 0);
                EXPECT_LE(record->placement.frame.maxY(), generator->textureAtlasSize.height - spacing);
            }
        }
    }
}

// Enough glyphs of one size that an unstable sort would shuffle them: they fill the rows in set order.
TEST(AtlasLayoutSearch, EqualGlyphsKeepTheirSetOrder)
{
    auto generator = test::makeGenerator();
    generator->textureAtlasSize = Size{1000, 100};
    for (int i = 0; i < 100; ++i)
        addRecord(*generator, quint16(0x100 + i), 5, 5);
    generator->layoutTextureAtlas();
    for (size_t i = 0; i < generator->glyphArray.size(); ++i) {
        EXPECT_EQ(generator->glyphArray[i]->source.charID, 0x100 + i);
        EXPECT_EQ(generator->glyphArray[i]->placement.frame.x(), 5.0 * double(i));
    }
}

} // namespace
} // namespace lk
