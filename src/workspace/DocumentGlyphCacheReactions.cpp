// What the live glyph cache does when a setting changes: render again, lay out again, or only
// redraw. One reaction per observed key; keys without one here render again.

#include "platform/Font.h"
#include "platform/Rounding.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/MyDocument.h"

#include <cmath>

namespace lk {

void DocumentGlyphCache::registerReactions()
{
    SettingsDispatcher& dispatcher = m_document.dispatcher();
    Model& model = m_document.model();
    const auto render = [this](const QVariant&, const QVariant&) { generateGlyphs(); };

    // The export configurations watch the export path themselves.
    for (const QString& key : SettingsDispatcher::observedSettingsKeys()) {
        if (key != QLatin1String("exportPath"))
            dispatcher.setReaction(key, render);
    }

    // Whole numbers only: the stored value is rounded (halves away from zero) and stored again
    // without an undo step; that store's own announcement then asks for the render.
    for (const char* key : {"fillSmoothness", "outlineSmoothness", "shadowBlurRadius", "innerShadowBlurRadius"}) {
        const QString name = QLatin1String(key);
        dispatcher.setReaction(name, [this, &model, name](const QVariant&, const QVariant& newValue) {
            bool isNumber = false;
            const double value = newValue.toDouble(&isNumber);
            const double rounded = roundHalfAwayFromZero(value);
            if (isNumber && std::isfinite(value) && rounded != value) {
                m_document.withoutUndoRegistration([&] { model.setValue(name, rounded); });
                return;
            }
            generateGlyphs();
        });
    }

    // A new font: its name and size are kept with it (reactions store without undo steps), and
    // every record is resolved again with it.
    dispatcher.setReaction(QStringLiteral("currentFont"), [this, &model](const QVariant&, const QVariant& newValue) {
        // Asked for first: the size kept below then only joins the fill's render.
        updateGlyphCache();
        if (newValue.canConvert<Font>()) {
            const Font font = newValue.value<Font>();
            if (!font.isNull()) {
                m_document.withoutUndoRegistration([&] {
                    if (model.valueForKey(QStringLiteral("currentFontName")).toString() != font.familyName())
                        model.setValue(QStringLiteral("currentFontName"), font.familyName());
                    const qint64 size = qint64(font.pointSize());
                    if (model.modelDictionary().intValueForKey(QStringLiteral("currentFontSize")) != size)
                        model.setValue(QStringLiteral("currentFontSize"), size);
                });
            }
        }
    });
    dispatcher.setReaction(QStringLiteral("currentFontSize"), [this, &model](const QVariant&, const QVariant& newValue) {
        const std::optional<Font> font = model.modelDictionary().objectForKey<Font>(QStringLiteral("currentFont"));
        const double size = newValue.toDouble();
        if (font && !font->isNull() && size > 0 && font->pointSize() != size)
            m_document.withoutUndoRegistration([&] { model.setValue(QStringLiteral("currentFont"), QVariant::fromValue(font->withSize(size))); });
        generateGlyphs();
    });

    // The background only shows behind the glyphs, unless the glyph bitmaps are filled with it.
    dispatcher.setReaction(QStringLiteral("textureAtlasBackgroundColor"), [this, &model](const QVariant&, const QVariant&) {
        requestAtlasRedraw();
        requestPreviewRedraw();
        if (model.modelDictionary().boolValueForKey(QStringLiteral("nonTransparentGlyphs")))
            generateGlyphs();
    });
    dispatcher.setReaction(QStringLiteral("nonTransparentGlyphs"), [this](const QVariant&, const QVariant&) {
        requestAtlasRedraw();
        requestPreviewRedraw();
        generateGlyphs();
    });

    dispatcher.setReaction(QStringLiteral("autoSizeTextureAtlas"), [this](const QVariant&, const QVariant& newValue) {
        if (newValue.toBool()) {
            setTextureAtlasSizeToFit();
            m_layoutNeeded = true;
        } else {
            readStoredAtlasSize();
        }
        layoutTextureAtlas();
    });
    dispatcher.setReaction(QStringLiteral("npotTexture"), [this](const QVariant&, const QVariant&) {
        m_layoutNeeded = true;
        layoutTextureAtlas();
    });
    dispatcher.setReaction(QStringLiteral("textureAtlasSpacing"), [this](const QVariant&, const QVariant&) {
        m_layoutNeeded = true;
        layoutTextureAtlas();
        generateGlyphs();
    });
    for (const char* key : {"textureAtlasViewSize_width", "textureAtlasViewSize_height"}) {
        dispatcher.setReaction(QLatin1String(key), [this](const QVariant&, const QVariant&) {
            readStoredAtlasSize();
            layoutTextureAtlas();
            generateGlyphs();
        });
    }

    // Drawing options of the atlas view: nothing to render again.
    for (const char* key : {"showSubstitutedGlyphs", "showAllBounds"})
        dispatcher.setReaction(QLatin1String(key), [this](const QVariant&, const QVariant&) { requestAtlasRedraw(); });
    // Font-wide deltas are applied by the preview and the export, never drawn into the glyphs.
    for (const char* key : {"fontXAdvanceDelta", "fontXOffsetDelta", "fontYOffsetDelta"})
        dispatcher.setReaction(QLatin1String(key), [this](const QVariant&, const QVariant&) { requestPreviewRedraw(); });

    // Which glyphs exist and where they come from: resolved again.
    dispatcher.setReaction(QStringLiteral("substituteGlyphs"), [this](const QVariant&, const QVariant&) {
        setSelectedGlyph(nullptr);
        updateGlyphCache();
    });
    for (const char* key : {"subFontTitle", "includedGlyphs"})
        dispatcher.setReaction(QLatin1String(key), [this](const QVariant&, const QVariant&) { updateGlyphCache(); });

    // A gradient editor's new gradient is drawn from the settings.
    for (const char* keyPath : {"fillGradientEditor.gradient", "outlineGradientEditor.gradient"})
        dispatcher.setReaction(QLatin1String(keyPath), render);
}

} // namespace lk
