// Scheduling of the live glyph cache: the cache fill and the render, each a job on a worker
// thread working on copies, and their completions on the main thread.

#include "workspace/DocumentGlyphCache.h"

#include "generator/AtlasPacking.h"
#include "generator/GlyphGenerator.h"
#include "generator/GlyphSet.h"
#include "platform/WorkerPool.h"
#include "project/SettingCatalogue.h"
#include "render/GlyphInfoReading.h"
#include "render/GlyphRenderAttributes.h"
#include "workspace/MyDocument.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <QPointer>
#include <QCoreApplication>
#include <QThread>

namespace lk {

namespace {

// Spaces draw nothing; their records keep the size they have.
bool isSpaceCharacter(char32_t code)
{
    return code == 0x0020 || code == 0x00A0 || code == 0x3000;
}

// The settings a worker reads: the per-glyph entries and the report switch are not its business
// (the main thread applies the entries when the results come back).
SettingsDictionary workerSettings(const SettingsDictionary& settings)
{
    SettingsDictionary copy = settings;
    copy.remove(settingKey::glyphMetrics);
    copy.remove(settingKey::verbose);
    return copy;
}

QString glyphsTooLargeText(int count)
{
    const double side = GlyphImageView::kMaxBitmapSide;
    const double pixels = GlyphImageView::kMaxBitmapPixels;
    if (count == 1)
        return DocumentGlyphCache::tr("1 glyph would need a bitmap of more than %1 pixels a side or %2 in all; "
                                      "it is left out")
            .arg(side)
            .arg(pixels, 0, 'f', 0);
    return DocumentGlyphCache::tr("%1 glyphs would need bitmaps of more than %2 pixels a side or %3 in all; they "
                                  "are left out")
        .arg(count)
        .arg(side)
        .arg(pixels, 0, 'f', 0);
}

bool hasIncludedGlyphs(const SettingsDictionary& settings)
{
    const QVariant stored = settings.value(settingKey::includedGlyphsArray);
    if (stored.typeId() == QMetaType::QVariantList)
        return !stored.toList().isEmpty();
    return !settings.stringForKey(settingKey::includedGlyphs).isEmpty();
}

// What a fill found out about a record's glyph, taken over by a record that already exists. The
// resolved glyph is freed on a worker: it takes the record's old source with it.
void takeGlyphInfo(GlyphImageView& record, GlyphImageView& resolved)
{
    std::swap(record.source, resolved.source);
    record.box = resolved.box;
    record.adjustments.manualImage = false;
}

} // namespace

struct DocumentGlyphCache::FillResult {
    quint64 epoch = 0;
    Font font;
    std::optional<KerningTable> kerningTable;
    // One record per included character, in set order, resolved and with its glyph information,
    // and an untouched copy of each for the renders.
    std::vector<std::unique_ptr<GlyphImageView>> records;
    std::vector<Source> sources;
    QSet<char32_t> includedCharacters;
};

struct DocumentGlyphCache::RenderBatch {
    RenderList list;
    QSet<char32_t> pictureCharacters;
    // One per entry of the list, made and rendered by the workers; empty where nothing was rendered.
    std::vector<std::unique_ptr<GlyphImageView>> rendered;
    // Set when the glyph memory had no room for the render: nothing was rendered.
    std::optional<QString> refusal;
};

void DocumentGlyphCache::requireMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    Q_ASSERT_X(!application || QThread::currentThread() == application->thread(), "DocumentGlyphCache",
               "Not main thread!");
}

DocumentGlyphCache::DocumentGlyphCache(MyDocument& document)
    : m_document(document)
{
    m_jobs.setMaxThreadCount(1);
    m_renderWorkers.setMaxThreadCount(workerThreadCount());
    registerReactions();
    connect(&document, &MyDocument::documentLoadedChanged, this, [this](bool loaded) {
        if (loaded)
            updateGlyphCache();
    });
    connect(&document, &MyDocument::settingsWillBeReplaced, this, &DocumentGlyphCache::clearGlyphCache);
    connect(&document.model(), &Model::metricValueChanged, this,
            [this](const QString& character, const QString& key, const QVariant&) { storedMetricChanged(character, key); });
}

DocumentGlyphCache::~DocumentGlyphCache()
{
    ++m_epoch;
    supersedeRunningRender();
    m_jobs.waitForDone();
    m_renderWorkers.waitForDone();
}

void DocumentGlyphCache::updateGlyphCache()
{
    requireMainThread();
    if (!m_document.documentLoaded())
        return;
    m_glyphCacheUpdateRequired = true;
    m_generateRequired = true;
    supersedeRunningRender();
    if (m_generatingGlyphs || m_updatingGlyphCache || !m_glyphCacheUpdateRequired)
        return;
    if (!hasIncludedGlyphs(m_document.model().modelDictionary()))
        return;
    m_updatingGlyphCache = true;
    // Started on the next turn of the event loop, so that every reaction to the user's action has
    // stored its values before the settings are copied.
    QMetaObject::invokeMethod(this, &DocumentGlyphCache::startCacheFill, Qt::QueuedConnection);
}

void DocumentGlyphCache::startCacheFill()
{
    m_glyphCacheUpdateRequired = false;
    ++m_activity.cacheFills;
    const SettingsDictionary settings = workerSettings(m_document.model().modelDictionary());
    const quint64 epoch = m_epoch;
    QPointer<DocumentGlyphCache> guard(this);
    m_jobs.start([this, guard, settings, epoch] {
        auto result = std::make_shared<FillResult>();
        result->epoch = epoch;
        GlyphGenerator generator = GlyphGenerator::withSettingsOnly(settings);
        generator.buildGlyphSet(settings);
        std::vector<QMIncludedGlyph> included = removeDuplicateGlyphsFrom(generator.includedGlyphsArray);
        if (qsizetype(included.size()) > settingLimits::kMaxGlyphSetSize)
            included.resize(size_t(settingLimits::kMaxGlyphSetSize));
        generator.loadKerningTable();
        result->font = generator.currentFont;
        result->kerningTable = generator.kerningTable;
        for (const QMIncludedGlyph& glyph : included) {
            const GlyphGenerator::ResolvedGlyph resolved = generator.resolveIncludedGlyph(glyph);
            auto record = std::make_unique<GlyphImageView>(resolved.glyph, glyph.charId, glyph.character, resolved.font);
            record->source.substitute = resolved.substitute;
            result->records.push_back(std::move(record));
            result->includedCharacters.insert(glyph.charId);
        }
        // Each record reads only its own glyph from its font.
        result->sources.resize(result->records.size());
        updateGlyphInfoOnWorkers(m_renderWorkers, result->records, workerThreadCount(), [&](qsizetype i) {
            result->sources[size_t(i)] = std::make_shared<const GlyphImageView>(*result->records[size_t(i)]);
        });
        QMetaObject::invokeMethod(guard.data(), [guard, result]() mutable {
            if (guard)
                guard->finishCacheFill(std::move(result));
        }, Qt::QueuedConnection);
    });
}

void DocumentGlyphCache::finishCacheFill(std::shared_ptr<FillResult> result)
{
    requireMainThread();
    if (result->epoch == m_epoch) {
        m_currentFont = result->font;
        m_kerningTable = result->kerningTable;
        QHash<char32_t, Record> byCharacter;
        for (const Record& record : m_glyphArray)
            byCharacter.insert(record->source.charID, record);

        // New characters get an entry of three zero deltas, all in one store without an undo step.
        Model& model = m_document.model();
        const QVariant storedMetrics = model.valueForKey(settingKey::glyphMetrics);
        QVariantMap metrics = storedMetrics.typeId() == QMetaType::QVariantMap ? storedMetrics.toMap() : QVariantMap();
        bool metricsAdded = false;
        QHash<char32_t, Source> sources;
        std::vector<char32_t> setOrder;
        setOrder.reserve(result->records.size());
        for (size_t i = 0; i < result->records.size(); ++i) {
            std::unique_ptr<GlyphImageView>& resolved = result->records[i];
            sources.insert(resolved->source.charID, result->sources[i]);
            setOrder.push_back(resolved->source.charID);
            Record record = byCharacter.value(resolved->source.charID);
            if (record) {
                takeGlyphInfo(*record, *resolved);
            } else {
                record = Record(resolved.release());
                byCharacter.insert(record->source.charID, record);
                m_glyphArray.push_back(record);
                if (!metrics.contains(record->source.character)) {
                    metrics.insert(record->source.character,
                                   QVariantMap{{glyphMetricKey::xAdvanceDelta, 0.0},
                                               {glyphMetricKey::xOffsetDelta, 0.0},
                                               {glyphMetricKey::yOffsetDelta, 0.0}});
                    metricsAdded = true;
                }
            }
        }
        if (metricsAdded)
            m_document.withoutUndoRegistration([&] { model.setValue(settingKey::glyphMetrics, metrics); });
        dropRecordsNotIn(result->includedCharacters);
        m_recordsInSetOrder.clear();
        m_recordsInSetOrder.reserve(m_glyphArray.size());
        for (quint16 charID : setOrder) {
            if (Record record = byCharacter.take(charID))
                m_recordsInSetOrder.push_back(std::move(record));
        }
        m_recordsByCharacter.clear();
        auto list = std::make_shared<std::vector<RenderSource>>();
        list->reserve(m_glyphArray.size());
        m_pictureCharacters.clear();
        const QVariant storedNow = model.valueForKey(settingKey::glyphMetrics);
        const QVariantMap metricsNow = storedNow.typeId() == QMetaType::QVariantMap ? storedNow.toMap() : QVariantMap();
        for (const Record& record : m_glyphArray) {
            const QVariant entry = metricsNow.value(record->source.character);
            applyStoredMetrics(*record, entry.typeId() == QMetaType::QVariantMap ? entry.toMap() : QVariantMap());
            if (record->adjustments.manualImage)
                m_pictureCharacters.insert(record->source.charID);
            list->push_back(RenderSource{record, sources.value(record->source.charID)});
        }
        releaseOnWorker(std::exchange(m_renderList, std::move(list)));
    }
    // The resolved glyphs the records took their information from.
    releaseOnWorker(std::move(result));

    m_updatingGlyphCache = false;
    if (m_glyphCacheUpdateRequired) {
        updateGlyphCache();
    } else {
        m_generateRequired = true;
        generateGlyphs();
    }
}

void DocumentGlyphCache::dropRecordsNotIn(const QSet<char32_t>& included)
{
    const auto removed = std::remove_if(m_glyphArray.begin(), m_glyphArray.end(), [&](const Record& record) {
        return !included.contains(record->source.charID);
    });
    if (removed == m_glyphArray.end())
        return;
    if (m_selectedGlyph && !included.contains(m_selectedGlyph->source.charID))
        setSelectedGlyph(nullptr);
    m_glyphArray.erase(removed, m_glyphArray.end());
    m_recordsByCharacter.clear();
    m_layoutNeeded = true;
}

void DocumentGlyphCache::applyStoredMetrics(GlyphImageView& record, const QVariantMap& stored) const
{
    if (stored.isEmpty())
        return;
    const SettingsDictionary entry(stored);
    record.adjustments.xAdvanceDelta = entry.doubleValueForKey(glyphMetricKey::xAdvanceDelta);
    record.adjustments.xOffsetDelta = entry.doubleValueForKey(glyphMetricKey::xOffsetDelta);
    record.adjustments.yOffsetDelta = entry.doubleValueForKey(glyphMetricKey::yOffsetDelta);
    if (!entry.boolValueForKey(glyphMetricKey::manualImage))
        return;
    const std::optional<Image> picture = entry.objectForKey<Image>(glyphMetricKey::image);
    if (!picture || picture->isNull())
        return;
    record.render.image = *picture;
    record.updatesForManualImage();
}

void DocumentGlyphCache::clearGlyphCache()
{
    requireMainThread();
    ++m_epoch;
    supersedeRunningRender();
    setSelectedGlyph(nullptr);
    m_glyphArray.clear();
    m_recordsInSetOrder.clear();
    m_recordsByCharacter.clear();
    releaseOnWorker(std::exchange(m_renderList, nullptr));
    m_pictureCharacters.clear();
    setRenderRefusal(std::nullopt);
    Q_EMIT glyphCacheCleared();
    requestAtlasRedraw();
}

void DocumentGlyphCache::generateGlyphs()
{
    requireMainThread();
    m_generateRequired = true;
    supersedeRunningRender();
    if (!m_document.documentLoaded() || m_generatingGlyphs || m_updatingGlyphCache)
        return;
    if (!m_document.model().modelDictionary().contains(settingKey::currentFont) || m_glyphArray.empty()
        || !m_renderList)
        return;
    m_generatingGlyphs = true;
    // As for the cache fill: the settings are copied once every reaction has run.
    QMetaObject::invokeMethod(this, &DocumentGlyphCache::startRender, Qt::QueuedConnection);
}

void DocumentGlyphCache::startRender()
{
    // The settings were replaced since the render was asked for (a reload, a restored version or
    // its undo): the records are gone, and the fill asked for meanwhile renders its own.
    if (!m_renderList) {
        m_generatingGlyphs = false;
        if (m_glyphCacheUpdateRequired)
            updateGlyphCache();
        return;
    }
    // The copy below holds every change requested so far.
    m_generateRequired = false;
    ++m_activity.renders;
    const quint64 generation = m_generation.load(std::memory_order_acquire);
    const quint64 epoch = m_epoch;
    // The workers copy the records' sources, never the records, which the window may change
    // meanwhile (a delta, a frame, a dropped picture).
    auto batch = std::make_shared<RenderBatch>();
    batch->list = m_renderList;
    batch->pictureCharacters = m_pictureCharacters;
    const SettingsDictionary settings = workerSettings(m_document.model().modelDictionary());
    QPointer<DocumentGlyphCache> guard(this);
    m_jobs.start([this, guard, settings, batch, generation, epoch] {
        const std::vector<RenderSource>& list = *batch->list;
        const auto drawn = [&](const GlyphImageView& source) {
            return !batch->pictureCharacters.contains(source.source.charID);
        };
        // The generator's reading of the settings gives the renderer the same values, in the same
        // ranges, as the command line uses, and the same glyph memory plan. Spaces are never
        // rendered here, but the command line renders them, so they count as they count there.
        const GlyphGenerator generator = GlyphGenerator::withSettingsOnly(settings);
        const GlyphBitmapRoom room = generator.glyphBitmapRoom();
        std::vector<double> bitmapPixels;
        bitmapPixels.reserve(list.size());
        for (const RenderSource& entry : list) {
            if (drawn(*entry.source))
                bitmapPixels.push_back(glyphBitmapPixelsAtMost(entry.source->box.metrics.size, room));
        }
        const GlyphMemoryPlan plan = glyphMemoryPlan(bitmapPixels, workerThreadCount());
        if (plan.workers == 0) {
            batch->refusal = GlyphGenerator::glyphMemoryRefusal(plan);
        } else {
            const GlyphRenderAttributes& attributes = generator.renderAttributes;
            batch->rendered.resize(list.size());
            forEachIndexInParallel(m_renderWorkers, qsizetype(list.size()), plan.workers, [&](qsizetype i) {
                // The cache outlives this job (its destructor waits for it), so the counter is safe to read.
                if (m_generation.load(std::memory_order_acquire) != generation)
                    return;
                const GlyphImageView& source = *list[size_t(i)].source;
                if (!drawn(source) || isSpaceCharacter(source.source.charID))
                    return;
                auto work = std::make_unique<GlyphImageView>(source);
                work->generateGlyphImageWithAttributes(attributes);
                const QImage& pixels = work->render.scratchImage.pixels();
                if (!pixels.isNull()) {
                    work->screen.screenImage = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                    work->screen.screenImageSource = pixels.cacheKey();
                }
                batch->rendered[size_t(i)] = std::move(work);
            });
        }
        QMetaObject::invokeMethod(guard.data(), [guard, batch, generation, epoch]() mutable {
            if (guard)
                guard->finishRender(generation, epoch, std::move(batch));
        }, Qt::QueuedConnection);
    });
}

void DocumentGlyphCache::finishRender(quint64 generation, quint64 epoch, std::shared_ptr<RenderBatch> batch)
{
    requireMainThread();
    const bool superseded = m_generateRequired || m_generation.load(std::memory_order_acquire) != generation;
    if (epoch == m_epoch) {
        if (batch->refusal) {
            // A newer request may well fit; until then the settings of this one are refused.
            if (!superseded) {
                dropRenderedBitmaps();
                setRenderRefusal(batch->refusal);
            }
        } else {
            // Each result is published into its own record while the main thread waits: thousands
            // of records published one after the other kept the main thread busy for milliseconds.
            const std::vector<RenderSource>& list = *batch->list;
            std::atomic<int> published{0};
            std::atomic<int> tooLarge{0};
            forEachIndexInParallel(m_renderWorkers, qsizetype(batch->rendered.size()), workerThreadCount(), [&](qsizetype i) {
                GlyphImageView* rendered = batch->rendered[size_t(i)].get();
                GlyphImageView& target = *list[size_t(i)].target;
                // A picture dropped on the glyph meanwhile stays.
                if (!rendered || target.adjustments.manualImage)
                    return;
                // What the render made replaces the record's last render, which goes with the batch
                // to be freed on a worker.
                std::swap(target.render, rendered->render);
                std::swap(target.screen, rendered->screen);
                target.updateGlyphImage();
                published.fetch_add(1, std::memory_order_relaxed);
                if (target.render.refusedAsTooLarge)
                    tooLarge.fetch_add(1, std::memory_order_relaxed);
            });
            m_activity.glyphsRendered += published.load();
            if (!superseded)
                setRenderRefusal(tooLarge.load() > 0 ? std::optional<QString>(glyphsTooLargeText(tooLarge.load()))
                                                     : std::nullopt);
        }
    }
    releaseOnWorker(std::move(batch));
    if (superseded) {
        m_layoutNeeded = true;
    } else {
        m_maxGlyphWidth = 0;
        for (const Record& record : m_glyphArray) {
            if (record->box.width > m_maxGlyphWidth)
                m_maxGlyphWidth = int(record->box.width);
            if (record->placement.sizeChanged) {
                record->placement.sizeChanged = false;
                m_layoutNeeded = true;
            }
        }
    }
    // Frames depend on the order, so a layout always follows a sort.
    if (m_layoutNeeded)
        sortInAtlasOrder();
    Q_EMIT glyphsRendered();
    if (!m_previewViewVisible)
        layoutTextureAtlas();
    m_generatingGlyphs = false;
    if (m_glyphCacheUpdateRequired)
        updateGlyphCache();
    else if (m_generateRequired)
        generateGlyphs();
    if (m_previewViewVisible)
        requestPreviewRedraw();
}

void DocumentGlyphCache::dropRenderedBitmaps()
{
    for (const Record& record : m_glyphArray) {
        if (record->adjustments.manualImage || isSpaceCharacter(record->source.charID))
            continue;
        record->render.clippedRect = Rect();
        record->render.offsetRoom = Point{};
        record->render.scratchImage = Image();
        record->screen.screenImage = QImage();
        record->updateGlyphImage();
    }
}

void DocumentGlyphCache::setRenderRefusal(const std::optional<QString>& refusal)
{
    if (refusal == m_renderRefusal)
        return;
    m_renderRefusal = refusal;
    Q_EMIT renderRefusalChanged();
}

void DocumentGlyphCache::setSelectedGlyph(const Record& record)
{
    if (record == m_selectedGlyph)
        return;
    const QVariant oldValue = m_selectedGlyph ? QVariant(m_selectedGlyph->source.character) : QVariant();
    if (m_selectedGlyph)
        m_selectedGlyph->selected = false;
    m_selectedGlyph = record;
    if (m_selectedGlyph)
        m_selectedGlyph->selected = true;
    Q_EMIT selectedGlyphChanged();
    m_document.dispatcher().keyPathChanged(QStringLiteral("textureAtlasView.selectedGlyphImageView"), oldValue,
                                           record ? QVariant(record->source.character) : QVariant());
    requestAtlasRedraw();
}

void DocumentGlyphCache::setPreviewViewVisible(bool visible)
{
    if (visible == m_previewViewVisible)
        return;
    m_previewViewVisible = visible;
    // Renders finished while the preview was shown left their layout for now.
    if (!visible)
        layoutTextureAtlas();
}

void DocumentGlyphCache::setDefaultLineHeight(bool on)
{
    if (on == m_defaultLineHeight)
        return;
    m_defaultLineHeight = on;
    requestPreviewRedraw();
}

void DocumentGlyphCache::requestAtlasRedraw()
{
    ++m_activity.atlasRedraws;
    Q_EMIT atlasRedrawRequested();
}

void DocumentGlyphCache::requestPreviewRedraw()
{
    if (!m_previewViewVisible)
        return;
    ++m_activity.previewRedraws;
    Q_EMIT previewRedrawRequested();
}

} // namespace lk
