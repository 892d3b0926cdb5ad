#include "workspace/SettingsDispatcher.h"

#include "project/Model.h"

#include <QSet>

namespace lk {

const QStringList& SettingsDispatcher::observedSettingsKeys()
{
    static const QStringList keys{
        QStringLiteral("textureAtlasSpacing"), QStringLiteral("glyphPadding"),
        QStringLiteral("textureAtlasBackgroundColor"), QStringLiteral("textureAntiAliasing"),
        QStringLiteral("fill"), QStringLiteral("fillType"), QStringLiteral("fillSmoothness"),
        QStringLiteral("fillColor"), QStringLiteral("outline"), QStringLiteral("outlineWidth"),
        QStringLiteral("outlineFillType"), QStringLiteral("outlineStyle"), QStringLiteral("outlineSmoothness"),
        QStringLiteral("outlineJoinStyle"), QStringLiteral("outlineMitreLimit"), QStringLiteral("outlineColor"),
        QStringLiteral("shadow"), QStringLiteral("shadowOffsetX"), QStringLiteral("shadowOffsetY"),
        QStringLiteral("shadowBlurRadius"), QStringLiteral("shadowColor"), QStringLiteral("innerShadow"),
        QStringLiteral("innerShadowOffsetX"), QStringLiteral("innerShadowOffsetY"),
        QStringLiteral("innerShadowBlurRadius"), QStringLiteral("innerShadowColor"),
        QStringLiteral("includedGlyphs"), QStringLiteral("fillAngle"), QStringLiteral("outlineAngle"),
        QStringLiteral("autoSizeTextureAtlas"), QStringLiteral("currentFontSize"),
        QStringLiteral("outlineAdjustsMetrics"), QStringLiteral("fixedWidthGlyphs"),
        QStringLiteral("glyphFixedWidth"), QStringLiteral("fillImageScale"), QStringLiteral("adjustPaddingMetrics"),
        QStringLiteral("substituteGlyphs"), QStringLiteral("showSubstitutedGlyphs"), QStringLiteral("showAllBounds"),
        QStringLiteral("npotTexture"), QStringLiteral("exportPath"), QStringLiteral("nonTransparentGlyphs"),
        QStringLiteral("textureAtlasViewSize_width"), QStringLiteral("textureAtlasViewSize_height"),
        QStringLiteral("currentFont"), QStringLiteral("fontXAdvanceDelta"), QStringLiteral("fontXOffsetDelta"),
        QStringLiteral("fontYOffsetDelta"), QStringLiteral("subFontTitle"),
    };
    return keys;
}

const QStringList& SettingsDispatcher::observedKeyPaths()
{
    static const QStringList keyPaths{
        QStringLiteral("textureAtlasView.selectedGlyphImageView"),
        QStringLiteral("fillGradientEditor.gradient"),
        QStringLiteral("outlineGradientEditor.gradient"),
        QStringLiteral("scrollView.magnification"),
    };
    return keyPaths;
}

bool SettingsDispatcher::isObserved(const QString& keyPath)
{
    static const QSet<QString> all = [] {
        QSet<QString> set(observedSettingsKeys().begin(), observedSettingsKeys().end());
        for (const QString& keyPath : observedKeyPaths())
            set.insert(keyPath);
        return set;
    }();
    return all.contains(keyPath);
}

SettingsDispatcher::SettingsDispatcher(Model& model, QObject* parent)
    : QObject(parent)
{
    connect(&model, &Model::valueChanged, this, &SettingsDispatcher::observeValue);
}

void SettingsDispatcher::setReaction(const QString& keyPath, Reaction reaction)
{
    Q_ASSERT(isObserved(keyPath));
    m_reactions.insert(keyPath, std::move(reaction));
}

void SettingsDispatcher::keyPathChanged(const QString& keyPath, const QVariant& oldValue, const QVariant& newValue)
{
    Q_ASSERT(observedKeyPaths().contains(keyPath));
    observeValue(keyPath, oldValue, newValue);
}

void SettingsDispatcher::observeValue(const QString& keyPath, const QVariant& oldValue, const QVariant& newValue)
{
    if (!m_observing || !isObserved(keyPath))
        return;
    if (const auto reaction = m_reactions.constFind(keyPath); reaction != m_reactions.constEnd())
        (*reaction)(oldValue, newValue);
    Q_EMIT changeDispatched(keyPath, oldValue, newValue);
}

} // namespace lk
