#include "generator/GlyphGenerator.h"

#include "platform/Rounding.h"
#include "platform/WorkerPool.h"
#include "project/SettingCatalogue.h"
#include "render/GlyphInfoReading.h"

#include <QThreadPool>
#include <algorithm>

namespace lk {

namespace {

// The user's adjustments of one glyph, kept in the project at the project's font size.
void applyGlyphMetrics(GlyphImageView& record, const QVariantMap& entryMap, float scale)
{
    const SettingsDictionary entry(entryMap);
    const auto scaledDelta = [&](QLatin1String key) {
        const std::optional<double> value = entry.numberForKey(key);
        return value ? double(float(*value) * scale) : 0.0;
    };
    record.adjustments.xAdvanceDelta = scaledDelta(glyphMetricKey::xAdvanceDelta);
    record.adjustments.xOffsetDelta = scaledDelta(glyphMetricKey::xOffsetDelta);
    record.adjustments.yOffsetDelta = scaledDelta(glyphMetricKey::yOffsetDelta);

    if (!entry.boolValueForKey(glyphMetricKey::manualImage))
        return;
    const std::optional<Image> picture = entry.objectForKey<Image>(glyphMetricKey::image);
    if (!picture || picture->isNull())
        return;
    record.adjustments.manualImage = true;
    record.render.image = *picture;
    record.updatesForManualImage();
}

// One record, start to finish; touches nothing but the record and the read-only attributes.
void renderGlyphRecord(GlyphImageView& record, const GlyphRenderAttributes& attributes, OutlinesAfterRender outlines)
{
    // A user's picture stands in for the glyph and is never drawn over.
    if (record.adjustments.manualImage)
        return;
    record.generateGlyphImageWithAttributes(attributes);
    record.updateGlyphImage();
    if (outlines == OutlinesAfterRender::Released) {
        record.source.glyphPath = BezierPath();
        record.render.currentGlyphPath = BezierPath();
    }
}

} // namespace

void GlyphGenerator::updateGlyphCache()
{
    for (const QMIncludedGlyph& included : includedGlyphsArray) {
        const ResolvedGlyph resolved = resolveIncludedGlyph(included);
        auto record = std::make_unique<GlyphImageView>(resolved.glyph, included.charId, included.character,
                                                       resolved.font);
        record->source.substitute = resolved.substitute;
        glyphArray.push_back(std::move(record));
    }

    updateGlyphInfoOnWorkers(*QThreadPool::globalInstance(), glyphArray, workerThreadCount());
    if (!glyphMetrics)
        return;
    for (const std::unique_ptr<GlyphImageView>& record : glyphArray) {
        const QVariant entry = glyphMetrics->value(record->source.character);
        applyGlyphMetrics(*record, entry.typeId() == QMetaType::QVariantMap ? entry.toMap() : QVariantMap(), scale);
    }
}

void GlyphGenerator::generateGlyphs()
{
    renderGlyphRecords(OutlinesAfterRender::Kept);
}

void GlyphGenerator::renderGlyphRecords(OutlinesAfterRender outlines)
{
    // Each record renders only itself from the shared, read-only attributes, so the records spread
    // over the workers and every result stays in its own record, in set order.
    // Only as many glyphs render side by side as the glyph memory has room for.
    forEachIndexInParallel(qsizetype(glyphArray.size()), std::max(glyphMemoryPlan().workers, 1),
                           [&](qsizetype i) { renderGlyphRecord(*glyphArray[size_t(i)], renderAttributes, outlines); });

    maxGlyphWidth = 0;
    for (const std::unique_ptr<GlyphImageView>& record : glyphArray) {
        if (record->box.width > maxGlyphWidth)
            maxGlyphWidth = truncateToInt32(record->box.width);
    }
    for (const std::unique_ptr<GlyphImageView>& record : glyphArray)
        record->placement.sizeChanged = false;
}

} // namespace lk
