"""GPOS pair kerning read with fontTools, as a reference for letterkiln's own reader.

The rules are the ones a shaping engine applies to two glyphs standing side by side: the
lookups of every `kern` feature reached from a script's default language system, each applied
once in lookup order and their x-advance adjustments of the first glyph added up; within a
lookup the first subtable that applies to the pair decides it; a lookup whose flags skip either
glyph does nothing for the pair.
"""

import struct

from fontTools.ttLib import TTFont

PAIR_ADJUSTMENT = 2
EXTENSION = 9

IGNORE_BASE, IGNORE_LIGATURES, IGNORE_MARKS, USE_MARK_FILTERING_SET = 0x2, 0x4, 0x8, 0x10


def kern_lookup_indices(gpos):
    if not gpos.ScriptList or not gpos.FeatureList:
        return []
    features = gpos.FeatureList.FeatureRecord
    indices = set()
    for script in gpos.ScriptList.ScriptRecord:
        langsys = script.Script.DefaultLangSys
        if langsys is None:
            continue
        wanted = list(langsys.FeatureIndex)
        if langsys.ReqFeatureIndex != 0xFFFF:
            wanted.append(langsys.ReqFeatureIndex)
        for i in wanted:
            if i < len(features) and features[i].FeatureTag == "kern":
                indices.update(features[i].Feature.LookupListIndex)
    return sorted(indices)


class GlyphProperties:
    def __init__(self, font):
        gdef = font["GDEF"].table if "GDEF" in font else None
        self.classes = gdef.GlyphClassDef.classDefs if gdef and gdef.GlyphClassDef else {}
        self.attach = gdef.MarkAttachClassDef.classDefs if gdef and gdef.MarkAttachClassDef else {}
        sets = getattr(gdef, "MarkGlyphSetsDef", None) if gdef else None
        self.mark_sets = [set(c.glyphs) for c in sets.Coverage] if sets else []

    def skipped(self, glyph, flag, filtering_set):
        kind = self.classes.get(glyph, 0)
        if kind == 1:
            return bool(flag & IGNORE_BASE)
        if kind == 2:
            return bool(flag & IGNORE_LIGATURES)
        if kind != 3:
            return False
        if flag & IGNORE_MARKS:
            return True
        if flag & USE_MARK_FILTERING_SET:
            return filtering_set >= len(self.mark_sets) or glyph not in self.mark_sets[filtering_set]
        attachment = flag >> 8
        return attachment != 0 and self.attach.get(glyph, 0) != attachment


def x_advance(value):
    if value is None:
        return 0
    return getattr(value, "XAdvance", 0) or 0


def subtable_value(subtable, left, right):
    """The first glyph's x-advance adjustment, or None when the subtable does not apply."""
    if left not in subtable.Coverage.glyphs:
        return None
    if subtable.Format == 1:
        index = subtable.Coverage.glyphs.index(left)
        for record in subtable.PairSet[index].PairValueRecord:
            if record.SecondGlyph == right:
                return x_advance(record.Value1)
        return None
    first = subtable.ClassDef1.classDefs.get(left, 0)
    second = subtable.ClassDef2.classDefs.get(right, 0)
    if first >= subtable.Class1Count or second >= subtable.Class2Count:
        return None
    return x_advance(subtable.Class1Record[first].Class2Record[second].Value1)


def pair_subtables(lookup):
    for subtable in lookup.SubTable:
        kind = lookup.LookupType
        if kind == EXTENSION:
            kind, subtable = subtable.ExtensionLookupType, subtable.ExtSubTable
        if kind == PAIR_ADJUSTMENT:
            yield subtable


def gpos_pairs(font, glyphs):
    """Design-unit kerning for every ordered pair of the given glyph names, zero sums left out."""
    if "GPOS" not in font:
        return {}
    gpos = font["GPOS"].table
    properties = GlyphProperties(font)
    totals = {}
    for index in kern_lookup_indices(gpos):
        lookup = gpos.LookupList.Lookup[index]
        subtables = list(pair_subtables(lookup))
        if not subtables:
            continue
        flag = lookup.LookupFlag
        filtering_set = getattr(lookup, "MarkFilteringSet", 0) or 0
        for left in glyphs:
            if properties.skipped(left, flag, filtering_set):
                continue
            for right in glyphs:
                if properties.skipped(right, flag, filtering_set):
                    continue
                for subtable in subtables:
                    value = subtable_value(subtable, left, right)
                    if value is not None:
                        totals[(left, right)] = totals.get((left, right), 0) + value
                        break
    return {pair: value for pair, value in totals.items() if value != 0}


def single(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def exported_amount(value, point_size, units_per_em):
    """Points at the size, truncated toward zero, computed in the precisions the generator uses."""
    scale = single(point_size * 72.0 / single(units_per_em * 72.0))
    return int(single(scale * value))


def open_font(path):
    return TTFont(path, lazy=False)
