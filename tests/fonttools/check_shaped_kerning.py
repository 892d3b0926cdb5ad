#!/usr/bin/python3
"""Runs the command line on a project of Latin-1's printable characters and compares the kerning
pairs of the control file with HarfBuzz's shaping of every ordered pair of those characters: what
a pair of characters moves by when an engine sets them, after the generator's scaling and
truncation. Characters that share a glyph (space and no-break space, hyphen and soft hyphen) must
each keep their pairs. The soft hyphen is left out of the comparison: shaping hides it.

    check_shaped_kerning.py <letterkiln> <font file> <point size> kern|gpos

Exits 0 when they agree, 1 when they differ, 77 (skipped) when the font or hb-shape is missing.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gpos_pairs import exported_amount, open_font  # noqa: E402

LATIN_1 = [c for c in range(0x20, 0x7F)] + [c for c in range(0xA0, 0x100)]
SOFT_HYPHEN = 0xAD
# Shaping would join some pairs into one glyph; kerning is what is measured here.
FEATURES = "-liga,-clig,-dlig,-hlig,-calt"


def colour(r, g, b, a):
    return {"$class": "Color", "rgba": [r, g, b, a]}


def project(font, font_path, point_size, gpos):
    names = font["name"]
    family = (names.getDebugName(16) or names.getDebugName(1))
    return {
        "currentFont": {"$class": "Font", "postScriptName": names.getDebugName(6), "family": family,
                        "pointSize": point_size, "file": font_path},
        "currentFontName": family,
        "currentFontSize": point_size,
        "includedGlyphs": "".join(chr(c) for c in LATIN_1),
        "gposKerning": gpos,
        "exportKerningInfo": True,
        "exportType": 0,
        "autoSizeTextureAtlas": True,
        "textureAtlasViewSize_width": 256,
        "textureAtlasViewSize_height": 256,
        "fill": True,
        "fillType": 0,
        "fillColor": colour(1, 1, 1, 1),
        "textureAtlasBackgroundColor": colour(0, 0, 0, 0),
        "textureAntiAliasing": True,
    }


def shaped_advances(font_path, lines):
    """The sum of the x advances HarfBuzz gives each line, in font units."""
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
        f.write("".join(line + "\n" for line in lines))
        text_file = f.name
    try:
        run = subprocess.run(["hb-shape", "--no-glyph-names", "--no-clusters", f"--features={FEATURES}",
                              f"--text-file={text_file}", font_path], capture_output=True, text=True, check=True)
    finally:
        os.unlink(text_file)
    sums = []
    for line in run.stdout.splitlines():
        # [36+1215|57+1479]: glyph, then "+advance"; offsets (@x,y) do not move the next glyph.
        sums.append(sum(int(a) for a in re.findall(r"\+(-?\d+)", line)))
    if len(sums) != len(lines):
        sys.exit(f"hb-shape gave {len(sums)} lines for {len(lines)}")
    return sums


def expected_pairs(font_path, font, point_size, listed):
    characters = [c for c in listed if c != SOFT_HYPHEN]
    alone = dict(zip(characters, shaped_advances(font_path, [chr(c) for c in characters])))
    pairs = [(a, b) for a in characters for b in characters]
    together = shaped_advances(font_path, [chr(a) + chr(b) for a, b in pairs])
    units = font["head"].unitsPerEm
    expected = {}
    for (a, b), advance in zip(pairs, together):
        amount = exported_amount(advance - alone[a] - alone[b], point_size, units)
        if amount != 0:
            expected[(a, b)] = amount
    return expected


def written(letterkiln, settings, folder):
    project_path = os.path.join(folder, "shaped.LetterkilnProject")
    with open(project_path, "w", encoding="utf-8") as f:
        json.dump(settings, f)
    base = os.path.join(folder, "shaped")
    # "-fo" selects the command line and names the format the project already has.
    run = subprocess.run([letterkiln, project_path, base, "-fo", "PlainText-fnt"], capture_output=True, text=True, check=False)
    if run.returncode != 0:
        sys.exit(f"letterkiln failed ({run.returncode}):\n{run.stdout}{run.stderr}")
    listed, pairs, counted = [], {}, None
    with open(base + ".fnt", encoding="utf-8") as f:
        for line in f:
            if m := re.match(r"char id=(\d+)", line):
                listed.append(int(m.group(1)))
            elif m := re.match(r"kernings count=(\d+)", line):
                counted = int(m.group(1))
            elif m := re.match(r"kerning first=(\d+)\s+second=(\d+)\s+amount=(-?\d+)", line):
                pair = (int(m.group(1)), int(m.group(2)))
                if pair in pairs:
                    sys.exit(f"the pair {pair} is written twice")
                pairs[pair] = int(m.group(3))
    if counted != len(pairs):
        sys.exit(f"kernings count={counted} over {len(pairs)} kerning lines")
    return listed, pairs


def main():
    letterkiln, font_path, point_size = sys.argv[1], sys.argv[2], int(sys.argv[3])
    gpos = sys.argv[4] == "gpos"
    if not os.path.isfile(font_path) or not shutil.which("hb-shape"):
        print(f"{font_path} or hb-shape is not installed")
        return 77
    font = open_font(font_path)
    with tempfile.TemporaryDirectory() as folder:
        listed, pairs = written(letterkiln, project(font, font_path, point_size, gpos), folder)
    pairs = {pair: amount for pair, amount in pairs.items() if SOFT_HYPHEN not in pair}
    expected = expected_pairs(font_path, font, point_size, listed)
    name = os.path.basename(font_path)
    if pairs == expected:
        print(f"{name} at {point_size} pt: {len(pairs)} kerning pairs of {len(listed)} characters, as HarfBuzz sets them")
        return 0
    for pair in sorted(set(pairs) | set(expected)):
        if pairs.get(pair) != expected.get(pair):
            print(f"U+{pair[0]:04X} U+{pair[1]:04X}: written {pairs.get(pair)}, HarfBuzz {expected.get(pair)}")
    print(f"{name}: {len(pairs)} pairs written, {len(expected)} expected")
    return 1


if __name__ == "__main__":
    sys.exit(main())
