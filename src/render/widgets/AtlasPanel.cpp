/*
 * Builds a column of titled sections whose controls are each made for one setting key of the
 * document, with room above them for readouts added later. Controls that matter only under another
 * setting are kept as members, and three show methods enable or disable them from the values in
 * the settings model, not from the state of other widgets. The end of the constructor ties those
 * methods to the keys they depend on, and has the glyph cache updated when one of two further keys
 * changes.
 */
#include "render/widgets/AtlasPanel.h"

#include "generator/SettingLimits.h"
#include "platform/FontService.h"
#include "project/SettingCatalogue.h"
#include "render/widgets/QMColorWell.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/MyDocument.h"
#include "workspace/controls/SettingControls.h"
#include "workspace/controls/ToolPanelLayout.h"

#include <QCheckBox>
#include <QComboBox>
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
    // The readouts' layout goes in first and still empty, so whatever addReadout puts there later
    // stands above all the sections. It was created without a parent; adding it here gives it its
    // owner.
    layout->addLayout(m_readouts);

    ToolSection glyphs(tr("Glyph Images"), this);
    glyphs.addRow(tr("Padding"), new NumberField(document, settingKey::glyphPadding, NumberField::Kind::Count,
                                                 settingLimits::kMaxLength));
    glyphs.addRow(tr("Spacing"), new NumberField(document, settingKey::textureAtlasSpacing,
                                                 NumberField::Kind::Count, settingLimits::kMaxAtlasSide));
    glyphs.addRow(tr("Background"), new QMColorWell(document, settingKey::textureAtlasBackgroundColor));
    glyphs.addRow(settingCheckBox(document, settingKey::textureAntiAliasing, tr("Anti-aliasing")));
    QCheckBox* opaque = settingCheckBox(document, settingKey::nonTransparentGlyphs, tr("Opaque glyphs"));
    opaque->setToolTip(tr("Each glyph image starts filled with the background colour instead of transparent."));
    glyphs.addRow(opaque);
    layout->addWidget(glyphs.widget());

    ToolSection field(tr("Distance Field"), this);
    // The second string of each pair is the untranslated value of the setting. "none" must stay
    // the same word that showDistanceField tests for, or the range would be open to editing for
    // plain glyphs.
    QComboBox* fieldKind = settingChoiceMenu(document, settingKey::distanceFieldType,
                                             {{tr("Plain glyphs"), QStringLiteral("none")},
                                              {tr("SDF"), QStringLiteral("sdf")},
                                              {tr("PSDF"), QStringLiteral("psdf")},
                                              {tr("MSDF"), QStringLiteral("msdf")},
                                              {tr("MTSDF"), QStringLiteral("mtsdf")}});
    fieldKind->setToolTip(tr("Store each glyph as the distance to its edge, which a shader draws sharp at any "
                             "scale, instead of the styled glyph."));
    field.addRow(tr("Kind"), fieldKind);
    auto* range = new NumberField(document, settingKey::distanceFieldRange, NumberField::Kind::Count,
                                  settingLimits::kMaxDistanceFieldRange);
    // A range of zero would leave the field no distances to hold, so the entry starts at 1. By the
    // rule in the tooltip, an outline 4 pixels wide needs a range of at least 8.
    range->setMinimum(1);
    range->setValueWhenAbsent(settingLimits::kDefaultDistanceFieldRange);
    range->setToolTip(tr("The distances the field holds, in pixels across the edge: an outline or glow a "
                         "shader draws needs a range of at least twice its width."));
    // Kept for showDistanceField, which closes this entry while no distance field is chosen.
    m_fieldRange = range;
    field.addRow(tr("Range"), range);
    layout->addWidget(field.widget());

    ToolSection size(tr("Atlas Size"), this);
    size.addRow(settingCheckBox(document, settingKey::autoSizeTextureAtlas, tr("Automatic size")));
    // Has a meaning only while the size is automatic, so showSizing enables it exactly when the
    // width and height below are disabled.
    m_growthSwitch = settingCheckBox(document, settingKey::npotTexture, tr("Grow by doubling"));
    m_growthSwitch->setToolTip(tr("On: each side doubles until every glyph fits (powers of two from a power-of-two "
                                  "start). Off: a side grows by the glyph that did not fit."));
    size.addRow(m_growthSwitch);
    // Width and height share one parent widget, so that showSizing can disable both entries
    // together with their row labels in a single call.
    m_sizeFields = new QWidget;
    auto* sizeRows = new QFormLayout(m_sizeFields);
    sizeRows->setContentsMargins(0, 0, 0, 0);
    sizeRows->addRow(tr("Width"), new NumberField(document, settingKey::textureAtlasViewSize_width,
                                                  NumberField::Kind::Count, settingLimits::kMaxAtlasSide));
    sizeRows->addRow(tr("Height"), new NumberField(document, settingKey::textureAtlasViewSize_height,
                                                   NumberField::Kind::Count, settingLimits::kMaxAtlasSide));
    size.addRow(m_sizeFields);
    layout->addWidget(size.widget());

    ToolSection metrics(tr("Metrics"), this);
    metrics.addRow(settingCheckBox(document, settingKey::fixedWidthGlyphs, tr("Fixed width")));
    // The entry is an addition, not the advance itself: with a widest glyph of 30 and an extra
    // width of 2, the common advance is 32.
    m_fixedWidthField = new NumberField(document, settingKey::glyphFixedWidth, NumberField::Kind::Count,
                                        settingLimits::kMaxLength);
    m_fixedWidthField->setToolTip(tr("Added to the widest glyph's width to give the common advance."));
    metrics.addRow(tr("Extra width"), m_fixedWidthField);
    metrics.addRow(settingCheckBox(document, settingKey::adjustPaddingMetrics, tr("Metrics include padding")));
    metrics.addRow(
        settingCheckBox(document, settingKey::outlineAdjustsMetrics, tr("Metrics include the outline")));
    QCheckBox* gpos = settingCheckBox(document, settingKey::gposKerning, tr("Kerning from GPOS"));
    gpos->setToolTip(tr("Also read pair kerning from the font's GPOS table, where many fonts keep it."));
    metrics.addRow(gpos);
    // Added to every glyph's numbers on export and in the preview; the glyph images stay.
    metrics.addRow(tr("Advance, all glyphs"), new NumberField(document, settingKey::fontXAdvanceDelta,
                                                             NumberField::Kind::SignedCount, settingLimits::kMaxLength));
    // An offset may go either way, hence the signed kind of field here and in the rows beside it,
    // where padding and spacing use the plain count.
    metrics.addRow(tr("X offset, all glyphs"), new NumberField(document, settingKey::fontXOffsetDelta,
                                                              NumberField::Kind::SignedCount, settingLimits::kMaxLength));
    metrics.addRow(tr("Y offset, all glyphs"), new NumberField(document, settingKey::fontYOffsetDelta,
                                                              NumberField::Kind::SignedCount, settingLimits::kMaxLength));
    layout->addWidget(metrics.widget());

    ToolSection missing(tr("Missing Glyphs"), this);
    QCheckBox* substitute = settingCheckBox(document, settingKey::substituteGlyphs, tr("Substitute missing glyphs"));
    substitute->setToolTip(tr("A character the font lacks is drawn from another font that has it."));
    missing.addRow(substitute);
    // Kept with the font menu below it, because both depend on the substitution switch and
    // showSubstitution sets them together.
    m_manualSubstitution =
        settingCheckBox(document, settingKey::manualFontSubstitution, tr("Always from one font:"));
    missing.addRow(m_manualSubstitution);
    // The families are listed as they stand when the panel is built; this class does not fill the
    // menu again.
    m_substitutionFont = settingTextMenu(document, settingKey::subFontTitle, FontService::availableFontFamilies());
    missing.addRow(tr("Font"), m_substitutionFont);
    layout->addWidget(missing.widget());

    ToolSection view(tr("Atlas View"), this);
    view.addRow(settingCheckBox(document, settingKey::showAllBounds, tr("Show every glyph's bounds")));
    view.addRow(settingCheckBox(document, settingKey::showSubstitutedGlyphs, tr("Mark substituted glyphs")));
    layout->addWidget(view.widget());
    // The stretch takes up the spare height, so that the sections stay together at the top of a
    // tall panel instead of spreading out.
    layout->addStretch(1);

    // Keys no reaction observes: the kerning pairs are read when the cache is filled, and the
    // substitution font is chosen there.
    connect(&document.model(), &Model::valueChanged, this, [this](const QString& key) {
        // Until the document is loaded, a change of these keys leaves the cache alone. The manual
        // substitution key is also followed below, for a different purpose: here it updates the
        // glyphs, there it enables the font menu.
        if ((key == settingKey::gposKerning || key == settingKey::manualFontSubstitution) && m_document.documentLoaded())
            m_document.glyphCache().updateGlyphCache();
    });
    // These connections come after all the sections because the show methods use the member
    // controls without checking them. showSizing is tied to two keys, as it sets both the atlas
    // size controls and the extra width.
    followSetting(this, document, settingKey::autoSizeTextureAtlas, [this] { showSizing(); });
    followSetting(this, document, settingKey::fixedWidthGlyphs, [this] { showSizing(); });
    // The font menu depends on both substitution switches, so a change of either one has to run
    // the same method.
    followSetting(this, document, settingKey::substituteGlyphs, [this] { showSubstitution(); });
    followSetting(this, document, settingKey::manualFontSubstitution, [this] { showSubstitution(); });
    followSetting(this, document, settingKey::distanceFieldType, [this] { showDistanceField(); });
}

// Readouts stand in the order they were added. The layout makes the widget a child of the panel,
// so the panel destroys it and the caller must not.
void AtlasPanel::addReadout(QWidget* readout)
{
    m_readouts->addWidget(readout);
}

// The font menu needs both switches on, the manual switch only the first. With substitution off
// and the manual choice on, both controls are disabled, but the stored choice is not touched and
// takes effect again once substitution is turned back on.
void AtlasPanel::showSubstitution()
{
    const SettingsDictionary& settings = m_document.model().modelDictionary();
    const bool substituting = settings.boolValueForKey(settingKey::substituteGlyphs);
    m_manualSubstitution->setEnabled(substituting);
    m_substitutionFont->setEnabled(substituting && settings.boolValueForKey(settingKey::manualFontSubstitution));
}

// An empty kind counts as plain glyphs just as "none" does, so the range can be edited only once a
// field kind such as "sdf" is set. Disabling the entry does not change the stored range.
void AtlasPanel::showDistanceField()
{
    const SettingsDictionary& settings = m_document.model().modelDictionary();
    const QString kind = settings.stringForKey(settingKey::distanceFieldType);
    m_fieldRange->setEnabled(!kind.isEmpty() && kind != QLatin1String("none"));
}

// The size fields and the growth switch are opposites: with automatic sizing on, the width and
// height are closed and the growth switch open, and the reverse with it off. The extra width
// depends on the fixed width setting alone; it is set here too, so a change of either key
// refreshes all three.
void AtlasPanel::showSizing()
{
    const SettingsDictionary& settings = m_document.model().modelDictionary();
    const bool automatic = settings.boolValueForKey(settingKey::autoSizeTextureAtlas);
    m_sizeFields->setEnabled(!automatic);
    m_growthSwitch->setEnabled(automatic);
    m_fixedWidthField->setEnabled(settings.boolValueForKey(settingKey::fixedWidthGlyphs));
}

} // namespace lk
