/*
 * Compares a finished export record with what an engine preset declares it can read, and fills in
 * the channel fields some presets ask for. The check gathers one sentence per mismatch in a fixed
 * order (file type, pages, distance field, alpha, kerning) and goes on after each, so one run
 * tells everything. Only the channel step changes the record; the check reads none of the fields
 * it sets.
 */
#include "generator/EnginePresetChecks.h"

#include "platform/CodePoints.h"
#include "project/ExportTypes.h"

#include <algorithm>
#include <set>

namespace lk {

namespace {

// The types an engine reads, as their tokens joined for a sentence.
QString readableTypes(const EnginePreset& preset)
{
    QStringList tokens;
    for (const ExportTypeInfo& info : kExportTypes) {
        if (preset.readsType[size_t(info.value)])
            tokens.append(QString::fromLatin1(info.token));
    }
    // No token gives an empty string and one stands alone; three read "a, b or c", the last being
    // taken off the list before the commas go in.
    if (tokens.size() < 2)
        return tokens.join(QString());
    const QString last = tokens.takeLast();
    return tokens.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// Pages count from zero, so a highest page of 2 means 3 pages. A record without glyphs still
// counts as one page.
int pageCount(const ExportRecord& record)
{
    int pages = 1;
    for (const ExportGlyphEntry& glyph : record.exportGlyphs)
        pages = std::max(pages, glyph.page + 1);
    return pages;
}

} // namespace

QStringList enginePresetProblems(const EnginePreset& preset, const ExportRecord& record, int exportType,
                                 TransparentTexels texels)
{
    QStringList problems;
    if (preset.checksNothing)
        return problems;
    const QString engine = QString::fromUtf8(preset.title);
    const ExportTypeInfo* type = exportTypeInfo(exportType);
    // The null test must come first: it keeps an unknown export type from indexing readsType. Such
    // a type is named by its number in the message.
    if (!type || !preset.readsType[size_t(exportType)])
        problems.append(QStringLiteral("%1: %2 files, %1 reads %3")
                            .arg(engine, type ? QString::fromLatin1(type->token) : QString::number(exportType),
                                 readableTypes(preset)));
    if (const int pages = pageCount(record); pages > 1 && !preset.readsSeveralPages)
        problems.append(QStringLiteral("%1: %2 pages, %1 reads one").arg(engine).arg(pages));
    if (record.distanceField && !preset.readsDistanceFields)
        problems.append(QStringLiteral("%1: the page holds a %2 distance field, %1 draws it as a picture")
                            .arg(engine, record.distanceField->fieldType));
    // Every engine of the presets blends the straight alpha of a PNG: premultiplied colours come
    // out multiplied twice, darker at every edge.
    if (texels == TransparentTexels::Premultiplied)
        problems.append(QStringLiteral("%1: premultiplied colours, %1 reads straight alpha").arg(engine));
    // Both sides of each pair are looked up among the glyphs the record still holds, so a pair
    // naming a glyph dropped from the record earlier is reported too.
    if (preset.kerningNeedsBothCharacters && record.kerning) {
        std::set<char32_t> held;
        for (const ExportGlyphEntry& glyph : record.exportGlyphs)
            held.insert(glyph.charId);
        for (const ExportKerningEntry& pair : *record.kerning) {
            for (const char32_t c : {pair.first, pair.second}) {
                // The code is written in hex with at least four digits: 0x41 becomes U+0041, while
                // longer codes keep all their digits.
                if (!held.contains(c))
                    problems.append(QStringLiteral("%1: a kerning pair names U+%2, which has no char record; "
                                                   "%1 stops at it")
                                        .arg(engine)
                                        .arg(uint(c), 4, 16, QLatin1Char('0')));
            }
        }
    }
    // A character missing from the record may occur in many kerning pairs, each adding the same
    // sentence; one of them is kept.
    problems.removeDuplicates();
    return problems;
}

void applyEnginePresetChannels(const EnginePreset& preset, ExportRecord& record)
{
    // A preset that asks for no channels leaves the record's fields as they were built.
    if (!preset.colourChannels)
        return;
    record.colourChannels = true;
    // One bit per channel: 1 + 2 + 4 + 8 = 15.
    constexpr int kAllFourChannels = 15;
    for (ExportGlyphEntry& glyph : record.exportGlyphs)
        glyph.chnl = kAllFourChannels;
}

} // namespace lk
