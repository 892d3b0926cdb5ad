#include "generator/GlyphGenerator.h"
#include "generator/GlyphSet.h"

#include "platform/FontService.h"
#include "project/SettingCatalogue.h"

#include <QSet>
#include <QTextBoundaryFinder>

namespace lk {

namespace {

bool isHighSurrogateAt(QStringView text, qsizetype i)
{
    return i >= 0 && i < text.size() && text[i].isHighSurrogate();
}

bool isLowSurrogateAt(QStringView text, qsizetype i)
{
    return i >= 0 && i < text.size() && text[i].isLowSurrogate();
}

// Appends the sequence, cut into pieces of bounded length where it is overlong.
void appendBounded(std::vector<QStringView>& out, QStringView sequence)
{
    while (sequence.size() > kMaxComposedSequenceLength) {
        qsizetype cut = kMaxComposedSequenceLength;
        if (isHighSurrogateAt(sequence, cut - 1) && isLowSurrogateAt(sequence, cut))
            --cut;
        out.push_back(sequence.first(cut));
        sequence = sequence.sliced(cut);
    }
    if (!sequence.isEmpty())
        out.push_back(sequence);
}

} // namespace

std::vector<QStringView> composedCharacterSequences(const QString& text)
{
    std::vector<QStringView> sequences;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > start; end = finder.toNextBoundary()) {
        // Qt's grapheme rules put a boundary inside a surrogate pair that follows a letter of some
        // scripts (Thai, Khmer, Myanmar); a pair is one character whatever comes before it.
        if (isHighSurrogateAt(text, end - 1) && isLowSurrogateAt(text, end))
            continue;
        appendBounded(sequences, QStringView(text).sliced(start, end - start));
        start = end;
    }
    return sequences;
}

std::optional<QString> loneSurrogateRefusal(QStringView text)
{
    const std::optional<LoneSurrogate> lone = findLoneSurrogate(text);
    if (!lone)
        return std::nullopt;
    return QStringLiteral("The included glyphs hold half a character, the lone surrogate %1; nothing is generated\n")
        .arg(lone->description());
}

std::vector<QMIncludedGlyph> removeDuplicateGlyphsFrom(const std::vector<QMIncludedGlyph>& records)
{
    std::vector<QMIncludedGlyph> result;
    QSet<char32_t> seen;
    for (const QMIncludedGlyph& record : records) {
        if (!namesACharacter(record) || seen.contains(record.charId))
            continue;
        seen.insert(record.charId);
        result.push_back(record);
    }
    return result;
}

void GlyphGenerator::includedGlyphsFromString(const QString& text)
{
    const QMFont family = QMFont::fontWithFamily(currentFont.familyName());
    for (QStringView sequence : composedCharacterSequences(text)) {
        forEachCharacterOf(sequence, [&](char32_t code, QStringView suffix) {
            // Half a character names none; the command line refuses such a text before this.
            if (isSurrogateCode(code))
                return;
            QMIncludedGlyph record;
            record.character = suffix.toString();
            record.charId = code;
            record.glyphId = currentFont.glyphIndexForCharacter(code);
            record.font = family;
            includedGlyphsArray.push_back(record);
        });
    }
}

void GlyphGenerator::buildGlyphSet(const SettingsDictionary& settings)
{
    const QVariant stored = settings.value(settingKey::includedGlyphsArray);
    if (stored.typeId() == QMetaType::QVariantList) {
        // Stored records are taken with their glyph indices and families.
        for (const QVariant& item : stored.toList()) {
            if (item.metaType() != QMetaType::fromType<QMIncludedGlyph>())
                continue;
            QMIncludedGlyph record = item.value<QMIncludedGlyph>();
            if (namesACharacter(record))
                includedGlyphsArray.push_back(std::move(record));
        }
    } else {
        includedGlyphsFromString(settings.stringForKey(settingKey::includedGlyphs));
    }
    // A character given twice (a pasted text, an included-glyphs file) is one glyph: a second
    // record would put a second picture in the atlas and a second record of the character in the
    // control file.
    includedGlyphsArray = removeDuplicateGlyphsFrom(includedGlyphsArray);
}

GlyphGenerator::ResolvedGlyph GlyphGenerator::resolveIncludedGlyph(const QMIncludedGlyph& record) const
{
    const quint16 glyph = currentFont.glyphIndexForCharacter(record.charId);
    if (glyph != 0 || !substituteGlyphs)
        return ResolvedGlyph{glyph, currentFont, false};

    Font substitution;
    if (manualFontSubstitution) {
        substitution = FontService::fontWithName(subFontTitle, currentFont.pointSize());
    } else {
        // The fallback is chosen for the first character of the record's text; a stored record with
        // no text falls back on its own character.
        const char32_t first = record.character.isEmpty() ? record.charId : codePointAt(record.character, 0).code;
        substitution = FontService::fallbackFontForCharacter(first, currentFont);
    }

    const quint16 substituted = substitution.glyphIndexForCharacter(record.charId);
    if (substituted == 0)
        return ResolvedGlyph{0, currentFont, true};

    // The glyph is drawn with the face the substitution font's full name names, at its size.
    Font byFullName = FontService::fontWithName(substitution.displayName(), substitution.pointSize());
    if (byFullName.isNull() || byFullName.glyphIndexForCharacter(record.charId) != substituted)
        byFullName = substitution;
    // A substitute glyph is fitted to the grid as the project's own glyphs are.
    return ResolvedGlyph{substituted, byFullName.withHinting(currentFont.hinting()), true};
}

} // namespace lk
