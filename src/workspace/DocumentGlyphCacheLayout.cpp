// The live atlas: the size search and the row layout shared with the command line, on the
// workspace's records, which always stand at the project's own size; and the preview's line height.

#include "generator/AtlasPacking.h"
#include "generator/SettingLimits.h"
#include "platform/Rounding.h"
#include "project/SettingCatalogue.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/MyDocument.h"

#include <cmath>

namespace lk {

namespace {

std::vector<Size> frameSizes(const DocumentGlyphCache::Records& records)
{
    std::vector<Size> sizes;
    sizes.reserve(records.size());
    for (const DocumentGlyphCache::Record& record : records)
        sizes.push_back(record->placement.frame.size);
    return sizes;
}

bool isSpaceCharacter(char32_t code)
{
    return code == 0x0020 || code == 0x00A0 || code == 0x3000;
}

// The command line reads the spacing into the same range.
double storedSpacing(const Model& model)
{
    const double stored = double(model.modelDictionary().intValueForKey(settingKey::textureAtlasSpacing));
    return std::trunc(clampedSetting(stored, 0, settingLimits::kMaxAtlasSide));
}

} // namespace

void DocumentGlyphCache::setTextureAtlasSizeToFit()
{
    requireMainThread();
    if (m_glyphArray.empty() || m_updatingGlyphCache)
        return;
    const Model& model = m_document.model();
    const std::optional<AtlasSizeSearchResult> found =
        searchAtlasSize(frameSizes(m_glyphArray), storedSpacing(model),
                        model.modelDictionary().boolValueForKey(settingKey::npotTexture));
    m_allGlyphsInBounds = found->allGlyphsInBounds;
    setAtlasSize(found->size);
}

void DocumentGlyphCache::layoutTextureAtlas()
{
    requireMainThread();
    if (!m_textureAtlasSizeChanged && !m_layoutNeeded && m_document.documentLoaded())
        return;
    m_textureAtlasSizeChanged = false;
    m_layoutNeeded = false;
    const Model& model = m_document.model();
    if (model.modelDictionary().boolValueForKey(settingKey::autoSizeTextureAtlas))
        setTextureAtlasSizeToFit();
    m_allGlyphsInBounds = true;
    if (!m_glyphArray.empty()) {
        ++m_activity.layouts;
        // Placed in the current order: the render's completion sorted the records.
        const AtlasRowLayout layout = layoutAtlasRows(frameSizes(m_glyphArray), m_textureAtlasSize, storedSpacing(model));
        for (size_t i = 0; i < m_glyphArray.size(); ++i)
            m_glyphArray[i]->placement.frame = layout.frames[i];
        m_allGlyphsInBounds = layout.allGlyphsInBounds;
        Q_EMIT atlasLaidOut();
    }
    requestAtlasRedraw();
}

void DocumentGlyphCache::updateTextureAtlas()
{
    requireMainThread();
    sortInAtlasOrder();
    m_textureAtlasSizeChanged = true;
    m_layoutNeeded = true;
    layoutTextureAtlas();
}

void DocumentGlyphCache::sortInAtlasOrder()
{
    // Sorted from the set's order each time, never from the last sort's: records of one size keep
    // the order the command line gives them, whatever sizes earlier fonts and styles gave them.
    m_glyphArray = m_recordsInSetOrder;
    sortTallestFirst(m_glyphArray);
}

void DocumentGlyphCache::readStoredAtlasSize()
{
    // A fixed atlas keeps to the size limit of the search and has at least one pixel a side.
    const SettingsDictionary& settings = m_document.model().modelDictionary();
    const auto side = [&](QLatin1String key) {
        return std::max(std::trunc(clampedSetting(double(settings.intValueForKey(key)), 0,
                                                                 settingLimits::kMaxAtlasSide)),
                        1.0);
    };
    setAtlasSize(Size{side(settingKey::textureAtlasViewSize_width), side(settingKey::textureAtlasViewSize_height)});
    m_textureAtlasSizeChanged = true;
}

void DocumentGlyphCache::setAtlasSize(Size size)
{
    if (size == m_textureAtlasSize)
        return;
    m_textureAtlasSize = size;
    Q_EMIT atlasLaidOut();
}

double DocumentGlyphCache::getLineHeightForFont() const
{
    const Font& font = m_currentFont;
    if (m_defaultLineHeight)
        return std::ceil(float(font.ascender() + std::fabs(font.descender()) + font.leading()));
    Rect united;
    for (const Record& record : m_glyphArray) {
        if (record->render.image.isNull() && !isSpaceCharacter(record->source.charID))
            continue;
        united = unionRect(
            united,
            record->render.clippedRect.offsetBy(record->adjustments.xAdvanceDelta, record->adjustments.yOffsetDelta));
    }
    const double fontHeight = font.ascender() + std::fabs(font.descender());
    return std::ceil(float(std::max(united.height(), fontHeight)));
}

} // namespace lk
