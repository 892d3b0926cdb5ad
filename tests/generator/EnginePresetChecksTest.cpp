// What each preset's engine cannot read, told one line each: every check fires on a small record
// made to trip it, and a record each engine reads raises nothing. The Godot preset's channel
// fields reach every character and only under that preset.

#include "generator/EnginePresetChecks.h"

#include <gtest/gtest.h>

namespace lk {
namespace {

// Two characters on one page, kerned, and nothing any engine refuses.
ExportRecord plainRecord()
{
    ExportRecord record;
    for (const char32_t c : {U'A', U'V'}) {
        ExportGlyphEntry glyph;
        glyph.charId = c;
        glyph.width = 10;
        glyph.height = 12;
        record.exportGlyphs.push_back(glyph);
    }
    record.count = 2;
    // The kerning list is set, not just declared, so the tests below can push further pairs
    // through record.kerning-> at once. Both characters of this pair have an entry above, which
    // keeps the check for lone pairs quiet.
    record.kerning = std::vector<ExportKerningEntry>{{U'A', U'V', -2}};
    return record;
}

const EnginePreset& preset(const char* name)
{
    const EnginePreset* found = enginePresetNamed(QString::fromLatin1(name));
    // An unknown name ends the test with an exception that tells it. The function returns a
    // reference, so it has nothing to hand back for a null result, and gtest's fatal assertions
    // need a function returning void.
    if (!found)
        throw std::logic_error(std::string("no preset ") + name);
    return *found;
}

TEST(EnginePresetChecks, eachPresetReadsItsOwnFormatWithoutAWord)
{
    // Each preset is paired with its own export type, so an entry added to kEnginePresets is
    // tested here without a change to the loop.
    for (const EnginePreset& p : kEnginePresets) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(enginePresetProblems(p, plainRecord(), p.exportType), QStringList());
    }
}

TEST(EnginePresetChecks, eachCheckFiresWithOneLineNamingTheEngine)
{
    const auto twoPages = [] {
        ExportRecord record = plainRecord();
        record.exportGlyphs.back().page = 1;
        return record;
    };
    const auto distanceField = [] {
        ExportRecord record = plainRecord();
        record.distanceField = ExportDistanceField{QStringLiteral("msdf"), 4};
        return record;
    };
    const auto pairWithoutItsCharacter = [] {
        ExportRecord record = plainRecord();
        record.kerning->push_back({U'A', U'\u00e4', 1});
        return record;
    };
    // The export types are picked so that one check fires per row. Two pages under Phaser, for
    // example, go with type 5, an XML file that Phaser reads; type 0 would add the line about the
    // format. Type 12 has no format name, so its message shows the bare number.
    const struct {
        const char* preset;
        ExportRecord record;
        int type;
        QString line;
    } cases[] = {
        {"phaser", plainRecord(), 0, QStringLiteral("Phaser: PlainText-fnt files, Phaser reads XML-fnt or XML-xml")},
        {"godot", plainRecord(), 4, QStringLiteral("Godot: Binary-fnt files, Godot reads PlainText-fnt")},
        {"love", plainRecord(), 12, QStringLiteral("L\u00d6VE: 12 files, L\u00d6VE reads PlainText-fnt or PlainText-txt")},
        {"phaser", twoPages(), 5, QStringLiteral("Phaser: 2 pages, Phaser reads one")},
        {"three", twoPages(), 11, QStringLiteral("web/three.js: 2 pages, web/three.js reads one")},
        {"godot", distanceField(), 0,
         QStringLiteral("Godot: the page holds a msdf distance field, Godot draws it as a picture")},
        {"phaser", pairWithoutItsCharacter(), 5,
         QStringLiteral("Phaser: a kerning pair names U+00e4, which has no char record; Phaser stops at it")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // The whole list is compared, so a second, unexpected line fails the case just as a
        // missing one does.
        EXPECT_EQ(enginePresetProblems(preset(c.preset), c.record, c.type), QStringList{c.line});
    }
    EXPECT_EQ(enginePresetProblems(preset("pixi"), plainRecord(), 1, TransparentTexels::Premultiplied),
              QStringList{QStringLiteral("Pixi: premultiplied colours, Pixi reads straight alpha")});
    EXPECT_EQ(enginePresetProblems(preset("pixi"), plainRecord(), 1, TransparentTexels::Bleed), QStringList());
    EXPECT_EQ(enginePresetProblems(preset("generic"), plainRecord(), 1, TransparentTexels::Premultiplied),
              QStringList());
}

TEST(EnginePresetChecks, enginesThatReadMoreRaiseNothingForIt)
{
    // One record carries all three features at once: a second page, a distance field and a pair
    // whose second character has no entry. An empty list therefore clears a preset of all three
    // checks in a single call.
    ExportRecord record = plainRecord();
    record.exportGlyphs.back().page = 1;
    record.distanceField = ExportDistanceField{QStringLiteral("sdf"), 4};
    record.kerning->push_back({U'A', U'\u00e4', 1});
    // Pixi and libGDX read several pages and distance fields; only Phaser stops at a lone pair.
    EXPECT_EQ(enginePresetProblems(preset("pixi"), record, 1), QStringList());
    EXPECT_EQ(enginePresetProblems(preset("libgdx"), record, 0), QStringList());
    EXPECT_EQ(enginePresetProblems(preset("generic"), record, 3), QStringList());
}

TEST(EnginePresetChecks, onlyGodotWritesTheChannelFields)
{
    for (const EnginePreset& p : kEnginePresets) {
        SCOPED_TRACE(p.name);
        ExportRecord record = plainRecord();
        applyEnginePresetChannels(p, record);
        const bool godot = QLatin1StringView(p.name) == QLatin1StringView("godot");
        EXPECT_EQ(record.colourChannels, godot);
        // Both glyphs are looked at, so a value written to the first entry alone would fail.
        for (const ExportGlyphEntry& glyph : record.exportGlyphs)
            EXPECT_EQ(glyph.chnl, godot ? 15 : 0);
    }
}

} // namespace
} // namespace lk
