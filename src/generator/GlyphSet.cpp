#include "generator/GlyphGenerator.h"
#include "generator/GlyphSet.h"

#include "platform/FontService.h"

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

std::vector<QMIncludedGlyph> removeDuplicateGlyphsFrom(const std::vector<QMIncludedGlyph>& records)
{
    std::vector<QMIncludedGlyph> result;
    QSet<quint16> seen;
    for (const QMIncludedGlyph& record : records) {
        if (seen.contains(record.charId))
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
        for (qsizetype k = 0; k < sequence.size(); ++k) {
            QMIncludedGlyph record;
            record.character = sequence.sliced(k).toString();
            record.charId = sequence[k].unicode();
            record.glyphId = currentFont.glyphIndexForCharacter(char16_t(record.charId));
            record.font = family;
            includedGlyphsArray.push_back(record);
        }
    }
}

void GlyphGenerator::buildGlyphSet(const SettingsDictionary& settings)
{
    const QVariant stored = settings.value(QStringLiteral("includedGlyphsArray"));
    if (stored.typeId() == QMetaType::QVariantList) {
        // Stored records are taken with their glyph indices and families.
        for (const QVariant& item : stored.toList()) {
            if (item.metaType() == QMetaType::fromType<QMIncludedGlyph>())
                includedGlyphsArray.push_back(item.value<QMIncludedGlyph>());
        }
    } else {
        includedGlyphsFromString(settings.stringForKey(QStringLiteral("includedGlyphs")));
    }
    // A character given twice (a pasted text, an included-glyphs file) is one glyph: a second
    // record would put a second picture in the atlas and a second record of the character in the
    // control file.
    includedGlyphsArray = removeDuplicateGlyphsFrom(includedGlyphsArray);
}

GlyphGenerator::ResolvedGlyph GlyphGenerator::resolveIncludedGlyph(const QMIncludedGlyph& record) const
{
    const quint16 glyph = currentFont.glyphIndexForCharacter(char16_t(record.charId));
    if (glyph != 0 || !substituteGlyphs)
        return ResolvedGlyph{glyph, currentFont, false};

    Font substitution;
    if (manualFontSubstitution) {
        substitution = FontService::fontWithName(subFontTitle, currentFont.pointSize());
    } else {
        // The fallback is chosen for the first unit of the record's text; a stored record with no
        // text falls back on its own code unit.
        const char16_t firstUnit = record.character.isEmpty() ? char16_t(record.charId)
                                                              : char16_t(record.character.at(0).unicode());
        substitution = FontService::fallbackFontForCharacter(firstUnit, currentFont);
    }

    const quint16 substituted = substitution.glyphIndexForCharacter(char16_t(record.charId));
    if (substituted == 0)
        return ResolvedGlyph{0, currentFont, true};

    // The glyph is drawn with the face the substitution font's full name names, at its size.
    Font byFullName = FontService::fontWithName(substitution.displayName(), substitution.pointSize());
    if (byFullName.isNull() || byFullName.glyphIndexForCharacter(char16_t(record.charId)) != substituted)
        byFullName = substitution;
    return ResolvedGlyph{substituted, byFullName, true};
}

} // namespace lk
