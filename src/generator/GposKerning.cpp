/*
 * Collects the horizontal pair kerning that a font's GPOS table gives among a chosen set of
 * glyphs, with GDEF deciding which glyphs a lookup passes over. The kern features yield a list of
 * lookups, each lookup is parsed into pair subtables, and each left glyph is then run through
 * those subtables in order. Within one lookup the first subtable to decide a pair wins; values
 * from different lookups are added up at the end. One step budget is shared by the whole reading,
 * and running out of it gives the outcome TooLarge without pairs instead of a partial list.
 */
#include "generator/GposKerning.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

namespace lk {

namespace {

// GPOS lookup types. An extension subtable wraps one of another type behind a 32-bit offset.
constexpr quint16 kPairAdjustment = 2;
constexpr quint16 kExtension = 9;

// Lookup flag bits. The last mask is not a bit set: its high byte holds one mark attachment class
// number.
constexpr quint16 kIgnoreBaseGlyphs = 0x0002;
constexpr quint16 kIgnoreLigatures = 0x0004;
constexpr quint16 kIgnoreMarks = 0x0008;
constexpr quint16 kUseMarkFilteringSet = 0x0010;
constexpr quint16 kMarkAttachmentType = 0xFF00;

constexpr quint16 kXAdvance = 0x0004;

// A big-endian view of one table. Scalars past the end read as 0; arrays are checked whole
// with has() before they are walked.
class Bytes {
public:
    // Keeps a bare pointer into the array, so the array must outlive the view and stay unmodified.
    explicit Bytes(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData())), m_size(size_t(bytes.size()))
    {
    }
    // The length is compared with what remains after the offset, so a huge offset plus length
    // cannot wrap round. With 10 bytes, offset 8 allows length 2 but not 3, and offset 12 fails
    // before the subtraction.
    bool has(size_t offset, size_t length) const { return offset <= m_size && length <= m_size - offset; }
    quint16 u16(size_t offset) const
    {
        return has(offset, 2) ? quint16((m_data[offset] << 8) | m_data[offset + 1]) : 0;
    }
    qint16 s16(size_t offset) const { return qint16(u16(offset)); }
    // Each half is checked by itself, so a number cut off after two bytes keeps its upper half and
    // reads 0 below it.
    quint32 u32(size_t offset) const { return (quint32(u16(offset)) << 16) | u16(offset + 2); }
    bool tagAt(size_t offset, const char tag[4]) const
    {
        return has(offset, 4) && std::equal(tag, tag + 4, m_data + offset);
    }

private:
    const uchar* m_data;
    size_t m_size;
};

// Every visit of a table record costs one step; past the limit the whole reading is given up.
class Budget {
public:
    explicit Budget(int64_t maxSteps)
        : m_maxSteps(maxSteps)
    {
    }
    // Steps are added even when they overrun the limit, so after one refusal each later call
    // refuses too. Callers may therefore ignore the answer and let a later check notice. Landing
    // exactly on the limit is still allowed.
    bool spend(int64_t steps)
    {
        m_steps += steps;
        return m_steps <= m_maxSteps;
    }
    bool exhausted() const { return m_steps > m_maxSteps; }

private:
    int64_t m_maxSteps;
    int64_t m_steps = 0;
};

// A default Coverage has no ranges, so coverageIndex answers -1 for every glyph.
struct Coverage {
    size_t at = 0;
    quint16 format = 0;
    quint16 count = 0;
};

// The count means glyphs of 2 bytes in format 1 and ranges of 6 bytes (first, last, starting
// index) in format 2. Checking the whole array here is what lets coverageIndex search it freely.
std::optional<Coverage> readCoverage(const Bytes& b, size_t at)
{
    const quint16 format = b.u16(at);
    const quint16 count = b.u16(at + 2);
    if ((format == 1 && b.has(at + 4, size_t(count) * 2)) || (format == 2 && b.has(at + 4, size_t(count) * 6)))
        return Coverage{at, format, count};
    return std::nullopt;
}

// The glyph's coverage index, or -1. Binary search, as shaping engines do: a table whose
// glyphs are out of order answers wrongly for some glyphs but never reads outside itself.
int64_t coverageIndex(const Bytes& b, const Coverage& c, quint16 glyph)
{
    const size_t records = c.at + 4;
    size_t low = 0, high = c.count;
    if (c.format == 1) {
        while (low < high) {
            const size_t mid = (low + high) / 2;
            const quint16 g = b.u16(records + mid * 2);
            if (g == glyph)
                return int64_t(mid);
            (g < glyph ? low = mid + 1 : high = mid);
        }
        return -1;
    }
    // Ranges carry the index of their first glyph: in a range 40 to 45 starting at index 10, glyph
    // 42 has index 12. That index comes from the font and may be too large, so applyPairSet checks
    // it against its own count.
    while (low < high) {
        const size_t mid = (low + high) / 2;
        const size_t r = records + mid * 6;
        if (glyph < b.u16(r))
            high = mid;
        else if (glyph > b.u16(r + 2))
            low = mid + 1;
        else
            return int64_t(b.u16(r + 4)) + (glyph - b.u16(r));
    }
    return -1;
}

// A class definition; format 0 stands for an absent one, where every glyph is in class 0.
struct ClassDef {
    size_t at = 0;
    quint16 format = 0;
    // Number of glyphs in format 1, number of ranges in format 2.
    quint16 count = 0;
};

// A zero offset is a valid absent definition, while a damaged one gives nothing. The two differ
// for the callers: readPairSubtable drops a subtable with a damaged definition, GlyphProperties
// treats it as absent.
std::optional<ClassDef> readClassDef(const Bytes& b, size_t base, quint16 offset)
{
    if (offset == 0)
        return ClassDef{};
    const size_t at = base + offset;
    const quint16 format = b.u16(at);
    if (format == 1) {
        const quint16 count = b.u16(at + 4);
        if (b.has(at + 6, size_t(count) * 2))
            return ClassDef{at, 1, count};
    } else if (format == 2) {
        const quint16 count = b.u16(at + 2);
        if (b.has(at + 4, size_t(count) * 6))
            return ClassDef{at, 2, count};
    }
    return std::nullopt;
}

// A glyph the definition does not list is in class 0, which is a real class with its own row and
// column in a class subtable.
quint16 classOf(const Bytes& b, const ClassDef& c, quint16 glyph)
{
    if (c.format == 1) {
        const quint16 start = b.u16(c.at + 2);
        // Testing the start first keeps the difference from going negative. With start 10 and
        // count 3, glyphs 10 to 12 have stored classes and glyph 13 falls to class 0.
        return glyph >= start && glyph - start < c.count ? b.u16(c.at + 6 + size_t(glyph - start) * 2) : 0;
    }
    if (c.format != 2)
        return 0;
    size_t low = 0, high = c.count;
    while (low < high) {
        const size_t mid = (low + high) / 2;
        const size_t r = c.at + 4 + mid * 6;
        if (glyph < b.u16(r))
            high = mid;
        else if (glyph > b.u16(r + 2))
            low = mid + 1;
        else
            return b.u16(r + 4);
    }
    return 0;
}

// What GDEF says about a glyph that a lookup's flags can skip over.
class GlyphProperties {
public:
    explicit GlyphProperties(const QByteArray& gdef)
        : m_gdef(gdef)
    {
        // An empty or unknown GDEF leaves both definitions absent, so every glyph has class 0 and
        // skipped() passes over none.
        if (m_gdef.u16(0) != 1)
            return;
        m_glyphClass = readClassDef(m_gdef, 0, m_gdef.u16(4)).value_or(ClassDef{});
        m_markAttachClass = readClassDef(m_gdef, 0, m_gdef.u16(10)).value_or(ClassDef{});
        // The header has the offset of the mark glyph sets only from minor version 2 on; in an
        // older table those bytes belong to something else.
        const quint16 setsOffset = m_gdef.u16(2) >= 2 ? m_gdef.u16(12) : 0;
        if (setsOffset == 0 || m_gdef.u16(setsOffset) != 1)
            return;
        const quint16 setCount = m_gdef.u16(setsOffset + 2);
        if (!m_gdef.has(setsOffset + 4, size_t(setCount) * 4))
            return;
        // Each set takes its place in the list even when unreadable, because lookups refer to sets
        // by position.
        for (size_t i = 0; i < setCount; ++i) {
            const size_t at = size_t(setsOffset) + m_gdef.u32(setsOffset + 4 + i * 4);
            // A set that cannot be read holds no glyphs.
            m_markSets.push_back(readCoverage(m_gdef, at).value_or(Coverage{}));
        }
    }

    // GDEF classes 1, 2 and 3 are bases, ligatures and marks; a glyph of another class is kept
    // whatever the flags say. For marks the tests go by precedence: ignoring all marks, then the
    // filtering set, then the attachment class.
    bool skipped(quint16 glyph, quint16 flag, quint16 markFilteringSet) const
    {
        switch (classOf(m_gdef, m_glyphClass, glyph)) {
        case 1:
            return flag & kIgnoreBaseGlyphs;
        case 2:
            return flag & kIgnoreLigatures;
        case 3:
            break;
        default:
            return false;
        }
        if (flag & kIgnoreMarks)
            return true;
        // With a filtering set, marks outside the set are skipped. A set number past the end of
        // the list skips every mark.
        if (flag & kUseMarkFilteringSet)
            return markFilteringSet >= m_markSets.size()
                || coverageIndex(m_gdef, m_markSets[markFilteringSet], glyph) < 0;
        // With flag 0x0200 the attachment class is 2, so marks of class 2 stay and other marks are
        // skipped.
        const quint16 attachment = flag >> 8;
        return attachment != 0 && classOf(m_gdef, m_markAttachClass, glyph) != attachment;
    }

private:
    Bytes m_gdef;
    ClassDef m_glyphClass;
    ClassDef m_markAttachClass;
    std::vector<Coverage> m_markSets;
};

// The lookup indices of every kern feature that some script's default language system
// names, ascending, each once. A bitmap font has one kerning list for all its scripts, and
// fonts keep their Latin kerning under `latn` as often as under `DFLT`.
std::vector<quint16> kernLookupIndices(const Bytes& b, Budget& budget)
{
    const size_t scriptList = b.u16(4);
    const size_t featureList = b.u16(6);
    if (scriptList == 0 || featureList == 0)
        return {};
    const quint16 featureCount = b.u16(featureList);
    const quint16 scriptCount = b.u16(scriptList);
    // Script and feature records are both 6 bytes, a 4-byte tag and a 2-byte offset, which
    // explains the + 4 where an offset is read below.
    if (!b.has(featureList + 2, size_t(featureCount) * 6) || !b.has(scriptList + 2, size_t(scriptCount) * 6))
        return {};
    const auto isKern = [&](quint16 feature) {
        return feature < featureCount && b.tagAt(featureList + 2 + size_t(feature) * 6, "kern");
    };

    std::vector<bool> featureWanted(featureCount, false);
    for (size_t s = 0; s < scriptCount; ++s) {
        const size_t script = scriptList + b.u16(scriptList + 2 + s * 6 + 4);
        const quint16 defaultLangSys = b.u16(script);
        // A script without a default language system adds nothing; its language-specific systems
        // are not consulted.
        if (defaultLangSys == 0)
            continue;
        const size_t langSys = script + defaultLangSys;
        const quint16 required = b.u16(langSys + 2);
        const quint16 count = b.u16(langSys + 4);
        // A feature list that runs past the table ends the search with no lookups at all. A spent
        // budget looks the same here, so read() has to ask the budget which it was.
        if (!b.has(langSys + 6, size_t(count) * 2) || !budget.spend(1 + count))
            return {};
        // The required feature stands outside the index list and needs its own test; 0xFFFF means
        // there is none.
        if (required != 0xFFFF && isKern(required))
            featureWanted[required] = true;
        for (size_t i = 0; i < count; ++i) {
            const quint16 feature = b.u16(langSys + 6 + i * 2);
            if (isKern(feature))
                featureWanted[feature] = true;
        }
    }

    // One slot for each 16-bit value lets any index from the font be marked without a range check.
    // Walking the slots afterwards gives the ascending order without repeats.
    std::vector<bool> lookupWanted(size_t(std::numeric_limits<quint16>::max()) + 1, false);
    for (size_t f = 0; f < featureCount; ++f) {
        if (!featureWanted[f])
            continue;
        const size_t feature = featureList + b.u16(featureList + 2 + f * 6 + 4);
        const quint16 count = b.u16(feature + 2);
        // Unlike a damaged language system, a damaged feature is passed over and the other
        // features still count.
        if (!b.has(feature + 4, size_t(count) * 2) || !budget.spend(1 + count))
            continue;
        for (size_t i = 0; i < count; ++i)
            lookupWanted[b.u16(feature + 4 + i * 2)] = true;
    }
    std::vector<quint16> indices;
    for (size_t i = 0; i < lookupWanted.size(); ++i)
        if (lookupWanted[i])
            indices.push_back(quint16(i));
    return indices;
}

// Each bit set in the low byte adds one 16-bit field: format 0x0005 has two bits and takes 4
// bytes.
size_t valueRecordSize(quint16 format) { return size_t(std::popcount(unsigned(format & 0xFF))) * 2; }

// Where XAdvance sits inside a value record of this format, or nothing when it has none.
std::optional<size_t> xAdvanceOffset(quint16 format)
{
    if (!(format & kXAdvance))
        return std::nullopt;
    // Fields are stored in bit order, so only the two placement fields can precede XAdvance.
    // Format 0x0005 puts it at byte 2, format 0x0004 at byte 0.
    return size_t(std::popcount(unsigned(format & 0x3))) * 2;
}

// One pair adjustment subtable, checked to lie wholly inside the table.
struct PairSubtable {
    size_t at = 0;
    quint16 format = 0;
    Coverage coverage;
    std::optional<size_t> xAdvanceAt; // within the first value record
    size_t pairRecordSize = 0;        // format 1: second glyph and both value records
    size_t classRecordSize = 0;       // format 2: both value records
    quint16 pairSetCount = 0;
    ClassDef class1, class2;
    quint16 class1Count = 0, class2Count = 0;

    // Format 2, made the first time the subtable applies: the lookup's glyphs grouped by their
    // class in ClassDef2 (classes below class2Count only), those whose class is out of range,
    // and for each first class met, its non-zero adjustments per group.
    struct Group {
        quint16 cls;
        size_t begin, end; // into byClass
    };
    // Grouping depends on the lookup's glyph set, which stays the same for the life of this
    // object: read() parses new subtables for each lookup.
    bool prepared = false;
    std::vector<quint16> byClass;
    std::vector<Group> groups;
    std::vector<quint16> outOfRange;
    std::unordered_map<quint16, std::vector<std::pair<size_t, qint16>>> rows; // first class -> (group, value)
};

// Offsets inside a subtable count from its own start. Nothing is returned for an unknown format or
// an array that passes the end of the table, and readLookup then goes on to the next subtable.
std::optional<PairSubtable> readPairSubtable(const Bytes& b, size_t at)
{
    PairSubtable s;
    s.at = at;
    s.format = b.u16(at);
    const std::optional<Coverage> coverage = readCoverage(b, at + b.u16(at + 2));
    if (!coverage)
        return std::nullopt;
    s.coverage = *coverage;
    const quint16 format1 = b.u16(at + 4), format2 = b.u16(at + 6);
    s.xAdvanceAt = xAdvanceOffset(format1);
    if (s.format == 1) {
        s.pairSetCount = b.u16(at + 8);
        // The 2 is the second glyph's index. With formats 0x0004 and 0 a record takes 2 + 2 + 0 =
        // 4 bytes.
        s.pairRecordSize = 2 + valueRecordSize(format1) + valueRecordSize(format2);
        // This covers just the array of offsets; each pair set is checked by applyPairSet when a
        // left glyph reaches it.
        if (!b.has(at + 10, size_t(s.pairSetCount) * 2))
            return std::nullopt;
        return s;
    }
    if (s.format != 2)
        return std::nullopt;
    const std::optional<ClassDef> class1 = readClassDef(b, at, b.u16(at + 8));
    const std::optional<ClassDef> class2 = readClassDef(b, at, b.u16(at + 10));
    s.class1Count = b.u16(at + 12);
    s.class2Count = b.u16(at + 14);
    s.classRecordSize = valueRecordSize(format1) + valueRecordSize(format2);
    // The values form a matrix with one row per first class: 3 first classes, 4 second classes and
    // 2-byte records need 24 bytes. With the whole matrix checked here, classValue only depends on
    // classes below the two counts.
    if (!class1 || !class2 || !b.has(at + 16, size_t(s.class1Count) * s.class2Count * s.classRecordSize))
        return std::nullopt;
    s.class1 = *class1;
    s.class2 = *class2;
    return s;
}

// The pair adjustment subtables of one lookup, extension subtables followed one level deep
// (an extension may not point at another, so there is no chain to follow).
std::optional<std::vector<PairSubtable>> readLookup(const Bytes& b, size_t lookup, Budget& budget)
{
    // Nothing means this is not a usable pair adjustment lookup; an empty list means it is one but
    // no subtable could be read. read() relies on the difference to tell a font without pair
    // kerning from one whose kerning came out empty.
    const quint16 type = b.u16(lookup);
    const quint16 count = b.u16(lookup + 4);
    if ((type != kPairAdjustment && type != kExtension) || !b.has(lookup + 6, size_t(count) * 2))
        return std::nullopt;
    if (!budget.spend(1 + count))
        return std::vector<PairSubtable>{};
    std::vector<PairSubtable> subtables;
    bool anyPairAdjustment = false;
    for (size_t i = 0; i < count; ++i) {
        size_t at = lookup + b.u16(lookup + 6 + i * 2);
        if (type == kExtension) {
            if (b.u16(at) != 1 || b.u16(at + 2) != kPairAdjustment)
                continue;
            // The 32-bit offset counts from the extension subtable itself, not from the lookup.
            at += b.u32(at + 4);
        }
        // Set before the subtable is parsed, so a lookup whose pair subtables are all damaged
        // still counts as pair adjustment.
        anyPairAdjustment = true;
        if (std::optional<PairSubtable> s = readPairSubtable(b, at))
            subtables.push_back(std::move(*s));
    }
    if (!anyPairAdjustment)
        return std::nullopt;
    return subtables;
}

// The lookup's glyphs, that is the wanted ones its flags do not skip, as a list and a bitmap.
struct LookupGlyphs {
    // Both members hold the same set: the list is walked for left glyphs, the bitmap answers
    // quickly for a right glyph.
    std::vector<quint16> list;
    std::vector<bool> member;
};

// Meant for a single read(): the budget and the collected adjustments carry on from call to call.
class Reader {
public:
    Reader(const QByteArray& gpos, const QByteArray& gdef, const std::vector<quint16>& glyphs,
           const GposReadLimits& limits)
        : m_gpos(gpos), m_properties(gdef), m_budget(limits.maxSteps), m_maxAdjustments(limits.maxAdjustments),
          m_decided(kGlyphSpace, 0), m_undecidedMark(kGlyphSpace, 0)
    {
        m_lookupGlyphs.member.assign(kGlyphSpace, false);
        // Repeats must go, because a left glyph listed twice would be applied twice and its pairs
        // summed double, -40 becoming -80.
        m_glyphs = glyphs;
        std::sort(m_glyphs.begin(), m_glyphs.end());
        m_glyphs.erase(std::unique(m_glyphs.begin(), m_glyphs.end()), m_glyphs.end());
    }

    GposKerning read()
    {
        GposKerning result;
        if (m_gpos.u16(0) != 1)
            return result;
        const std::vector<quint16> lookups = kernLookupIndices(m_gpos, m_budget);
        if (m_budget.exhausted()) {
            result.outcome = GposKerning::Outcome::TooLarge;
            return result;
        }
        const size_t lookupList = m_gpos.u16(8);
        const quint16 lookupCount = lookupList ? m_gpos.u16(lookupList) : 0;
        if (!m_gpos.has(lookupList + 2, size_t(lookupCount) * 2))
            return result;

        bool anyPairLookup = false;
        for (const quint16 index : lookups) {
            if (index >= lookupCount)
                continue;
            const size_t lookup = lookupList + m_gpos.u16(lookupList + 2 + size_t(index) * 2);
            std::optional<std::vector<PairSubtable>> subtables = readLookup(m_gpos, lookup, m_budget);
            if (!subtables)
                continue;
            anyPairLookup = true;
            const quint16 flag = m_gpos.u16(lookup + 2);
            // The set number follows the array of subtable offsets: with 3 subtables it is at byte
            // 6 + 3 * 2 = 12 of the lookup.
            const quint16 filteringSet =
                (flag & kUseMarkFilteringSet) ? m_gpos.u16(lookup + 6 + size_t(m_gpos.u16(lookup + 4)) * 2) : 0;
            if (!subtables->empty())
                applyLookup(*subtables, glyphsOfLookup(flag, filteringSet));
            // What was gathered so far is dropped, since a list cut short would kern some pairs
            // and not others.
            if (m_tooLarge || m_budget.exhausted()) {
                result.outcome = GposKerning::Outcome::TooLarge;
                return result;
            }
        }
        if (!anyPairLookup)
            return result;
        // Reached even when no pair gets a value: the kerning was read and may be empty.
        result.outcome = GposKerning::Outcome::Read;
        result.pairs = summedPairs();
        return result;
    }

private:
    static constexpr size_t kGlyphSpace = size_t(std::numeric_limits<quint16>::max()) + 1;

    // The lookup's glyphs for its flags; only the flags that skip glyphs matter, and most
    // lookups of a font share them, so the last set made is kept.
    const LookupGlyphs& glyphsOfLookup(quint16 flag, quint16 filteringSet)
    {
        // Other flag bits are masked off so that lookups differing only in those share one glyph
        // set.
        const quint16 skipping = flag & (kIgnoreBaseGlyphs | kIgnoreLigatures | kIgnoreMarks | kUseMarkFilteringSet
                                         | kMarkAttachmentType);
        // The set number enters the key only when the flag uses it. Flag 0x0010 with set 3 gives
        // 0x00100003.
        const quint32 key = (quint32(skipping) << 16) | ((skipping & kUseMarkFilteringSet) ? filteringSet : 0);
        if (m_lookupGlyphsKey == key)
            return m_lookupGlyphs;
        m_lookupGlyphsKey = key;
        // Clears just the bits of the previous list, which is cheaper than resetting the whole
        // glyph space.
        for (const quint16 g : m_lookupGlyphs.list)
            m_lookupGlyphs.member[g] = false;
        m_lookupGlyphs.list.clear();
        m_budget.spend(int64_t(m_glyphs.size()));
        for (const quint16 g : m_glyphs) {
            if (skipping && m_properties.skipped(g, skipping, filteringSet))
                continue;
            m_lookupGlyphs.list.push_back(g);
            m_lookupGlyphs.member[g] = true;
        }
        return m_lookupGlyphs;
    }

    void addAdjustment(quint16 left, quint16 right, qint16 value)
    {
        // The limit counts single adjustments before they are summed, so a pair kerned by two
        // lookups uses two places.
        if (m_adjustments.size() >= m_maxAdjustments) {
            m_tooLarge = true;
            return;
        }
        m_adjustments.push_back({kerningKey(left, right), value});
    }

    // A right glyph is still open for the current left glyph while no subtable has decided it:
    // every glyph at first, after a class subtable only those of its classes out of range.
    bool open(quint16 right) const
    {
        // Marks are compared with the current stamp, so raising the stamp reopens every glyph
        // without touching the arrays.
        return m_decided[right] != m_stamp && (m_allOpen || m_undecidedMark[right] == m_stamp);
    }

    void applyLookup(std::vector<PairSubtable>& subtables, const LookupGlyphs& glyphs)
    {
        for (const quint16 left : glyphs.list) {
            if (!m_budget.spend(1))
                return;
            // Raised before its first use, so the zeros the arrays start with cannot pass for a
            // current mark.
            ++m_stamp;
            m_allOpen = true;
            m_undecided.clear();
            for (PairSubtable& s : subtables) {
                // Once a class subtable has decided all but its out-of-range glyphs and none of
                // those remain, later subtables cannot add anything for this left glyph.
                if (!m_allOpen && m_undecided.empty())
                    break;
                if (!m_budget.spend(1) || m_tooLarge)
                    return;
                const int64_t index = coverageIndex(m_gpos, s.coverage, left);
                // A subtable that does not cover the left glyph decides nothing, and the next one
                // gets its turn.
                if (index < 0)
                    continue;
                if (s.format == 1)
                    applyPairSet(s, index, left, glyphs);
                else
                    applyClasses(s, left, glyphs);
            }
        }
    }

    // Decides just the pairs the set names; right glyphs it does not name stay open for later
    // subtables.
    void applyPairSet(const PairSubtable& s, int64_t index, quint16 left, const LookupGlyphs& glyphs)
    {
        if (index >= s.pairSetCount)
            return;
        const size_t pairSet = s.at + m_gpos.u16(s.at + 10 + size_t(index) * 2);
        const quint16 count = m_gpos.u16(pairSet);
        if (!m_gpos.has(pairSet + 2, size_t(count) * s.pairRecordSize) || !m_budget.spend(count))
            return;
        for (size_t i = 0; i < count; ++i) {
            const size_t record = pairSet + 2 + i * s.pairRecordSize;
            const quint16 right = m_gpos.u16(record);
            if (!glyphs.member[right] || !open(right))
                continue;
            // Marked even when the value is 0. Fonts use such a pair as an exception, and a later
            // class subtable must not kern it after all.
            m_decided[right] = m_stamp;
            const qint16 value = s.xAdvanceAt ? m_gpos.s16(record + 2 + *s.xAdvanceAt) : 0;
            if (value != 0)
                addAdjustment(left, right, value);
        }
    }

    // Both classes must be below the subtable's counts. First class 2 and second class 1, with 4
    // second classes and 2-byte records, read (2 * 4 + 1) * 2 = 18 bytes into the matrix.
    qint16 classValue(const PairSubtable& s, quint16 first, quint16 second) const
    {
        if (!s.xAdvanceAt)
            return 0;
        const size_t record = s.at + 16 + (size_t(first) * s.class2Count + second) * s.classRecordSize;
        return m_gpos.s16(record + *s.xAdvanceAt);
    }

    void prepare(PairSubtable& s, const LookupGlyphs& glyphs)
    {
        s.prepared = true;
        m_budget.spend(int64_t(glyphs.list.size()));
        std::vector<std::pair<quint16, quint16>> classed; // (class, glyph)
        for (const quint16 g : glyphs.list) {
            const quint16 cls = classOf(m_gpos, s.class2, g);
            if (cls < s.class2Count)
                classed.emplace_back(cls, g);
            else
                s.outOfRange.push_back(g);
        }
        // Sorting puts each class in one run. The pairs (0,7), (1,3), (1,9) give byClass 7, 3, 9
        // with the groups 0 to 1 and 1 to 3, ends excluded.
        std::sort(classed.begin(), classed.end());
        for (size_t i = 0; i < classed.size(); ++i) {
            if (s.groups.empty() || s.groups.back().cls != classed[i].first)
                s.groups.push_back({classed[i].first, i, i});
            s.groups.back().end = i + 1;
            s.byClass.push_back(classed[i].second);
        }
    }

    // Left glyphs of the same first class share one row, worked out once. Zero values are left
    // out, and an empty row is remembered too.
    const std::vector<std::pair<size_t, qint16>>& row(PairSubtable& s, quint16 first)
    {
        auto [it, inserted] = s.rows.try_emplace(first);
        if (inserted) {
            m_budget.spend(int64_t(s.groups.size()));
            for (size_t g = 0; g < s.groups.size(); ++g)
                if (const qint16 value = classValue(s, first, s.groups[g].cls))
                    it->second.emplace_back(g, value);
        }
        return it->second;
    }

    void applyClasses(PairSubtable& s, quint16 left, const LookupGlyphs& glyphs)
    {
        const quint16 first = classOf(m_gpos, s.class1, left);
        // A first class outside the matrix decides nothing, so the right glyphs stay open for the
        // next subtable.
        if (first >= s.class1Count)
            return;
        if (!s.prepared)
            prepare(s, glyphs);

        if (m_allOpen) {
            // Every glyph of an in-range class is decided here; zero adjustments need no visit.
            for (const auto& [group, value] : row(s, first)) {
                const PairSubtable::Group& g = s.groups[group];
                if (!m_budget.spend(int64_t(g.end - g.begin)))
                    return;
                // Glyphs that an earlier pair set decided keep that decision, even where the class
                // value differs.
                for (size_t i = g.begin; i < g.end; ++i)
                    if (m_decided[s.byClass[i]] != m_stamp)
                        addAdjustment(left, s.byClass[i], value);
            }
            // From here on open() accepts only glyphs marked undecided, which closes the in-range
            // ones without a mark on each.
            m_allOpen = false;
            for (const quint16 g : s.outOfRange) {
                if (m_decided[g] == m_stamp)
                    continue;
                m_undecided.push_back(g);
                m_undecidedMark[g] = m_stamp;
            }
            return;
        }

        // A later class subtable looks only at the leftovers of the first one, which are usually
        // few.
        if (!m_budget.spend(int64_t(m_undecided.size())))
            return;
        std::vector<quint16> still;
        for (const quint16 right : m_undecided) {
            // A pair set between the two class subtables may have decided this glyph in the
            // meantime.
            if (m_decided[right] == m_stamp)
                continue;
            const quint16 second = classOf(m_gpos, s.class2, right);
            if (second >= s.class2Count) {
                still.push_back(right);
                continue;
            }
            m_decided[right] = m_stamp;
            if (const qint16 value = classValue(s, first, second))
                addAdjustment(left, right, value);
        }
        m_undecided = std::move(still);
    }

    // Sorting brings together the values that different lookups gave one pair. -30 and -10 become
    // -40, while -30 and 30 cancel and the pair is left out.
    std::vector<GposKerningPair> summedPairs()
    {
        std::sort(m_adjustments.begin(), m_adjustments.end(),
                  [](const Adjustment& a, const Adjustment& b) { return a.key < b.key; });
        std::vector<GposKerningPair> pairs;
        for (size_t i = 0; i < m_adjustments.size();) {
            const KerningKey key = m_adjustments[i].key;
            int64_t sum = 0;
            for (; i < m_adjustments.size() && m_adjustments[i].key == key; ++i)
                sum += m_adjustments[i].value;
            if (sum != 0)
                pairs.push_back({key, qint32(std::clamp<int64_t>(sum, std::numeric_limits<qint32>::min(),
                                                                 std::numeric_limits<qint32>::max()))});
        }
        return pairs;
    }

    struct Adjustment {
        KerningKey key;
        qint16 value;
    };

    Bytes m_gpos;
    GlyphProperties m_properties;
    std::vector<quint16> m_glyphs;
    LookupGlyphs m_lookupGlyphs;
    // Empty until the first set is made, so even key 0, a lookup that skips nothing, does not
    // match by accident.
    std::optional<quint32> m_lookupGlyphsKey;
    Budget m_budget;
    size_t m_maxAdjustments;
    std::vector<Adjustment> m_adjustments;
    bool m_tooLarge = false;

    // The state of the current left glyph within one lookup.
    std::vector<quint32> m_decided;       // == m_stamp: decided by an earlier subtable
    std::vector<quint32> m_undecidedMark; // == m_stamp: in m_undecided
    std::vector<quint16> m_undecided;
    bool m_allOpen = true;
    quint32 m_stamp = 0;
};

} // namespace

GposKerning readGposPairKerning(const QByteArray& gpos, const QByteArray& gdef, const std::vector<quint16>& glyphs,
                                const GposReadLimits& limits)
{
    // The reader holds views of both tables, not copies, which is enough because it is finished
    // before this call returns.
    return Reader(gpos, gdef, glyphs, limits).read();
}

} // namespace lk
