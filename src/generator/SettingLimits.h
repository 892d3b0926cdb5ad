#pragma once
// The limits of one run, and the reading of numeric settings into their ranges.
//
// Projects come from anywhere. A NaN, an infinity or an absurd number must reach neither the
// renderer nor a control file, and no setting may make a run allocate without bound. Each
// length limit sits where a larger value could no longer change a result: no glyph bitmap grows
// beyond 16384 pixels a side and no atlas beyond 8192, so a padding, outline or shadow larger
// than that can only give glyphs too large to render. docs/project-file.md lists the ranges.

#include "platform/Geometry.h"
#include "project/SettingCatalogue.h"

#include <QtGlobal>
#include <vector>

namespace lk {

// The ranges of the settings themselves are the catalogue's.
namespace settingLimits {

// More records than there are UTF-16 code units can only repeat characters; such a set would
// cost memory for every repeat and could never fit one atlas.
inline constexpr qsizetype kMaxGlyphSetSize = 65536;
// Kerning entries of one control file: one per ordered pair of characters whose glyphs kern. Real
// fonts give a few thousand; characters that share glyphs multiply them, and a font mapping many
// characters to one self-kerned glyph would give billions.
inline constexpr qint64 kMaxKerningEntries = 4ll * 1024 * 1024;
// The glyph memory of one run: the bitmaps it keeps until the atlas is written, and the renders
// in flight. 256 Mi pixels of 4 bytes, 1 GiB.
inline constexpr double kMaxGlyphPixelsInAll = 256.0 * 1024 * 1024;
// A render in flight holds more than the bitmap it keeps: a transparency layer, the shadows'
// coverage and tinted copies, and the blur's rows in floats. With every effect on it was measured
// at 56 bytes per pixel of the glyph's bitmap (docs/performance.md); this bounds it.
inline constexpr double kRenderBytesPerBitmapPixel = 64;

} // namespace settingLimits

// The value within [low, high]; a NaN reads as 0 (or the nearer end when 0 is outside).
double clampedSetting(double value, double low, double high);

// What a glyph's bitmap adds to its outline's bounds under the settings of a run.
struct GlyphBitmapRoom {
    double padding = 0;
    bool outline = false;
    double outlineWidth = 0;
    int outlineStyle = 0;
    int outlineFillType = 0;
    int outlineJoinStyle = 0;
    double outlineMitreLimit = 0;
    bool shadow = false;
    double shadowBlurRadius = 0;
    double shadowOffsetX = 0;
    double shadowOffsetY = 0;
};

// An upper bound of the pixels the renderer keeps for a glyph whose outline bounds have this
// size: its bitmap's size as GlyphImageView works it out, a pixel more on each side for the
// rounding. A bitmap clearly beyond the renderer's own limits is refused without being
// allocated and counts nothing; no glyph counts for more than that limit.
double glyphBitmapPixelsAtMost(Size outlineSize, const GlyphBitmapRoom& room);
// The most the renderer adds on one side where what it draws reaches past the planned room: a
// glyph edge past an unpadded bitmap's, mitre spikes, the tail of a blurred shadow.
double glyphInkAllowance(const GlyphBitmapRoom& room);

// How a run's glyphs fit the glyph memory: every bitmap kept, and as many renders side by side as
// there is room for, each counted at the largest glyph's cost. Fewer workers change only the
// time: each glyph renders alone into its own record.
struct GlyphMemoryPlan {
    double bytesWithOneWorker = 0; // what the run needs at the least
    int workers = 1;               // renders side by side; 0 when even one does not fit
};
GlyphMemoryPlan glyphMemoryPlan(const std::vector<double>& bitmapPixelsAtMost, int availableWorkers);

} // namespace lk
