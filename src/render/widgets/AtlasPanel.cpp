#include "render/widgets/AtlasPanel.h"

#include "generator/SettingLimits.h"
#include "render/widgets/QMColorWell.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/MyDocument.h"
#include "workspace/controls/SettingControls.h"
#include "workspace/controls/ToolPanelLayout.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace lk {

AtlasPanel::AtlasPanel(MyDocument& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_readouts(new QVBoxLayout)
{
    setObjectName(QStringLiteral("atlasPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_readouts);

    ToolSection glyphs(tr("Glyph Images"), this);
    glyphs.addRow(tr("Padding"), new NumberField(document, QStringLiteral("glyphPadding"), NumberField::Kind::Count,
                                                 settingLimits::kMaxLength));
    glyphs.addRow(tr("Spacing"), new NumberField(document, QStringLiteral("textureAtlasSpacing"),
                                                 NumberField::Kind::Count, settingLimits::kMaxAtlasSide));
    glyphs.addRow(tr("Background"), new QMColorWell(document, QStringLiteral("textureAtlasBackgroundColor")));
    glyphs.addRow(settingCheckBox(document, QStringLiteral("textureAntiAliasing"), tr("Anti-aliasing")));
    QCheckBox* opaque = settingCheckBox(document, QStringLiteral("nonTransparentGlyphs"), tr("Opaque glyphs"));
    opaque->setToolTip(tr("Each glyph image starts filled with the background colour instead of transparent."));
    glyphs.addRow(opaque);
    layout->addWidget(glyphs.widget());

    ToolSection size(tr("Atlas Size"), this);
    size.addRow(settingCheckBox(document, QStringLiteral("autoSizeTextureAtlas"), tr("Automatic size")));
    m_growthSwitch = settingCheckBox(document, QStringLiteral("npotTexture"), tr("Grow by doubling"));
    m_growthSwitch->setToolTip(tr("On: each side doubles until every glyph fits (powers of two from a power-of-two "
                                  "start). Off: a side grows by the glyph that did not fit."));
    size.addRow(m_growthSwitch);
    m_sizeFields = new QWidget;
    auto* sizeRows = new QFormLayout(m_sizeFields);
    sizeRows->setContentsMargins(0, 0, 0, 0);
    sizeRows->addRow(tr("Width"), new NumberField(document, QStringLiteral("textureAtlasViewSize_width"),
                                                  NumberField::Kind::Count, settingLimits::kMaxAtlasSide));
    sizeRows->addRow(tr("Height"), new NumberField(document, QStringLiteral("textureAtlasViewSize_height"),
                                                   NumberField::Kind::Count, settingLimits::kMaxAtlasSide));
    size.addRow(m_sizeFields);
    layout->addWidget(size.widget());

    ToolSection metrics(tr("Metrics"), this);
    metrics.addRow(settingCheckBox(document, QStringLiteral("fixedWidthGlyphs"), tr("Fixed width")));
    m_fixedWidthField = new NumberField(document, QStringLiteral("glyphFixedWidth"), NumberField::Kind::Count,
                                        settingLimits::kMaxLength);
    m_fixedWidthField->setToolTip(tr("Added to the widest glyph's width to give the common advance."));
    metrics.addRow(tr("Extra width"), m_fixedWidthField);
    metrics.addRow(settingCheckBox(document, QStringLiteral("adjustPaddingMetrics"), tr("Metrics include padding")));
    metrics.addRow(
        settingCheckBox(document, QStringLiteral("outlineAdjustsMetrics"), tr("Metrics include the outline")));
    QCheckBox* gpos = settingCheckBox(document, QStringLiteral("gposKerning"), tr("Kerning from GPOS"));
    gpos->setToolTip(tr("Also read pair kerning from the font's GPOS table, where many fonts keep it."));
    metrics.addRow(gpos);
    layout->addWidget(metrics.widget());
    layout->addStretch(1);

    // The kerning pairs are read when the cache is filled; the setting is no observed key.
    connect(&document.model(), &Model::valueChanged, this, [this](const QString& key) {
        if (key == QStringLiteral("gposKerning") && m_document.documentLoaded())
            m_document.glyphCache().updateGlyphCache();
    });
    followSetting(this, document, QStringLiteral("autoSizeTextureAtlas"), [this] { showSizing(); });
    followSetting(this, document, QStringLiteral("fixedWidthGlyphs"), [this] { showSizing(); });
}

void AtlasPanel::addReadout(QWidget* readout)
{
    m_readouts->addWidget(readout);
}

void AtlasPanel::showSizing()
{
    const SettingsDictionary& settings = m_document.model().modelDictionary();
    const bool automatic = settings.boolValueForKey(QStringLiteral("autoSizeTextureAtlas"));
    m_sizeFields->setEnabled(!automatic);
    m_growthSwitch->setEnabled(automatic);
    m_fixedWidthField->setEnabled(settings.boolValueForKey(QStringLiteral("fixedWidthGlyphs")));
}

} // namespace lk
