// What the live glyph cache does when a setting changes: render again, lay out again, or only
// redraw. Each key's reaction is the catalogue's; the keys whose reaction does more are given
// their own below.

#include "platform/Font.h"
#include "platform/Rounding.h"
#include "project/SettingCatalogue.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/MyDocument.h"

#include <cmath>

namespace lk {

void DocumentGlyphCache::registerReactions()
{
    SettingsDispatcher& dispatcher = m_document.dispatcher();
    Model& model = m_document.model();
    const auto render = [this](const QVariant&, const QVariant&) { generateGlyphs(); };

    // Whole numbers only: the stored value is rounded (halves away from zero) and stored again
    // without an undo step; that store's own announcement then asks for the render.
    const auto renderWholeNumber = [this, &model](const QString& key) {
        return [this, &model, key](const QVariant&, const QVariant& newValue) {
            bool isNumber = false;
            const double value = newValue.toDouble(&isNumber);
            const double rounded = roundHalfAwayFromZero(value);
            if (isNumber && std::isfinite(value) && rounded != value) {
                m_document.withoutUndoRegistration([&] { model.setValue(key, rounded); });
                return;
            }
            generateGlyphs();
        };
    };
    for (const SettingEntry& entry : settingCatalogue()) {
        const QString key = entry.key;
        switch (entry.reaction) {
        case SettingReaction::Unobserved:
        case SettingReaction::Announced: // the export configurations watch the export path themselves
            break;
        case SettingReaction::Render:
            if (entry.type == SettingType::WholeNumber)
                dispatcher.setReaction(key, renderWholeNumber(key));
            else
                dispatcher.setReaction(key, render);
            break;
        case SettingReaction::CacheFill:
            dispatcher.setReaction(key, [this](const QVariant&, const QVariant&) { updateGlyphCache(); });
            break;
        case SettingReaction::Layout:
            dispatcher.setReaction(key, [this](const QVariant&, const QVariant&) {
                m_layoutNeeded = true;
                layoutTextureAtlas();
            });
            break;
        case SettingReaction::AtlasRedraw:
            // Drawing options of the atlas view: nothing to render again.
            dispatcher.setReaction(key, [this](const QVariant&, const QVariant&) { requestAtlasRedraw(); });
            break;
        case SettingReaction::PreviewRedraw:
            // Font-wide deltas are applied by the preview and the export, never drawn into the glyphs.
            dispatcher.setReaction(key, [this](const QVariant&, const QVariant&) { requestPreviewRedraw(); });
            break;
        }
    }

    // The keys whose reaction does more than the catalogue's.

    // A new font: its name and size are kept with it (reactions store without undo steps), and
    // every record is resolved again with it.
    dispatcher.setReaction(settingKey::currentFont, [this, &model](const QVariant&, const QVariant& newValue) {
        // Asked for first: the size kept below then only joins the fill's render.
        updateGlyphCache();
        if (newValue.canConvert<Font>()) {
            const Font font = newValue.value<Font>();
            if (!font.isNull()) {
                m_document.withoutUndoRegistration([&] {
                    if (model.valueForKey(settingKey::currentFontName).toString() != font.familyName())
                        model.setValue(settingKey::currentFontName, font.familyName());
                    const qint64 size = qint64(font.pointSize());
                    if (model.modelDictionary().intValueForKey(settingKey::currentFontSize) != size)
                        model.setValue(settingKey::currentFontSize, size);
                });
            }
        }
    });
    dispatcher.setReaction(settingKey::currentFontSize, [this, &model](const QVariant&, const QVariant& newValue) {
        const std::optional<Font> font = model.modelDictionary().objectForKey<Font>(settingKey::currentFont);
        const double size = newValue.toDouble();
        if (font && !font->isNull() && size > 0 && font->pointSize() != size)
            m_document.withoutUndoRegistration(
                [&] { model.setValue(settingKey::currentFont, QVariant::fromValue(font->withSize(size))); });
        generateGlyphs();
    });

    // The background only shows behind the glyphs, unless the glyph bitmaps are filled with it.
    dispatcher.setReaction(settingKey::textureAtlasBackgroundColor, [this, &model](const QVariant&, const QVariant&) {
        requestAtlasRedraw();
        requestPreviewRedraw();
        if (model.modelDictionary().boolValueForKey(settingKey::nonTransparentGlyphs))
            generateGlyphs();
    });
    dispatcher.setReaction(settingKey::nonTransparentGlyphs, [this](const QVariant&, const QVariant&) {
        requestAtlasRedraw();
        requestPreviewRedraw();
        generateGlyphs();
    });

    dispatcher.setReaction(settingKey::autoSizeTextureAtlas, [this](const QVariant&, const QVariant& newValue) {
        if (newValue.toBool()) {
            setTextureAtlasSizeToFit();
            m_layoutNeeded = true;
        } else {
            readStoredAtlasSize();
        }
        layoutTextureAtlas();
    });
    dispatcher.setReaction(settingKey::textureAtlasSpacing, [this](const QVariant&, const QVariant&) {
        m_layoutNeeded = true;
        layoutTextureAtlas();
        generateGlyphs();
    });
    for (QLatin1String key : {settingKey::textureAtlasViewSize_width, settingKey::textureAtlasViewSize_height}) {
        dispatcher.setReaction(key, [this](const QVariant&, const QVariant&) {
            readStoredAtlasSize();
            layoutTextureAtlas();
            generateGlyphs();
        });
    }

    // Substitutes come and go: the selected glyph may be one of them.
    dispatcher.setReaction(settingKey::substituteGlyphs, [this](const QVariant&, const QVariant&) {
        setSelectedGlyph(nullptr);
        updateGlyphCache();
    });

    // A gradient editor's new gradient is drawn from the settings.
    for (const char* keyPath : {"fillGradientEditor.gradient", "outlineGradientEditor.gradient"})
        dispatcher.setReaction(QLatin1String(keyPath), render);
}

} // namespace lk
