/*
 * Lays out the atlas settings in titled sections below a slot for readouts that are added later.
 * Each control is made with a setting key and shows and stores that setting by itself, so the
 * panel keeps no values of its own. What the panel adds is the enabling: changes of the automatic
 * size and of the fixed width both lead to showSizing(), which reads the model and switches the
 * fields that depend on them.
 */
#include "workspace/toolpanels/AtlasPanel.h"

#include "generator/SettingLimits.h"
#include "render/widgets/QMColorWell.h"
#include "workspace/MyDocument.h"
#include "workspace/toolpanels/SettingControls.h"
#include "workspace/toolpanels/ToolPanelLayout.h"

#include <QHBoxLayout>
#include <QLabel>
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
    // Added first and still empty, so that widgets given to addReadout() later appear above the
    // sections.
    layout->addLayout(m_readouts);

    // The section object is only a local helper; the group box it makes is a child of the panel
    // and outlives it.
    ToolSection glyphs(tr("Glyph Images"), this);
    glyphs.addRow(tr("Padding"), new NumberField(document, QStringLiteral("glyphPadding"), NumberField::Kind::Count,
                                                 settingLimits::kMaxLength));
    glyphs.addRow(tr("Spacing"), new NumberField(document, QStringLiteral("textureAtlasSpacing"),
                                                 NumberField::Kind::Count, settingLimits::kMaxAtlasSide));
    glyphs.addRow(tr("Background"), new QMColorWell(document, QStringLiteral("textureAtlasBackgroundColor")));
    glyphs.addRow(settingCheckBox(document, QStringLiteral("textureAntiAliasing"), tr("Anti-aliasing")));
    glyphs.addRow(settingCheckBox(document, QStringLiteral("nonTransparentGlyphs"),
                                  tr("Glyphs on the background colour")));
    layout->addWidget(glyphs.widget());

    ToolSection size(tr("Atlas Size"), this);
    size.addRow(settingCheckBox(document, QStringLiteral("autoSizeTextureAtlas"), tr("Choose the size automatically")));
    m_growthSwitch = settingCheckBox(document, QStringLiteral("npotTexture"), tr("Double the sides while growing"));
    m_growthSwitch->setToolTip(tr("On: each side doubles until every glyph fits (powers of two from a power-of-two "
                                  "start). Off: a side grows by the glyph that did not fit."));
    size.addRow(m_growthSwitch);
    // Both number fields share one widget, so showSizing() can disable them and the sign between
    // them in one call.
    m_sizeFields = new QWidget;
    auto* sizeRow = new QHBoxLayout(m_sizeFields);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    sizeRow->addWidget(new NumberField(document, QStringLiteral("textureAtlasViewSize_width"), NumberField::Kind::Count,
                                       settingLimits::kMaxAtlasSide),
                       1);
    sizeRow->addWidget(new QLabel(QStringLiteral("\u00d7")));
    sizeRow->addWidget(new NumberField(document, QStringLiteral("textureAtlasViewSize_height"),
                                       NumberField::Kind::Count, settingLimits::kMaxAtlasSide),
                       1);
    size.addRow(tr("Size"), m_sizeFields);
    layout->addWidget(size.widget());

    ToolSection metrics(tr("Metrics"), this);
    metrics.addRow(settingCheckBox(document, QStringLiteral("fixedWidthGlyphs"), tr("One advance for every glyph")));
    m_fixedWidthField = new NumberField(document, QStringLiteral("glyphFixedWidth"), NumberField::Kind::Count,
                                        settingLimits::kMaxLength);
    m_fixedWidthField->setToolTip(tr("Added to the widest glyph's width to give the common advance."));
    metrics.addRow(tr("Extra width"), m_fixedWidthField);
    metrics.addRow(settingCheckBox(document, QStringLiteral("adjustPaddingMetrics"), tr("Padding counts in the metrics")));
    metrics.addRow(
        settingCheckBox(document, QStringLiteral("outlineAdjustsMetrics"), tr("Outline counts in the metrics")));
    layout->addWidget(metrics.widget());
    // The stretch takes up spare height and keeps the sections at the top.
    layout->addStretch(1);

    // These two come last because followSetting() runs its function at once, and showSizing()
    // needs the three member widgets made above.
    followSetting(this, document, QStringLiteral("autoSizeTextureAtlas"), [this] { showSizing(); });
    followSetting(this, document, QStringLiteral("fixedWidthGlyphs"), [this] { showSizing(); });
}

// Readouts stack downwards in the order of the calls.
void AtlasPanel::addReadout(QWidget* readout)
{
    m_readouts->addWidget(readout);
}

// Reads both settings afresh, whichever of them changed. With automatic size on, the growth switch
// can be used and the width and height cannot; with it off, the reverse. The extra width can be
// used only while the glyphs share one advance.
void AtlasPanel::showSizing()
{
    const SettingsDictionary& settings = m_document.model().modelDictionary();
    const bool automatic = settings.boolValueForKey(QStringLiteral("autoSizeTextureAtlas"));
    m_sizeFields->setEnabled(!automatic);
    m_growthSwitch->setEnabled(automatic);
    m_fixedWidthField->setEnabled(settings.boolValueForKey(QStringLiteral("fixedWidthGlyphs")));
}

} // namespace lk
