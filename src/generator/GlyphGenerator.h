#pragma once
// The headless generator: turns a settings dictionary into glyph records, an
// atlas and the exported files. One generator serves one run:
// construct it from the dictionary, then call generateGlyphOutput() once.
//
// The implementation is spread over one file per stage:
//   GlyphGenerator.cpp   reading the settings, size and scale, font check, report
//   SettingLimits.cpp    the clamping of settings into their catalogue ranges, the limits of one run
//   GlyphSet.cpp         the included glyph records and their resolution to glyphs
//   GlyphGeneratorCache.cpp  the generator's glyph cache: records, per-glyph adjustments,
//                        rendering (the window's live cache is DocumentGlyphCache)
//   LineMetrics.cpp      line height, base, y offsets
//   AtlasLayout.cpp      auto-size search and row layout
//   AtlasImage.cpp       the atlas bitmap and its outline variant
//   KerningTable.cpp     the kern table reader (the document's glyph cache reads kerning
//                        through it too), and the choice between it and the GPOS kerning
//   GposKerning.cpp      the GPOS pair adjustment reader
//   ExportRecordBuilder.cpp  the export record handed to the control-file writers
//   ExportDriver.cpp     control file, atlas PNG, per-glyph folders, outline PNG

#include "generator/KerningTable.h"
#include "generator/SettingLimits.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "platform/Gradient.h"
#include "platform/Image.h"
#include "project/QMIncludedGlyph.h"
#include "project/SettingsDictionary.h"
#include "render/DistanceField.h"
#include "render/GlyphImageView.h"
#include "render/GlyphRenderAttributes.h"

#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace lk {

class GraphicsContext;
struct ExportGlyphEntry;
struct ExportRecord;

// Thrown when a run cannot go on, after its one line has been printed; main() turns it into
// status 1. Nothing has been written.
class GenerationRefusedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Prints the line on standard output and throws GenerationRefusedError with it.
[[noreturn]] void printAndRefuse(const QString& line);

// Thrown when the project's font is missing and substitution is off.
class FontMissingError : public GenerationRefusedError {
public:
    using GenerationRefusedError::GenerationRefusedError;
};

// The line height of a set of records: the union of the clipped images of those that have one
// (and of the spaces), at least the font's ascender to descender. Users' pictures keep their own
// pixel size and are scaled by `pictureScale`.
double lineHeightOfRecords(const std::vector<const GlyphImageView*>& records, const Font& font, double pictureScale);

// Whether a render leaves each record its outline. A whole run reads none after the render, and
// a large set's outlines cost about as much memory as its bitmaps.
enum class OutlinesAfterRender { Kept, Released };

class GlyphGenerator {
public:
    // Reads the settings, checks the font, derives size and scale, builds the glyph set, loads
    // kerning and prints the verbose report. Numeric settings are read into the ranges of
    // the setting catalogue. Throws FontMissingError, and GenerationRefusedError for a glyph set larger
    // than settingLimits::kMaxGlyphSetSize.
    explicit GlyphGenerator(const SettingsDictionary& projectDictionary);
    // The settings alone, read with the same conversions and ranges: no font check, no glyph set,
    // no kerning, no report. The workspace renders and lays out its own records with them.
    static GlyphGenerator withSettingsOnly(const SettingsDictionary& projectDictionary);

    // The whole run. Prints one line for every glyph too large to render, in set order. Throws
    // GenerationRefusedError, before anything is rendered or written, when the glyph bitmaps
    // could need more than settingLimits::kMaxGlyphPixelsInAll.
    void generateGlyphOutput();

    // Glyph set: appends one record per character (code point) of the text's composed character
    // sequences; a lone surrogate is left out (the constructor refuses a project text holding one).
    void includedGlyphsFromString(const QString& text);
    // The stored records when the settings hold them, otherwise the records of the included text.
    void buildGlyphSet(const SettingsDictionary& settings);
    struct ResolvedGlyph {
        quint16 glyph = 0;
        Font font;
        bool substitute = false;
    };
    ResolvedGlyph resolveIncludedGlyph(const QMIncludedGlyph& record) const;

    // Glyph cache and rendering. updateGlyphCache makes the run's records once (a second call
    // would add every glyph again); the window's DocumentGlyphCache::updateGlyphCache is a
    // request that folds into the next fill instead.
    void updateGlyphCache();
    void generateGlyphs();
    void renderGlyphRecords(OutlinesAfterRender outlines);

    // What a glyph's bitmap adds to its outline's bounds under this run's settings.
    GlyphBitmapRoom glyphBitmapRoom() const;
    // The glyph memory this run needs and how many glyphs may render side by side within it.
    GlyphMemoryPlan glyphMemoryPlan() const;
    // The one line that refuses a run whose plan has no room for even one render (no workers).
    static QString glyphMemoryRefusal(const GlyphMemoryPlan& plan);

    // Line metrics
    double getLineHeightForFont() const;
    double base() const;
    float calculateyOffsetForGlyphImage(const GlyphImageView& record, float lineHeight) const;

    // Atlas
    void setTextureAtlasSizeToFit();
    void layoutTextureAtlas();
    // The atlas picture: premultiplied RGBA for plain glyphs, straight RGBA holding the glyphs'
    // fields texel for texel when the run makes distance fields.
    QImage generateTextureAtlasWithOutline(bool outline) const;
    // The atlas picture's size in whole pixels, which the control file states as scaleW and scaleH.
    Size atlasBitmapSize() const;

    // Kerning
    void loadKerningTable();
    // With gposKerning on: the font's GPOS kerning among the included glyphs, when the font has
    // any. Answers whether it was taken; the kern table is read otherwise.
    bool loadGposKerningTable();

    // Export
    void exportWithFileName(const QString& basePath);
    void generateExportWithFileName(const QString& basePath);
    // One glyph's entry as the control files describe it: offsets from the pen and the line top
    // and the advance, before the writers format them. Reads the record only.
    ExportGlyphEntry exportGlyphEntry(const GlyphImageView& record, double lineHeight) const;
    ExportRecord buildExportRecord(const QString& basePath, const std::optional<QString>& controlFileName);

    // --- state ---
    float scale = 1.0f;
    int newFontSize = 0;
    int currentFontSize = 0;
    Font currentFont;
    QString currentFontName;
    std::vector<QMIncludedGlyph> includedGlyphsArray;
    std::vector<std::unique_ptr<GlyphImageView>> glyphArray;
    int maxGlyphWidth = 0;
    bool allGlyphsInBounds = true;
    Size textureAtlasSize; // the atlas image object's size, may carry a fraction
    std::optional<KerningTable> kerningTable;
    bool kerningAvailable = false;
    bool kerningFromGpos = false; // the table came from GPOS (only with gposKerning on)

    // Settings after their conversions. The style settings are read once, into what the renderer
    // takes.
    GlyphRenderAttributes renderAttributes;
    // The colour keys the project lacks: the verbose report warns of effects that then draw nothing.
    QSet<QString> missingColourKeys;
    int textureAtlasSpacing = 0;
    int glyphFixedWidth = 0;
    float fontXAdvanceDelta = 0;
    float fontXOffsetDelta = 0;
    float fontYOffsetDelta = 0;

    bool fixedWidthGlyphs = false;
    bool adjustPaddingMetrics = false;
    bool outlineAdjustsMetrics = false;
    bool autoSizeTextureAtlas = false;
    bool npotTexture = false;
    bool substituteGlyphs = false;
    bool manualFontSubstitution = false;
    QString subFontTitle;
    int exportType = 0;
    // The stored name of the export configuration's engine preset; empty for none.
    QString enginePreset;
    // How the page's colours are written where its alpha is low (TransparentTexels.h); empty
    // or unknown is "black".
    QString transparentTexels;
    // What the last export holds that the preset's engine cannot read, and an unknown preset,
    // one line each; printed as warnings too.
    QStringList exportWarnings;
    bool exportKerningInfo = false;
    bool gposKerning = false; // read pair kerning from GPOS as well as from the kern table
    QString exportPath;
    // Why the last export wrote nothing, as one line naming the file; the earlier files of the
    // same names are then as they were.
    std::optional<QString> exportFailure;
    bool pngOutline = false;
    bool verbose = false;
    // Why the project's distance-field settings cannot be used, as one line; nothing when they can.
    static std::optional<QString> distanceFieldSettingsProblem(const SettingsDictionary& settings);
    // The field the glyphs are stored as: plain glyphs where the settings have a problem.
    static DistanceFieldType distanceFieldTypeOf(const SettingsDictionary& settings);
    std::optional<QVariantMap> glyphMetrics; // character -> entry (a QVariantMap)

private:
    GlyphGenerator() = default;
    // The construction steps, in the order the constructor runs them.
    void readFlagsAndFontKeys(const SettingsDictionary& settings);
    // The atlas without the outline rings, composed in bands of rows side by side.
    QImage composedInBands(Size drawingSize, double frameShiftY) const;
    // Every glyph image whose frame, moved down by frameShiftY, reaches between the heights
    // `bottom` and `top`.
    void drawGlyphImages(GraphicsContext& context, double frameShiftY, double bottom, double top) const;
    void checkFontPresence() const;
    void deriveGenerationSize(const SettingsDictionary& settings);
    void readScaledSettings(const SettingsDictionary& settings);
    // Into renderAttributes; settings the problem above refuses read as plain glyphs.
    void readDistanceFieldSettings(const SettingsDictionary& settings);
    QImage distanceFieldAtlas(bool outline) const;
    void printVerboseReport() const;
};

} // namespace lk
