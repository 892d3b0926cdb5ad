#!/usr/bin/python3
"""Runs the command line on a project that asks for GPOS kerning and compares the kerning pairs
of the control file, for every ordered pair of printable ASCII characters, with fontTools'
reading of the same font after the same scaling and truncation.

    check_gpos_kerning.py <letterkiln> <font file> <point size>

Exits 0 when they agree, 1 when they differ, 77 (skipped) when the font is not installed.
"""

import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gpos_pairs import exported_amount, gpos_pairs, open_font  # noqa: E402

PRINTABLE_ASCII = "".join(chr(c) for c in range(0x20, 0x7F))


def colour(r, g, b, a):
    return {"$class": "Color", "rgba": [r, g, b, a]}


def project(font, font_path, point_size):
    names = font["name"]
    family = (names.getDebugName(16) or names.getDebugName(1))
    return {
        "currentFont": {"$class": "Font", "postScriptName": names.getDebugName(6), "family": family,
                        "pointSize": point_size, "file": font_path},
        "currentFontName": family,
        "currentFontSize": point_size,
        "includedGlyphs": PRINTABLE_ASCII,
        "gposKerning": True,
        "exportType": 0,
        "autoSizeTextureAtlas": True,
        "textureAtlasViewSize_width": 256,
        "textureAtlasViewSize_height": 256,
        "fill": True,
        "fillType": 0,
        "fillColor": colour(1, 1, 1, 1),
        "outlineColor": colour(0, 0, 0, 1),
        "shadowColor": colour(0, 0, 0, 1),
        "textureAtlasBackgroundColor": colour(0, 0, 0, 0),
        "textureAntiAliasing": True,
    }


def expected_pairs(font, point_size):
    cmap = font.getBestCmap()
    by_glyph = {cmap[ord(c)]: ord(c) for c in PRINTABLE_ASCII if ord(c) in cmap}
    units = font["head"].unitsPerEm
    expected = {}
    for (left, right), value in gpos_pairs(font, list(by_glyph)).items():
        amount = exported_amount(value, point_size, units)
        if amount != 0:
            expected[(by_glyph[left], by_glyph[right])] = amount
    return expected


def written_pairs(letterkiln, settings, folder):
    project_path = os.path.join(folder, "gpos.LetterkilnProject")
    with open(project_path, "w", encoding="utf-8") as f:
        json.dump(settings, f)
    base = os.path.join(folder, "gpos")
    run = subprocess.run([letterkiln, project_path, base, "-v"], capture_output=True, text=True, check=False)
    if run.returncode != 0:
        sys.exit(f"letterkiln failed ({run.returncode}):\n{run.stdout}{run.stderr}")
    if "Kerning Available       : YES (GPOS)" not in run.stdout:
        sys.exit("the verbose report does not name GPOS kerning:\n" + run.stdout)
    pairs = {}
    with open(base + ".fnt", encoding="utf-8") as f:
        for line in f:
            m = re.match(r"kerning first=(\d+)\s+second=(\d+)\s+amount=(-?\d+)", line)
            if m:
                pairs[(int(m.group(1)), int(m.group(2)))] = int(m.group(3))
    return pairs


def main():
    letterkiln, font_path, point_size = sys.argv[1], sys.argv[2], int(sys.argv[3])
    if not os.path.isfile(font_path):
        print(f"{font_path} is not installed")
        return 77
    font = open_font(font_path)
    expected = expected_pairs(font, point_size)
    with tempfile.TemporaryDirectory() as folder:
        written = written_pairs(letterkiln, project(font, font_path, point_size), folder)
    name = os.path.basename(font_path)
    if written == expected:
        print(f"{name} at {point_size} pt: {len(written)} kerning pairs, as fontTools reads them")
        return 0
    for pair in sorted(set(written) | set(expected)):
        if written.get(pair) != expected.get(pair):
            print(f"{chr(pair[0])}{chr(pair[1])} ({pair[0]}, {pair[1]}): written {written.get(pair)}, "
                  f"fontTools {expected.get(pair)}")
    print(f"{name}: {len(written)} pairs written, {len(expected)} expected")
    return 1


if __name__ == "__main__":
    sys.exit(main())
