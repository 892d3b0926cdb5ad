#pragma once
// Pair kerning from the OpenType GPOS table, for fonts that keep their kerning there
// instead of in a kern table. Read for a given set of glyphs only: the pairs a bitmap
// font can use are those between its own glyphs, and class kerning expanded over a whole
// font of thousands of glyphs would cost the square of the font.
//
// The pairs are what a shaping engine gives two glyphs standing side by side: the lookups
// of every `kern` feature reached from a script's default language system, each applied
// once in lookup-list order, their x-advance adjustments of the first glyph added up.
// Within one lookup the first subtable that applies to a pair decides it; a lookup whose
// flags skip either glyph (marks, ligatures, base glyphs by their GDEF class) leaves the
// pair alone.

#include "generator/KerningTable.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace lk {

struct GposKerningPair {
    KerningKey key = 0;
    qint32 value = 0; // design units, the sum over the lookups
};

struct GposKerning {
    enum class Outcome {
        NoPairLookups, // no kern feature leads to a pair adjustment lookup
        Read,          // pairs read (there may be none for these glyphs)
        TooLarge,      // the table needs more work or more pairs than the limits below allow
    };
    Outcome outcome = Outcome::NoPairLookups;
    std::vector<GposKerningPair> pairs; // ascending keys, no pair whose sum is 0
};

struct GposReadLimits {
    // Table records visited in all. A font within the limits of the format and of real fonts
    // (tens of thousands of class pairs, hundreds of subtables) stays far below; a table whose
    // offsets point many lookups at the same large subtable reaches it and is given up.
    int64_t maxSteps = int64_t(1) << 26;
    // Adjustments found before they are added up: at most 48 MiB of work space.
    size_t maxAdjustments = size_t(1) << 22;
};

// Reads the kerning among `glyphs` (any order, repeats allowed). `gdef` may be empty. Never
// reads outside the two byte arrays; a structure that claims more bytes than its table holds
// is left out.
GposKerning readGposPairKerning(const QByteArray& gpos, const QByteArray& gdef, const std::vector<quint16>& glyphs,
                                const GposReadLimits& limits = GposReadLimits());

} // namespace lk
