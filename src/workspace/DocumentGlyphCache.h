#pragma once
// The live glyph cache of one open project: one glyph record per included character, rendered
// with the project's styles and placed in the texture atlas, kept up to date while the user
// edits. Resolving the glyphs and rendering them run on worker threads; everything else (the
// records themselves, the layout, every Model read and write) stays on the main thread. Workers
// get copies of the settings and of the glyphs as the last fill resolved them, never a record,
// and hand their results back to the main thread.
//
// Request flags fold bursts of changes: at most one cache fill or one render runs at a time; a
// request made meanwhile only sets its flag, and a newer request (counted by an atomic
// generation number) makes the running render skip the glyphs it has not started yet.
//
// Records are plain objects, not widgets; the atlas view and the preview paint them.

#include "generator/KerningTable.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "render/GlyphImageView.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace lk {

class Image;
class MyDocument;

class DocumentGlyphCache : public QObject {
    Q_OBJECT

public:
    using Record = std::shared_ptr<GlyphImageView>;
    using Records = std::vector<Record>;

    // Registers the reactions to settings changes on the document's dispatcher.
    explicit DocumentGlyphCache(MyDocument& document);
    // A running job skips what it has not started, and is waited for; nothing it queued runs.
    ~DocumentGlyphCache() override;

    // --- requests (main thread) ---
    // Asks for the records to be resolved again (font, glyph index, substitution), new ones made
    // for characters that have none and those of characters no longer included dropped; ends with
    // a render. The included set is read from the settings: `includedGlyphsArray` when present,
    // else `includedGlyphs`. Call after the included set or the substitution settings changed.
    void updateGlyphCache();
    // Drops every record and the selection (the next fill makes them again).
    void clearGlyphCache();
    // Asks for every record to be rendered again; ends with a layout (unless the preview is shown).
    void generateGlyphs();
    void setTextureAtlasSizeToFit();
    // Places the records; runs only when the atlas size changed or a layout is needed.
    void layoutTextureAtlas();
    // After a record's picture changed size: sort, then lay out.
    void updateTextureAtlas();
    // The preview's line height: the rendered glyphs' united boxes (moved by their deltas) or the
    // font's height, whichever is larger, rounded up; with defaultLineHeight the font's line.
    double getLineHeightForFont() const;

    // --- what the atlas view and the preview draw from (main thread) ---
    // The records in atlas order. The list may be replaced by the next fill or clear: keep a copy
    // (glyphRecords()) across event-loop turns; the records it holds stay alive.
    const Records& glyphArray() const { return m_glyphArray; }
    Records glyphRecords() const { return m_glyphArray; }
    // Kerning pairs of the project font in points at the project size; nothing without a kern table.
    const std::optional<KerningTable>& kerningTable() const { return m_kerningTable; }
    // The project font the records were last resolved with.
    const Font& currentFont() const { return m_currentFont; }
    Size textureAtlasSize() const { return m_textureAtlasSize; }
    bool allGlyphsInBounds() const { return m_allGlyphsInBounds; }
    int maxGlyphWidth() const { return m_maxGlyphWidth; }
    // Why the last render left glyphs out, in one line: its glyph bitmaps would not fit the glyph
    // memory of one run (the command line refuses such a run with the same line; the records then
    // hold no bitmaps, users' pictures aside, until a render within the limit), or some glyphs
    // need bitmaps larger than the renderer makes (drawn as nothing, as the command line leaves
    // them out). Nothing when every glyph rendered.
    const std::optional<QString>& renderRefusal() const { return m_renderRefusal; }

    // The glyph selected in the atlas view, shared with the preview. Setting it announces the
    // change once (selectedGlyphChanged) and reports it to the dispatcher.
    Record selectedGlyph() const { return m_selectedGlyph; }
    void setSelectedGlyph(const Record& record);

    // YES while the preview replaces the atlas in the window: renders then finish without a
    // layout, and the layout runs when the atlas is shown again.
    bool previewViewVisible() const { return m_previewViewVisible; }
    void setPreviewViewVisible(bool visible);
    bool defaultLineHeight() const { return m_defaultLineHeight; }
    void setDefaultLineHeight(bool on);

    // --- per-glyph adjustments (main thread, through the Model) ---
    // One undo step "Change <key>" storing the value for the record's character.
    void setGlyphMetric(const QString& character, const QString& key, double value);
    // A picture file dropped on a glyph: decoded first; on failure nothing changes and the reason
    // is returned. On success one undo step makes it the glyph's picture.
    std::optional<QString> setManualImageFromFile(const Record& record, const QString& path);
    // The same with a decoded picture.
    void setManualImage(const Record& record, const Image& picture);
    // Back to the font's glyph, one undo step.
    void resetGlyphImage(const Record& record);
    // Every record's three deltas to 0 / every picture removed: one undo step each.
    void resetAllGlyphMetrics();
    void resetAllGlyphImages();
    // File extensions a dropped picture may have (lower case).
    static bool isPictureFileName(const QString& path);

    // --- state, for the panels, the tests and the benchmark ---
    bool glyphCacheUpdateRequired() const { return m_glyphCacheUpdateRequired; }
    bool updatingGlyphCache() const { return m_updatingGlyphCache; }
    bool generateRequired() const { return m_generateRequired; }
    bool generatingGlyphs() const { return m_generatingGlyphs; }
    bool layoutNeeded() const { return m_layoutNeeded; }
    bool textureAtlasSizeChanged() const { return m_textureAtlasSizeChanged; }
    bool isIdle() const { return !m_updatingGlyphCache && !m_generatingGlyphs; }

    // How often each kind of work ran since the document was made.
    struct Activity {
        int cacheFills = 0;
        int renders = 0;         // renders started
        int glyphsRendered = 0;  // glyph records rendered by them
        int layouts = 0;
        int atlasRedraws = 0;    // atlasRedrawRequested emitted (a layout ends with one)
        int previewRedraws = 0;  // previewRedrawRequested emitted
    };
    const Activity& activity() const { return m_activity; }

Q_SIGNALS:
    // A render finished: the records hold new bitmaps, sizes and offsets.
    void glyphsRendered();
    // The records have new frames, or the atlas a new size.
    void atlasLaidOut();
    // The atlas view should repaint (drawing options, background, a record's picture).
    void atlasRedrawRequested();
    // The preview should repaint if it is shown (a delta, a render finished while it is shown).
    void previewRedrawRequested();
    void selectedGlyphChanged();
    // A record's deltas or picture changed (the glyph panel shows them).
    void glyphRecordChanged(const QString& character);
    // Every record was dropped.
    void glyphCacheCleared();
    // The reason above changed.
    void renderRefusalChanged();

private:
    struct FillResult;
    struct RenderBatch;
    // A record's glyph as the last fill resolved it, before any render: what a render starts from.
    // Never changed once made, so workers copy it while the main thread works on the record.
    using Source = std::shared_ptr<const GlyphImageView>;
    struct RenderSource {
        Record target; // touched on the main thread only
        Source source;
    };
    // Every record with its source, made once per fill; a render takes it as a whole, so that
    // starting a render costs the main thread nothing per glyph.
    using RenderList = std::shared_ptr<const std::vector<RenderSource>>;

    // The requests and the layout check their thread: the records are the main thread's.
    static void requireMainThread();
    void registerReactions();
    void startCacheFill();
    void finishCacheFill(std::shared_ptr<FillResult> result);
    void startRender();
    void finishRender(quint64 generation, quint64 epoch, std::shared_ptr<RenderBatch> batch);
    // The render drew nothing: every rendered record loses its bitmap.
    void dropRenderedBitmaps();
    void setRenderRefusal(const std::optional<QString>& refusal);
    // The record's entry of the stored per-glyph metrics and picture.
    void applyStoredMetrics(GlyphImageView& record, const QVariantMap& stored) const;
    // Characters taken out of the included set lose their records at the next fill.
    void dropRecordsNotIn(const QSet<char32_t>& included);
    void storedMetricChanged(const QString& character, const QString& key);
    // The records in the order of the included set, tallest first: the command line's order.
    void sortInAtlasOrder();
    void readStoredAtlasSize();
    void setAtlasSize(Size size);
    void requestAtlasRedraw();
    void requestPreviewRedraw();
    // Thousands of records or bitmaps are freed on a render worker rather than on the main thread.
    template <typename T>
    void releaseOnWorker(std::shared_ptr<T> doomed)
    {
        if (doomed)
            m_renderWorkers.start([doomed = std::move(doomed)] {});
    }
    // Everything that looks at pixels, sizes or frames goes through here: bumps the generation,
    // so a running render skips its remaining glyphs.
    void supersedeRunningRender() { m_generation.fetch_add(1, std::memory_order_acq_rel); }

    // The records of one character, from an index made on first use after the records changed:
    // a stored change looks its records up, and a reset of thousands of glyphs makes as many.
    const Records& recordsOfCharacter(const QString& character);

    MyDocument& m_document;
    Records m_glyphArray;
    // The same records in the order of the included set, as the last fill resolved it.
    Records m_recordsInSetOrder;
    QHash<QString, Records> m_recordsByCharacter; // empty until asked; cleared when records change
    RenderList m_renderList;
    // The characters whose records show a user's picture: never rendered.
    QSet<char32_t> m_pictureCharacters;
    std::optional<QString> m_renderRefusal;
    Record m_selectedGlyph;
    std::optional<KerningTable> m_kerningTable;
    Font m_currentFont;
    Size m_textureAtlasSize{1, 1};
    int m_maxGlyphWidth = 0;
    bool m_allGlyphsInBounds = true;

    bool m_glyphCacheUpdateRequired = false;
    bool m_updatingGlyphCache = false;
    bool m_generateRequired = false;
    bool m_generatingGlyphs = false;
    bool m_layoutNeeded = false;
    bool m_textureAtlasSizeChanged = false;
    bool m_previewViewVisible = false;
    bool m_defaultLineHeight = false;

    // Read by the render workers: a render skips its remaining glyphs once this moves on.
    std::atomic<quint64> m_generation{0};
    // Moves on with every clear: results of jobs started before it are dropped.
    quint64 m_epoch = 0;
    Activity m_activity;
    // One job at a time runs here; its glyphs spread over the render workers, which are not
    // Qt's global pool: the main thread's painting spreads its fills over that one.
    QThreadPool m_jobs;
    QThreadPool m_renderWorkers;
};

} // namespace lk
