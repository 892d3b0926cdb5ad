#pragma once
// Turning text into included glyph records, and keeping a set free of repeated code units.

#include "project/QMIncludedGlyph.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace lk {

// Composed character sequences (user-perceived characters) longer than this many code units are
// cut into pieces of at most this length. Every sequence yields one record or one text per suffix,
// so an endless run of combining marks would otherwise cost memory quadratic in its length.
inline constexpr qsizetype kMaxComposedSequenceLength = 32;

// The text's composed character sequences in order; no piece ends between the two halves of a
// surrogate pair.
std::vector<QStringView> composedCharacterSequences(const QString& text);

// A new array keeping the first record of every code unit, in order.
std::vector<QMIncludedGlyph> removeDuplicateGlyphsFrom(const std::vector<QMIncludedGlyph>& records);

} // namespace lk
