// The export record built from laid-out records: filter, metrics, adjustments, kerning.

#include "AtlasTestSupport.h"
#include "export/ExportRecord.h"

#include <gtest/gtest.h>

namespace lk {
namespace {

using test::addRecord;
using test::paintRecord;

const QString kBase = QStringLiteral("/tmp/fonts/title");

// The result points into the record passed in, so it must not outlive that record. Null means the
// character was filtered out of the export, which some tests expect.
const ExportGlyphEntry* entryFor(const ExportRecord& record, quint16 charId)
{
    for (const ExportGlyphEntry& entry : record.exportGlyphs) {
        if (entry.charId == charId)
            return &entry;
    }
    return nullptr;
}

// A glyph with an image at a known place in a 64 x 32 atlas.
GlyphImageView& placedGlyph(GlyphGenerator& generator, quint16 charID, double width = 10, double height = 12)
{
    GlyphImageView& record = addRecord(generator, charID, width, height);
    // Painting gives the record an image. Without one, a character that is not a space is left out
    // of the export.
    paintRecord(record, QColor(255, 255, 255));
    // The frame's y counts from the bottom of the atlas and the exported y from the top. In the
    // fixture's atlas of height 32, a glyph 12 high at 5 is exported at 32 - 5 - 12 = 15.
    record.placement.frame = Rect(2, 5, width, height);
    // The advance must not be zero, because a zero is taken as missing and replaced by the font's
    // own advance.
    record.box.xAdvance = 10;
    return record;
}

class ExportRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        generator = test::makeGenerator();
        generator->textureAtlasSize = Size{64, 32};
    }
    // The record is built from the generator as it stands, so a test may change a field and build
    // again. A build can also change the generator: a missing advance is filled in and kept.
    ExportRecord build() { return generator->buildExportRecord(kBase, kBase + QStringLiteral(".fnt")); }

    std::unique_ptr<GlyphGenerator> generator;
};

TEST_F(ExportRecordTest, FontFactsAtlasAndFileNames)
{
    generator->renderAttributes.glyphPadding = 2;
    generator->textureAtlasSpacing = 3;
    generator->textureAtlasSize = Size{153.6, 80};
    // The letters are added in reverse, so the checks on the order below would fail if the entries
    // simply followed the layout.
    placedGlyph(*generator, 'b');
    placedGlyph(*generator, 'a');
    const ExportRecord record = build();

    EXPECT_EQ(record.fontFamilyName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(record.fontPointSize, 32);
    EXPECT_FALSE(record.isBold);
    EXPECT_FALSE(record.isItalic);
    EXPECT_EQ(record.glyphPadding, 2);
    EXPECT_EQ(record.textureAtlasSpacing, 3);
    EXPECT_EQ(record.lineHeight, generator->getLineHeightForFont());
    EXPECT_EQ(record.base, generator->currentFont.ascender() + generator->currentFont.leading());
    // The picture has whole pixels, and the control file states its size.
    EXPECT_EQ(record.scaleW, 153);
    EXPECT_EQ(record.scaleH, 80);
    EXPECT_EQ(record.imageFileName, QStringLiteral("title.png"));
    EXPECT_EQ(record.originalFileName, kBase);
    EXPECT_EQ(record.controlFileName, kBase + QStringLiteral(".fnt"));
    ASSERT_EQ(record.count, 2);
    // Ascending character codes, whatever the layout's order.
    EXPECT_EQ(record.exportGlyphs[0].charId, 'a');
    EXPECT_EQ(record.exportGlyphs[1].charId, 'b');
    // Measured from the atlas top: 80 - 5 - 12.
    EXPECT_EQ(record.exportGlyphs[0].x, 2);
    EXPECT_EQ(record.exportGlyphs[0].y, 63);
    EXPECT_EQ(record.exportGlyphs[0].letter, QStringLiteral("a"));
    EXPECT_FALSE(record.kerning.has_value());
}

TEST_F(ExportRecordTest, BoldFontIsReported)
{
    SettingsDictionary settings = test::minimalProject();
    const QString boldPath = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    FontService::registerFontFile(boldPath);
    const Font bold = FontService::fontsFromFile(boldPath, 32).value(0);
    settings.setValue(QStringLiteral("currentFont"), QVariant::fromValue(bold));
    settings.setValue(QStringLiteral("currentFontName"), bold.familyName());
    const ExportRecord record = test::makeGenerator(settings)->buildExportRecord(kBase, std::nullopt);
    EXPECT_TRUE(record.isBold);
    EXPECT_FALSE(record.isItalic);
    EXPECT_FALSE(record.controlFileName.has_value());
}

TEST_F(ExportRecordTest, SpacesAreExportedWithoutImageOtherGlyphsAreNot)
{
    for (quint16 space : {quint16(0x20), quint16(0xA0), quint16(0x3000)}) {
        GlyphImageView& record = addRecord(*generator, space, 0, 0);
        // The offset is negative on purpose: a space has its offset raised to 0, while the letter
        // B further down keeps the same -2.
        record.box.xOffset = -2;
    }
    GlyphImageView& missing = addRecord(*generator, 0x41, 0, 0); // no image, not a space
    missing.box.xOffset = -2;
    GlyphImageView& letter = placedGlyph(*generator, 0x42);
    letter.box.xOffset = -2;
    // The font and glyph deltas are added after a space's offset has been raised to 0. The spaces
    // end at 0 + 1.5 + 0.25 = 1.75 and the letter at -2 + 1.5 + 0.25 = -0.25.
    generator->fontXOffsetDelta = 1.5f;
    for (const auto& record : generator->glyphArray)
        record->adjustments.xOffsetDelta = 0.25;

    const ExportRecord record = build();
    // Three spaces and B make four. The A has neither an image nor the standing of a space, so it
    // is not counted either.
    EXPECT_EQ(record.count, 4);
    EXPECT_EQ(entryFor(record, 0x41), nullptr);
    for (quint16 space : {quint16(0x20), quint16(0xA0), quint16(0x3000)}) {
        const ExportGlyphEntry* entry = entryFor(record, space);
        ASSERT_NE(entry, nullptr) << space;
        EXPECT_EQ(entry->letter, QStringLiteral("space"));
        EXPECT_EQ(entry->width, 0);
        EXPECT_EQ(entry->height, 0);
        // A space never starts left of the pen.
        EXPECT_DOUBLE_EQ(entry->xoffset, 0 + 1.5 + 0.25);
    }
    EXPECT_DOUBLE_EQ(entryFor(record, 0x42)->xoffset, -2 + 1.5 + 0.25);
}

TEST_F(ExportRecordTest, MissingAdvanceTakesTheFontsAdvanceForGood)
{
    const Font font = generator->currentFont;
    GlyphImageView& record = addRecord(*generator, 'A', 10, 12, font);
    paintRecord(record, QColor(255, 255, 255));
    record.source.glyph = font.glyphIndexForCharacter(u'A');
    record.box.xAdvance = 0;
    const double fontAdvance = font.glyphAdvance(record.source.glyph);
    // Were the font's advance zero too, the comparisons below would hold even if nothing had been
    // looked up.
    ASSERT_GT(fontAdvance, 0);

    const ExportRecord first = build();
    EXPECT_EQ(first.exportGlyphs.at(0).xadvance, float(fontAdvance));
    // The looked-up advance is written back into the generator's record, in full precision, while
    // the exported entry holds it as a float. The second build then finds it already there and
    // must give the same result.
    EXPECT_EQ(record.box.xAdvance, fontAdvance);
    EXPECT_EQ(build().exportGlyphs.at(0).xadvance, float(fontAdvance));
}

TEST_F(ExportRecordTest, YOffsetIsRoundedUp)
{
    GlyphImageView& record = placedGlyph(*generator, 'A');
    record.box.metrics = Rect(0, -3.4, 10, 12);
    const float lineOffset = generator->calculateyOffsetForGlyphImage(record, float(generator->getLineHeightForFont()));
    generator->fontYOffsetDelta = 0.5f;
    for (const auto& [target, expected] : {std::pair{3.2, 4.0f}, std::pair{-3.7, -3.0f}}) {
        // The glyph delta is worked backwards so that line offset, font delta and glyph delta add
        // up to the target. The test thus needs no font numbers of its own. The targets show the
        // direction of rounding: 3.2 gives 4 and -3.7 gives -3, so it is towards larger values and
        // not away from zero.
        record.adjustments.yOffsetDelta = target - lineOffset - 0.5;
        EXPECT_EQ(build().exportGlyphs.at(0).yoffset, expected) << target;
    }
}

struct AdvanceCase {
    const char* name;
    bool outline;
    bool outlineAdjustsMetrics;
    int outlineStyle;
    bool adjustPaddingMetrics;
    float expected;
};

class ExportRecordAdvance : public ExportRecordTest, public ::testing::WithParamInterface<AdvanceCase> {};

// Advance 10, glyph delta 1, font delta 0.5, outline width 3, padding 2.
TEST_P(ExportRecordAdvance, MakesRoomForOutlineAndPaddingWhenAsked)
{
    const AdvanceCase& c = GetParam();
    GlyphImageView& record = placedGlyph(*generator, 'A');
    record.adjustments.xAdvanceDelta = 1;
    generator->fontXAdvanceDelta = 0.5f;
    // The plain sum is 10 + 1 + 0.5 = 11.5. A centred outline adds half its width, giving 13; an
    // outside one adds it on both sides, giving 17.5; an inside one adds nothing. Padding of 2 on
    // both sides adds 4, so the last case reaches 11.5 + 6 + 4 = 21.5. An outline counts only when
    // it is switched on and also told to adjust the metrics.
    generator->renderAttributes.outline = c.outline;
    generator->outlineAdjustsMetrics = c.outlineAdjustsMetrics;
    generator->renderAttributes.outlineStyle = c.outlineStyle;
    generator->renderAttributes.outlineWidth = 3;
    generator->renderAttributes.glyphPadding = 2;
    generator->adjustPaddingMetrics = c.adjustPaddingMetrics;
    EXPECT_EQ(build().exportGlyphs.at(0).xadvance, c.expected);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ExportRecordAdvance,
                         ::testing::Values(AdvanceCase{"plain", false, false, 0, false, 11.5f},
                                           AdvanceCase{"outlineNotAdjusting", true, false, 2, false, 11.5f},
                                           AdvanceCase{"adjustingWithoutOutline", false, true, 2, false, 11.5f},
                                           AdvanceCase{"centred", true, true, 0, false, 13.0f},
                                           AdvanceCase{"inside", true, true, 1, false, 11.5f},
                                           AdvanceCase{"outside", true, true, 2, false, 17.5f},
                                           AdvanceCase{"padding", false, false, 0, true, 15.5f},
                                           AdvanceCase{"outsideAndPadding", true, true, 2, true, 21.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportRecordTest, FixedWidthCellsAndNoKerning)
{
    generator->fixedWidthGlyphs = true;
    generator->exportKerningInfo = true;
    generator->maxGlyphWidth = 20;
    generator->glyphFixedWidth = 4;
    generator->fontXOffsetDelta = 1;
    // The table has an entry and kerning is asked for, so its absence at the end is due to the
    // fixed width alone.
    generator->kerningTable = KerningTable{{kerningKey(0, 0), -5.0f}};
    GlyphImageView& record = placedGlyph(*generator, 'A', 10, 12);
    // Both offset deltas come on top of the centring: (24 - 10) * 0.5 = 7, then 0.5 and 1, which
    // gives 8.5.
    record.adjustments.xOffsetDelta = 0.5;

    const ExportRecord exported = build();
    const ExportGlyphEntry& entry = exported.exportGlyphs.at(0);
    // Centred in a cell of 20 + 4.
    EXPECT_DOUBLE_EQ(entry.xoffset, (24 - 10) * 0.5 + 0.5 + 1);
    EXPECT_EQ(entry.xadvance, 10.0f + 24.0f);
    EXPECT_FALSE(exported.kerning.has_value());
}

TEST_F(ExportRecordTest, ManualPicturesAreExportedAtTheGenerationScale)
{
    generator->scale = 0.5f;
    GlyphImageView& record = placedGlyph(*generator, 'A', 20, 30);
    record.adjustments.manualImage = true;
    record.box.xAdvance = 20;
    // The box keeps the picture's full 20 x 30, while the frame is its place in the atlas at half
    // size. The exported width and height are those of the frame, and the advance of 20 is halved
    // to 10.
    record.placement.frame = Rect(2, 5, 10, 15);
    const ExportGlyphEntry plain = build().exportGlyphs.at(0);
    EXPECT_EQ(plain.width, 10);
    EXPECT_EQ(plain.height, 15);
    EXPECT_EQ(plain.y, 32 - 5 - 15);
    EXPECT_EQ(plain.xadvance, 10.0f);

    generator->fixedWidthGlyphs = true;
    generator->maxGlyphWidth = 20;
    generator->glyphFixedWidth = 4;
    EXPECT_EQ(build().exportGlyphs.at(0).xadvance, 12.0f);
}

TEST_F(ExportRecordTest, KerningOnlyWhenAskedAndPresentEvenWithoutTable)
{
    placedGlyph(*generator, 'A');
    EXPECT_FALSE(build().kerning.has_value());

    generator->exportKerningInfo = true;
    // With kerning asked for and no table, the list is present but empty. That differs from the
    // first build, where kerning was not asked for and there is no list at all.
    generator->kerningTable.reset();
    const ExportRecord withoutTable = build();
    ASSERT_TRUE(withoutTable.kerning.has_value());
    EXPECT_TRUE(withoutTable.kerning->empty());
}

TEST_F(ExportRecordTest, KerningAmountsTruncateAndOnlyExportedGlyphsArePaired)
{
    generator->exportKerningInfo = true;
    GlyphImageView& a = placedGlyph(*generator, 'A');
    a.source.glyph = 36;
    GlyphImageView& v = placedGlyph(*generator, 'V');
    v.source.glyph = 57;
    // Without an image and not a space (a thin space, say): not exported, so not kerned either.
    GlyphImageView& thin = addRecord(*generator, 0x2009, 0, 0);
    thin.source.glyph = 58;
    // A space without an image is exported, and kerned.
    GlyphImageView& space = addRecord(*generator, 0x20, 0, 0);
    space.source.glyph = 3;
    // The table is keyed by glyph indices, left glyph first, and the export by characters, so (36,
    // 57) becomes A followed by V. Amounts are cut towards zero: -1.6 becomes -1 and 2.9 becomes
    // 2.
    generator->kerningTable = KerningTable{
        {kerningKey(36, 57), -1.6f}, {kerningKey(57, 36), 0.8f}, {kerningKey(36, 36), 2.9f},
        {kerningKey(58, 36), -3.0f}, {kerningKey(36, 58), -4.0f}, {kerningKey(3, 36), -5.0f},
        {kerningKey(36, 99), -7.0f}};

    const ExportRecord record = build();
    EXPECT_EQ(record.count, 3);
    ASSERT_TRUE(record.kerning.has_value());
    // In the order of the glyph pairs; 0.8 truncates to nothing, and the thin space and glyph 99
    // are not in the file.
    EXPECT_EQ(*record.kerning, (std::vector<ExportKerningEntry>{{0x20, 'A', -5}, {'A', 'A', 2}, {'A', 'V', -1}}));
}

TEST_F(ExportRecordTest, CharactersSharingAGlyphEachKeepTheirPairs)
{
    generator->exportKerningInfo = true;
    // Space and no-break space share glyph 3 in many fonts.
    addRecord(*generator, 0xA0, 0, 0).source.glyph = 3;
    placedGlyph(*generator, 'A').source.glyph = 36;
    addRecord(*generator, 0x20, 0, 0).source.glyph = 3;
    // One entry of the table can give several exported pairs. Glyph 3 stands for two characters,
    // so (3, 36) gives two pairs and (36, 3) another two. The no-break space was added first, yet
    // the plain space must come first in the result.
    generator->kerningTable = KerningTable{{kerningKey(3, 36), -2.0f}, {kerningKey(36, 3), -3.0f}};

    const ExportRecord record = build();
    ASSERT_TRUE(record.kerning.has_value());
    // Both blanks before A and after it, each glyph's characters in ascending order.
    EXPECT_EQ(*record.kerning, (std::vector<ExportKerningEntry>{
                                   {0x20, 'A', -2}, {0xA0, 'A', -2}, {'A', 0x20, -3}, {'A', 0xA0, -3}}));
}

} // namespace
} // namespace lk
