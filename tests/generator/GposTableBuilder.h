/*
 * Each builder returns a finished big-endian block as a QByteArray, and larger builders join
 * smaller ones by writing a header of offsets followed by the blocks in the same order. Offsets
 * are computed from block sizes before joining, so a header's size and its field count have to
 * change together. Subtables from pairSubtable or classSubtable, optionally wrapped by extension,
 * go into a Lookup, and gposTable ties lookups, features and scripts together by index. gdefTable
 * builds its own table from the same coverage and class definition blocks. Nothing is validated,
 * so the caller supplies sorted glyphs and valid indices.
 */
#pragma once
// Small GPOS and GDEF tables made byte by byte, for the GPOS kerning reader's tests: scripts
// with default language systems, features, lookups of pair adjustment subtables (glyph pairs,
// class pairs, extensions), and the GDEF glyph classes that lookup flags test.

#include <QByteArray>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace lk::gpostest {

// Keeps the low 16 bits, high byte first, so one function serves signed advances and unsigned
// fields: -100 becomes FF 9C. A larger value wraps silently, which limits every offset written
// here to 65535.
inline void put16(QByteArray& b, int value)
{
    b.append(char((value >> 8) & 0xFF));
    b.append(char(value & 0xFF));
}

inline void put32(QByteArray& b, quint32 value)
{
    put16(b, int(value >> 16));
    put16(b, int(value & 0xFFFF));
}

// Overwrites two existing bytes without changing the length, so offsets already written stay
// valid. Both at and at + 1 must lie inside the array.
inline void set16(QByteArray& b, qsizetype at, int value)
{
    b[at] = char((value >> 8) & 0xFF);
    b[at + 1] = char(value & 0xFF);
}

// Format 1, a plain glyph list of 4 + 2n bytes. Glyphs are written in the order given, and the
// format expects them ascending.
inline QByteArray coverage(const std::vector<quint16>& glyphs)
{
    QByteArray b;
    put16(b, 1);
    put16(b, int(glyphs.size()));
    for (const quint16 g : glyphs)
        put16(b, g);
    return b;
}

// Format 2 class definition, one range per glyph.
inline QByteArray classDef(const std::map<quint16, quint16>& classes)
{
    // The map's key order gives the ascending ranges the format expects. An empty map still yields
    // a 4-byte definition with no ranges, which puts every glyph in class 0.
    QByteArray b;
    put16(b, 2);
    put16(b, int(classes.size()));
    for (const auto& [glyph, cls] : classes) {
        put16(b, glyph);
        put16(b, glyph);
        put16(b, cls);
    }
    return b;
}

// Glyph pairs: first glyph -> (second glyph, x-advance of the first). Value format 1 is
// XAdvance alone unless `valueFormat1` says otherwise (then each pair carries that many
// fields, the advance written in every one).
inline QByteArray pairSubtable(const std::map<quint16, std::vector<std::pair<quint16, qint16>>>& pairs,
                               int valueFormat1 = 0x0004)
{
    // Each set bit of the value format stands for one 16-bit field: 0x0004 gives one, 0x0005 gives
    // two.
    const int fields = __builtin_popcount(unsigned(valueFormat1 & 0xFF));
    QByteArray head, sets;
    std::vector<quint16> firsts;
    for (const auto& entry : pairs)
        firsts.push_back(entry.first);
    // Five 16-bit fields, then one offset per first glyph. With two first glyphs the head is 14
    // bytes and the coverage 8, so the first pair set starts at 22.
    const int headSize = 10 + 2 * int(pairs.size());
    const QByteArray cov = coverage(firsts);
    put16(head, 1);
    put16(head, headSize);
    put16(head, valueFormat1);
    put16(head, 0);
    put16(head, int(pairs.size()));
    int at = headSize + int(cov.size());
    for (const auto& [first, seconds] : pairs) {
        // The nth offset belongs to the nth covered glyph; both come from iterating the same map,
        // so they agree.
        put16(head, at);
        QByteArray set;
        put16(set, int(seconds.size()));
        for (const auto& [second, value] : seconds) {
            put16(set, second);
            for (int f = 0; f < fields; ++f)
                put16(set, value);
        }
        sets += set;
        at += int(set.size());
    }
    return head + cov + sets;
}

// Class pairs: values[c1][c2] is the x-advance of the first glyph.
inline QByteArray classSubtable(const std::vector<quint16>& covered, const std::map<quint16, quint16>& class1,
                                const std::map<quint16, quint16>& class2,
                                const std::vector<std::vector<qint16>>& values)
{
    const int class1Count = int(values.size());
    // The first row sets the width for all rows. A row of another length would shift the values
    // after it and make the coverage and class offsets wrong.
    const int class2Count = values.empty() ? 0 : int(values[0].size());
    const int headSize = 16 + 2 * class1Count * class2Count;
    const QByteArray cov = coverage(covered), cd1 = classDef(class1), cd2 = classDef(class2);
    QByteArray b;
    put16(b, 2);
    put16(b, headSize);
    put16(b, 0x0004);
    put16(b, 0);
    put16(b, headSize + int(cov.size()));
    put16(b, headSize + int(cov.size() + cd1.size()));
    put16(b, class1Count);
    put16(b, class2Count);
    for (const std::vector<qint16>& row : values)
        for (const qint16 v : row)
            put16(b, v);
    return b + cov + cd1 + cd2;
}

// The 8-byte header is followed directly by the wrapped subtable, hence the offset 8. lookupType
// is the wrapped type; the enclosing Lookup needs type 9 itself.
inline QByteArray extension(int lookupType, const QByteArray& subtable)
{
    QByteArray b;
    put16(b, 1);
    put16(b, lookupType);
    put32(b, 8);
    return b + subtable;
}

struct Lookup {
    int type = 2;
    int flag = 0;
    std::vector<QByteArray> subtables;
    // Written only when flag has bit 0x10 set.
    int markFilteringSet = 0;
};

struct Script {
    // Exactly four bytes are copied, so shorter tags need padding with spaces.
    const char* tag;
    std::vector<int> features; // of the default language system; empty: no default language system
    // 0xFFFF means none. Any other value creates a default language system even when features is
    // empty.
    int requiredFeature = 0xFFFF;
};

struct Feature {
    const char* tag;
    std::vector<int> lookups;
};

// `lookupListEntries` names, for each entry of the lookup list, which of `lookups` it points at
// (by default each once, in order); entries may share one lookup.
inline QByteArray gposTable(const std::vector<Script>& scripts, const std::vector<Feature>& features,
                            const std::vector<Lookup>& lookups, std::vector<int> lookupListEntries = {})
{
    if (lookupListEntries.empty())
        for (size_t i = 0; i < lookups.size(); ++i)
            lookupListEntries.push_back(int(i));
    QByteArray scriptList;
    put16(scriptList, int(scripts.size()));
    QByteArray scriptBodies;
    const int scriptHead = 2 + 6 * int(scripts.size());
    for (const Script& s : scripts) {
        scriptList.append(s.tag, 4);
        put16(scriptList, scriptHead + int(scriptBodies.size()));
        QByteArray body;
        const bool hasDefault = !s.features.empty() || s.requiredFeature != 0xFFFF;
        // The script table is two 16-bit fields, so its default language system starts at byte 4;
        // 0 marks it absent.
        put16(body, hasDefault ? 4 : 0);
        put16(body, 0);
        if (hasDefault) {
            put16(body, 0);
            put16(body, s.requiredFeature);
            put16(body, int(s.features.size()));
            for (const int f : s.features)
                put16(body, f);
        }
        scriptBodies += body;
    }
    scriptList += scriptBodies;

    QByteArray featureList;
    put16(featureList, int(features.size()));
    QByteArray featureBodies;
    const int featureHead = 2 + 6 * int(features.size());
    for (const Feature& f : features) {
        featureList.append(f.tag, 4);
        put16(featureList, featureHead + int(featureBodies.size()));
        put16(featureBodies, 0);
        put16(featureBodies, int(f.lookups.size()));
        for (const int l : f.lookups)
            put16(featureBodies, l);
    }
    featureList += featureBodies;

    QByteArray lookupBodies;
    std::vector<int> bodyOffsets;
    // Sized by the list entries, not by the lookups, since several entries may point at one body.
    // Three entries put the first body at 8.
    const int lookupHead = 2 + 2 * int(lookupListEntries.size());
    for (const Lookup& l : lookups) {
        bodyOffsets.push_back(lookupHead + int(lookupBodies.size()));
        QByteArray body;
        put16(body, l.type);
        put16(body, l.flag);
        put16(body, int(l.subtables.size()));
        // The filtering set index sits between the subtable offsets and the subtables, so it moves
        // them by two bytes: two subtables with flag 0x10 start at 12.
        const int bodyHead = 6 + 2 * int(l.subtables.size()) + ((l.flag & 0x10) ? 2 : 0);
        int at = bodyHead;
        for (const QByteArray& s : l.subtables) {
            put16(body, at);
            at += int(s.size());
        }
        if (l.flag & 0x10)
            put16(body, l.markFilteringSet);
        for (const QByteArray& s : l.subtables)
            body += s;
        lookupBodies += body;
    }
    QByteArray lookupList;
    put16(lookupList, int(lookupListEntries.size()));
    // Each entry must be a valid index into lookups; it is not checked.
    for (const int entry : lookupListEntries)
        put16(lookupList, bodyOffsets[size_t(entry)]);
    lookupList += lookupBodies;

    QByteArray b;
    put16(b, 1);
    put16(b, 0);
    put16(b, 10);
    put16(b, 10 + int(scriptList.size()));
    put16(b, 10 + int(scriptList.size() + featureList.size()));
    return b + scriptList + featureList + lookupList;
}

// GDEF 1.2 with glyph classes (1 base, 2 ligature, 3 mark), mark attachment classes and mark
// glyph sets.
inline QByteArray gdefTable(const std::map<quint16, quint16>& glyphClasses,
                            const std::map<quint16, quint16>& markAttachClasses = {},
                            const std::vector<std::vector<quint16>>& markSets = {})
{
    const QByteArray classes = classDef(glyphClasses), attach = classDef(markAttachClasses);
    QByteArray sets;
    put16(sets, 1);
    put16(sets, int(markSets.size()));
    QByteArray setBodies;
    const int setsHead = 4 + 4 * int(markSets.size());
    for (const std::vector<quint16>& s : markSets) {
        // Set offsets are 32-bit and count from the start of the sets block: with two sets the
        // first coverage is at 12.
        put32(sets, quint32(setsHead + setBodies.size()));
        setBodies += coverage(s);
    }
    sets += setBodies;
    QByteArray b;
    put16(b, 1);
    put16(b, 2);
    put16(b, 14);
    put16(b, 0);
    put16(b, 0);
    put16(b, 14 + int(classes.size()));
    put16(b, 14 + int(classes.size() + attach.size()));
    return b + classes + attach + sets;
}

} // namespace lk::gpostest
