// The GPOS pair kerning reader on tables made byte by byte: which lookups count, how subtables
// of one lookup share a pair, how lookups add up, which glyphs lookup flags skip, and tables that
// lie about their offsets and counts.

#include "generator/GposTableBuilder.h"

#include "generator/GposKerning.h"

#include <gtest/gtest.h>
#include <string>

namespace lk {
namespace {

using namespace gpostest;
using Outcome = GposKerning::Outcome;

struct Expected {
    quint16 left, right;
    qint32 value;
};

std::string describe(const std::vector<GposKerningPair>& pairs)
{
    std::string text;
    for (const GposKerningPair& p : pairs)
        text += "(" + std::to_string(kerningKeyLeft(p.key)) + "," + std::to_string(kerningKeyRight(p.key)) + ")="
            + std::to_string(p.value) + " ";
    return text;
}

void expectPairs(const GposKerning& read, Outcome outcome, const std::vector<Expected>& expected)
{
    EXPECT_EQ(read.outcome, outcome);
    std::vector<GposKerningPair> wanted;
    for (const Expected& e : expected)
        wanted.push_back({kerningKey(e.left, e.right), e.value});
    const bool same = std::equal(read.pairs.begin(), read.pairs.end(), wanted.begin(), wanted.end(),
                                 [](const GposKerningPair& a, const GposKerningPair& b) {
                                     return a.key == b.key && a.value == b.value;
                                 });
    EXPECT_TRUE(same) << "read " << describe(read.pairs) << "\nwanted " << describe(wanted);
}

// Glyphs 10 A, 11 V, 12 T, 13 o, 14 y; 20 a mark, 21 a ligature.
const std::vector<quint16> kGlyphs = {10, 11, 12, 13, 14, 20, 21};

QByteArray kernOnly(const std::vector<Lookup>& lookups)
{
    std::vector<int> all;
    for (size_t i = 0; i < lookups.size(); ++i)
        all.push_back(int(i));
    return gposTable({{"DFLT", {0}}}, {{"kern", all}}, lookups);
}

struct Case {
    const char* name;
    QByteArray gpos;
    QByteArray gdef;
    Outcome outcome;
    std::vector<Expected> pairs;
};

TEST(GposKerning, ReadsPairAndClassSubtablesAsAShaperAppliesThem)
{
    const QByteArray glyphPairs = pairSubtable({{10, {{11, -80}, {99, -5}}}, {12, {{13, -60}, {14, 0}}}});
    // T (class 1) before o and y (class 1) and before A (class 2, no kerning); glyphs outside
    // ClassDef2 are class 0, and A (first class 0) kerns only before A.
    const QByteArray classPairs =
        classSubtable({10, 12}, {{12, 1}}, {{13, 1}, {14, 1}, {10, 2}}, {{0, 0, -30}, {-7, -50, 0}});
    // Covers T, but its pair set names only y: T with anything else falls through.
    const QByteArray tyOnly = pairSubtable({{12, {{14, -90}}}});

    const Case cases[] = {
        {"glyph pairs: pairs outside the set and zero values are left out", kernOnly({{2, 0, {glyphPairs}}}), {},
         Outcome::Read, {{10, 11, -80}, {12, 13, -60}}},
        {"class pairs, class 0 for glyphs ClassDef2 does not list", kernOnly({{2, 0, {classPairs}}}), {},
         Outcome::Read, {{10, 10, -30}, {12, 11, -7}, {12, 12, -7}, {12, 13, -50}, {12, 14, -50}, {12, 20, -7},
                         {12, 21, -7}}},
        {"the first subtable that applies decides; a pair set without the pair lets it through",
         kernOnly({{2, 0, {tyOnly, classPairs}}}), {}, Outcome::Read,
         {{10, 10, -30}, {12, 11, -7}, {12, 12, -7}, {12, 13, -50}, {12, 14, -90}, {12, 20, -7}, {12, 21, -7}}},
        {"a class subtable decides every pair of its first glyph", kernOnly({{2, 0, {classPairs, tyOnly}}}), {},
         Outcome::Read, {{10, 10, -30}, {12, 11, -7}, {12, 12, -7}, {12, 13, -50}, {12, 14, -50}, {12, 20, -7},
                         {12, 21, -7}}},
        {"lookups add up; a pair whose sum is 0 is left out",
         kernOnly({{2, 0, {glyphPairs}}, {2, 0, {pairSubtable({{10, {{11, 80}}}, {12, {{13, -4}}}})}}}), {},
         Outcome::Read, {{12, 13, -64}}},
        {"an extension subtable is followed", kernOnly({{9, 0, {extension(2, tyOnly)}}}), {}, Outcome::Read,
         {{12, 14, -90}}},
        {"an extension to an extension is not followed", kernOnly({{9, 0, {extension(9, extension(2, tyOnly))}}}),
         {}, Outcome::NoPairLookups, {}},
        {"an extension to another lookup type is not pair kerning", kernOnly({{9, 0, {extension(1, tyOnly)}}}), {},
         Outcome::NoPairLookups, {}},
        {"a value record without XAdvance kerns nothing", kernOnly({{2, 0, {pairSubtable({{10, {{11, -80}}}}, 0x0003)}}}),
         {}, Outcome::Read, {}},
        {"XAdvance is found after placements", kernOnly({{2, 0, {pairSubtable({{10, {{11, -80}}}}, 0x0007)}}}), {},
         Outcome::Read, {{10, 11, -80}}},
        {"no kern feature", gposTable({{"DFLT", {0}}}, {{"dist", {0}}}, {{2, 0, {tyOnly}}}), {}, Outcome::NoPairLookups,
         {}},
        {"a kern feature of single adjustments", gposTable({{"DFLT", {0}}}, {{"kern", {0}}}, {{1, 0, {tyOnly}}}), {},
         Outcome::NoPairLookups, {}},
        {"kern under latn only; a lookup named by two scripts counts once",
         gposTable({{"DFLT", {1}}, {"latn", {0, 1}}}, {{"kern", {0}}, {"kern", {0, 1}}},
                   {{2, 0, {tyOnly}}, {2, 0, {pairSubtable({{10, {{11, -3}}}})}}}),
         {}, Outcome::Read, {{10, 11, -3}, {12, 14, -90}}},
        {"the required feature counts", gposTable({{"latn", {}, 0}}, {{"kern", {0}}}, {{2, 0, {tyOnly}}}), {},
         Outcome::Read, {{12, 14, -90}}},
        {"a script without a default language system", gposTable({{"latn", {}}}, {{"kern", {0}}}, {{2, 0, {tyOnly}}}),
         {}, Outcome::NoPairLookups, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectPairs(readGposPairKerning(c.gpos, c.gdef, kGlyphs), c.outcome, c.pairs);
    }
}

TEST(GposKerning, LookupFlagsSkipGlyphsByTheirGdefClass)
{
    // A before the mark 20, the ligature 21 and V; the mark 22 has attachment class 1 and is in
    // mark set 0, the mark 20 has attachment class 2 and is in no set.
    const QByteArray pairs = pairSubtable({{10, {{11, -10}, {20, -20}, {21, -21}, {22, -22}}}, {20, {{10, -5}}}});
    const QByteArray gdef = gdefTable({{10, 1}, {11, 1}, {20, 3}, {21, 2}, {22, 3}}, {{20, 2}, {22, 1}}, {{22}});
    const std::vector<quint16> glyphs = {10, 11, 20, 21, 22};
    struct FlagCase {
        const char* name;
        int flag;
        QByteArray gdef;
        std::vector<Expected> pairs;
    };
    const FlagCase cases[] = {
        {"no flags", 0, gdef, {{10, 11, -10}, {10, 20, -20}, {10, 21, -21}, {10, 22, -22}, {20, 10, -5}}},
        {"ignore marks, on either side", 0x8, gdef, {{10, 11, -10}, {10, 21, -21}}},
        {"ignore marks without GDEF skips nothing", 0x8, {},
         {{10, 11, -10}, {10, 20, -20}, {10, 21, -21}, {10, 22, -22}, {20, 10, -5}}},
        {"ignore ligatures", 0x4, gdef, {{10, 11, -10}, {10, 20, -20}, {10, 22, -22}, {20, 10, -5}}},
        {"ignore base glyphs", 0x2, gdef, {}},
        {"mark attachment type 1 keeps marks of class 1", 0x100, gdef, {{10, 11, -10}, {10, 21, -21}, {10, 22, -22}}},
        {"mark filtering set 0", 0x10, gdef, {{10, 11, -10}, {10, 21, -21}, {10, 22, -22}}},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        Lookup lookup{2, c.flag, {pairs}, 0};
        expectPairs(readGposPairKerning(kernOnly({lookup}), c.gdef, glyphs), Outcome::Read, c.pairs);
    }
}

TEST(GposKerning, TablesThatLieAreReadWithinTheirBytes)
{
    const QByteArray good = kernOnly({{2, 0, {pairSubtable({{10, {{11, -80}}}}),
                                              classSubtable({12}, {{12, 1}}, {{13, 1}}, {{0, 0}, {0, -50}})}}});
    ASSERT_EQ(readGposPairKerning(good, {}, kGlyphs).pairs.size(), 2u);

    // Every cut of a good table, and every single 16-bit field set to 0xFFFF: no read outside the
    // bytes (the sanitizer build checks), and never a pair that the table does not hold.
    for (qsizetype length = 0; length < good.size(); ++length) {
        const GposKerning read = readGposPairKerning(good.left(length), {}, kGlyphs);
        EXPECT_LE(read.pairs.size(), 2u) << "cut at " << length;
    }
    for (qsizetype at = 0; at + 1 < good.size(); at += 2) {
        QByteArray lying = good;
        set16(lying, at, 0xFFFF);
        const GposKerning read = readGposPairKerning(lying, lying, kGlyphs);
        EXPECT_NE(read.outcome, Outcome::TooLarge) << "field at " << at;
    }

    // A coverage that claims more glyphs than the table holds leaves its subtable out.
    QByteArray longCoverage = kernOnly({{2, 0, {pairSubtable({{10, {{11, -80}}}})}}});
    const qsizetype coverageCount = longCoverage.indexOf(QByteArray("\x00\x01\x00\x01\x00\x0A", 6)) + 2;
    set16(longCoverage, coverageCount, 0x7FFF);
    expectPairs(readGposPairKerning(longCoverage, {}, kGlyphs), Outcome::Read, {});

    // An extension whose 32-bit offset points far past the end.
    QByteArray farExtension = kernOnly({{9, 0, {extension(2, pairSubtable({{10, {{11, -80}}}}))}}});
    const qsizetype extensionOffset = farExtension.indexOf(QByteArray("\x00\x01\x00\x02\x00\x00\x00\x08", 8)) + 4;
    farExtension[extensionOffset] = char(0x7F);
    expectPairs(readGposPairKerning(farExtension, {}, kGlyphs), Outcome::Read, {});
}

TEST(GposKerning, WorkAndPairsAreBounded)
{
    // Limits a hundredth of the real ones, so that going past them stays quick.
    GposReadLimits limits;
    limits.maxSteps = 1'000'000;
    limits.maxAdjustments = 50'000;

    // Many lookups pointing at one subtable whose pair set every first glyph shares: each pass
    // is legal, the sum of them is more work than any real font needs.
    std::vector<quint16> glyphs;
    std::map<quint16, std::vector<std::pair<quint16, qint16>>> emptySets;
    for (quint16 g = 1; g <= 200; ++g) {
        glyphs.push_back(g);
        emptySets[g] = {};
    }
    QByteArray subtable = pairSubtable(emptySets);
    // Point every pair set at one shared set of 2,000 records appended at the end.
    const qsizetype shared = subtable.size();
    put16(subtable, 2000);
    for (int g = 1; g <= 2000; ++g) {
        put16(subtable, g);
        put16(subtable, 0);
    }
    for (size_t i = 0; i < glyphs.size(); ++i)
        set16(subtable, qsizetype(10 + 2 * i), int(shared));
    std::vector<int> all;
    for (int i = 0; i < 40; ++i)
        all.push_back(i);
    const QByteArray manyLookups =
        gposTable({{"DFLT", {0}}}, {{"kern", all}}, {{2, 0, {subtable}, 0}}, std::vector<int>(40, 0));
    EXPECT_EQ(readGposPairKerning(manyLookups, {}, glyphs, limits).outcome, Outcome::TooLarge);
    // One pass of the same lookup is within the limits.
    const QByteArray once = gposTable({{"DFLT", {0}}}, {{"kern", {0}}}, {{2, 0, {subtable}, 0}});
    EXPECT_EQ(readGposPairKerning(once, {}, glyphs, limits).outcome, Outcome::Read);

    // Class kerning that makes every ordered pair of the glyphs non-zero: 90,000 pairs for 300
    // glyphs are too many, 40,000 for 200 are not.
    std::vector<quint16> wide;
    std::map<quint16, quint16> none;
    for (quint16 g = 1; g <= 300; ++g)
        wide.push_back(g);
    const QByteArray everyPair = kernOnly({{2, 0, {classSubtable(wide, none, none, {{-1}})}}});
    EXPECT_EQ(readGposPairKerning(everyPair, {}, wide, limits).outcome, Outcome::TooLarge);
    const std::vector<quint16> fewer(wide.begin(), wide.begin() + 200);
    const GposKerning read = readGposPairKerning(everyPair, {}, fewer, limits);
    EXPECT_EQ(read.outcome, Outcome::Read);
    EXPECT_EQ(read.pairs.size(), 200u * 200u);
}

} // namespace
} // namespace lk
