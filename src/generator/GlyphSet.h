#pragma once
// Turning text into included glyph records, and keeping a set free of repeated characters.

#include "platform/CodePoints.h"
#include "project/QMIncludedGlyph.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace lk {

// Composed character sequences (user-perceived characters) longer than this many code units are
// cut into pieces of at most this length. Every sequence yields one record or one text per
// character in it, so an endless run of combining marks would otherwise cost memory quadratic in
// its length.
inline constexpr qsizetype kMaxComposedSequenceLength = 32;

// The text's composed character sequences in order; no piece ends between the two halves of a
// surrogate pair.
std::vector<QStringView> composedCharacterSequences(const QString& text);

// Calls visit(code, suffix) for each character of a composed sequence: its code point and the
// sequence's text from that character to its end (a letter with a combining mark gives the letter
// with its mark, then the mark alone).
template <typename Visit>
void forEachCharacterOf(QStringView sequence, Visit&& visit)
{
    for (qsizetype k = 0; k < sequence.size();) {
        const CodePointAt at = codePointAt(sequence, k);
        visit(at.code, sequence.sliced(k));
        k += at.units;
    }
}

// The line that refuses a text holding half a character, or nothing for a whole text.
std::optional<QString> loneSurrogateRefusal(QStringView text);

// Whether a stored record names a character; one of a surrogate names half of one.
inline bool namesACharacter(const QMIncludedGlyph& record) { return isCharacterCodePoint(record.charId); }

// A new array keeping the first record of every character, in order; a record of half a
// character is left out.
std::vector<QMIncludedGlyph> removeDuplicateGlyphsFrom(const std::vector<QMIncludedGlyph>& records);

} // namespace lk
