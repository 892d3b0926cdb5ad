/*
 * Shows the glyph selected in the document's glyph cache and sends the user's changes back to that
 * cache. The cache's signals for a new selection, a changed record or a new layout all lead to
 * updateGlyphInfoDisplay, which rereads the whole record. Edits go the other way: commitField
 * writes a delta under the character remembered in m_fieldsCharacter, and the two reset-all
 * commands ask first and act when the alert finishes. The commits and the reset-all answers check
 * for viewing mode before they change anything.
 */
#include "render/widgets/GlyphInfoPanel.h"
#include "project/SettingCatalogue.h"

#include "render/widgets/TextureAtlasView.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/MyDocument.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace lk {

namespace {

QDoubleSpinBox* makeDeltaField(const QString& name)
{
    auto* field = new QDoubleSpinBox;
    field->setObjectName(name);
    // Deltas may be negative, and the field holds tenths: anything outside the range or finer than
    // 0.1 can't be entered.
    field->setRange(-10000, 10000);
    field->setDecimals(1);
    field->setKeyboardTracking(false);
    return field;
}

QLabel* makeValue(const QString& name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

GlyphInfoPanel::GlyphInfoPanel(MyDocument& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("glyphPanel"));
    auto* layout = new QVBoxLayout(this);
    auto* info = new QFormLayout;
    info->addRow(tr("Character:"), m_infoCharacter = makeValue(QStringLiteral("infoCharacter")));
    info->addRow(tr("Character code:"), m_infoCharID = makeValue(QStringLiteral("infoCharID")));
    info->addRow(tr("Glyph index:"), m_infoGlyphID = makeValue(QStringLiteral("infoGlyphID")));
    info->addRow(tr("Size:"), m_infoGlyphSize = makeValue(QStringLiteral("infoGlyphSize")));
    info->addRow(tr("Origin:"), m_infoGlyphOrigin = makeValue(QStringLiteral("infoGlyphOrigin")));
    info->addRow(tr("Font:"), m_infoGlyphFont = makeValue(QStringLiteral("infoGlyphFont")));
    info->addRow(tr("X advance:"), m_xAdvanceDelta = makeDeltaField(glyphMetricKey::xAdvanceDelta));
    info->addRow(tr("X offset:"), m_xOffsetDelta = makeDeltaField(glyphMetricKey::xOffsetDelta));
    info->addRow(tr("Y offset:"), m_yOffsetDelta = makeDeltaField(glyphMetricKey::yOffsetDelta));
    layout->addLayout(info);

    m_resetGlyphImage = new QPushButton(tr("Reset Glyph Image"));
    m_resetGlyphImage->setObjectName(QStringLiteral("resetGlyphImage"));
    auto* resetMetrics = new QPushButton(tr("Reset All Glyph Metrics..."));
    resetMetrics->setObjectName(QStringLiteral("resetAllGlyphMetrics"));
    auto* resetImages = new QPushButton(tr("Reset All Glyph Images..."));
    resetImages->setObjectName(QStringLiteral("resetAllGlyphImages"));
    layout->addWidget(m_resetGlyphImage);
    layout->addWidget(resetMetrics);
    layout->addWidget(resetImages);

    auto* pointer = new QFormLayout;
    pointer->addRow(tr("Pointer:"), m_pointer = makeValue(QStringLiteral("pointerPosition")));
    layout->addLayout(pointer);
    layout->addStretch(1);

    DocumentGlyphCache& cache = document.glyphCache();
    // The object name of each field and the key it commits under are the same constant, so a field
    // and its metric must stay paired here, in the rows above and in updateGlyphInfoDisplay.
    for (auto [field, key] : {std::pair{m_xAdvanceDelta, glyphMetricKey::xAdvanceDelta},
                              std::pair{m_xOffsetDelta, glyphMetricKey::xOffsetDelta},
                              std::pair{m_yOffsetDelta, glyphMetricKey::yOffsetDelta}}) {
        // The lambda keeps its own copies of the field pointer and the key, since the loop
        // variables are gone by the time editing ends.
        connect(field, &QDoubleSpinBox::editingFinished, this,
                [this, field = field, name = QString::fromLatin1(key)] { commitField(field, name); });
    }
    // The selection is looked up at the click, not when the button is connected, so the command
    // acts on the glyph selected at that moment.
    connect(m_resetGlyphImage, &QPushButton::clicked, this,
            [this, &cache] { cache.resetGlyphImage(cache.selectedGlyph()); });
    connect(resetMetrics, &QPushButton::clicked, this, &GlyphInfoPanel::askResetAllGlyphMetrics);
    connect(resetImages, &QPushButton::clicked, this, &GlyphInfoPanel::askResetAllGlyphImages);
    connect(&cache, &DocumentGlyphCache::selectedGlyphChanged, this, &GlyphInfoPanel::updateGlyphInfoDisplay);
    connect(&cache, &DocumentGlyphCache::glyphRecordChanged, this, &GlyphInfoPanel::updateGlyphInfoDisplay);
    connect(&cache, &DocumentGlyphCache::atlasLaidOut, this, &GlyphInfoPanel::updateGlyphInfoDisplay);
    // No signal has arrived yet, so the first fill is done by hand; it also disables the fields
    // when nothing is selected.
    updateGlyphInfoDisplay();
}

void GlyphInfoPanel::followPointerOf(TextureAtlasView* view)
{
    // The label keeps the last reported position until the view sends another. Each call adds a
    // connection and drops none, so a second view would write to the same label as the first.
    connect(view, &TextureAtlasView::pointerPositionChanged, this,
            [this](int x, int y) { m_pointer->setText(QStringLiteral("%1, %2").arg(x).arg(y)); });
}

// Runs for every cache signal the panel follows and after the metrics alert. It must cope with an
// empty record, which means that no glyph is selected.
void GlyphInfoPanel::updateGlyphInfoDisplay()
{
    DocumentGlyphCache& cache = m_document.glyphCache();
    const DocumentGlyphCache::Record record = cache.selectedGlyph();
    const bool selected = bool(record);
    // Disabling a field that has the focus takes the focus away, which can end an edit.
    // m_fieldsCharacter still names the character shown so far at this point, so keep this loop
    // ahead of the lines that change it.
    for (QDoubleSpinBox* field : {m_xAdvanceDelta, m_xOffsetDelta, m_yOffsetDelta})
        field->setEnabled(selected);
    // The record is read only after the test that there is one. The button needs a manual image to
    // remove, so a glyph drawn from its font leaves it disabled.
    m_resetGlyphImage->setEnabled(selected && record->adjustments.manualImage && !m_document.isViewingMode());
    if (!selected) {
        // With no character remembered, an editingFinished that arrives later is dropped by
        // commitField. The labels are emptied, while the disabled fields keep their last numbers.
        m_fieldsCharacter.clear();
        for (QLabel* label : {m_infoCharacter, m_infoCharID, m_infoGlyphID, m_infoGlyphSize, m_infoGlyphOrigin, m_infoGlyphFont})
            label->clear();
        return;
    }
    m_fieldsCharacter = record->source.character;
    m_infoCharacter->setText(record->source.character);
    m_infoCharID->setText(QString::number(record->source.charID));
    m_infoGlyphID->setText(QString::number(record->source.glyph));
    m_infoGlyphSize->setText(
        QStringLiteral("%1 x %2").arg(record->box.width, 0, 'f', 0).arg(record->box.height, 0, 'f', 0));
    // From the atlas's top-left corner to the glyph's, as image editors count.
    const double fromTop
        = cache.textureAtlasSize().height - record->placement.frame.y() - record->placement.frame.height();
    // The frame's y grows upwards, so both it and the frame's height come off the atlas height. In
    // an atlas 256 high, a frame at y 200 with height 20 gives 256 - 200 - 20 = 36 from the top.
    m_infoGlyphOrigin->setText(
        QStringLiteral("%1, %2").arg(record->placement.frame.x(), 0, 'f', 0).arg(fromTop, 0, 'f', 0));
    m_infoGlyphFont->setText(record->source.currentFont.displayName());
    for (auto [field, value] : {std::pair{m_xAdvanceDelta, record->adjustments.xAdvanceDelta},
                                std::pair{m_xOffsetDelta, record->adjustments.xOffsetDelta},
                                std::pair{m_yOffsetDelta, record->adjustments.yOffsetDelta}}) {
        // Filling a field from the record is no user edit, so its valueChanged stays quiet.
        const QSignalBlocker quiet(field);
        field->setValue(value);
    }
}

void GlyphInfoPanel::commitField(QDoubleSpinBox* field, const QString& key)
{
    // editingFinished also comes when a field merely loses the focus, so this can run with nothing
    // selected or nothing edited.
    if (m_fieldsCharacter.isEmpty() || m_document.isViewingMode())
        return;
    m_document.glyphCache().setGlyphMetric(m_fieldsCharacter, key, field->value());
}

void GlyphInfoPanel::askResetAllGlyphMetrics()
{
    // The alert starts without standard buttons because the code adds its own two and later
    // compares the clicked one with Yes.
    auto* alert = new QMessageBox(QMessageBox::Question, QString(), tr("Reset All Glyph Metrics?"),
                                  QMessageBox::NoButton, window());
    alert->setInformativeText(tr("This will reset ALL glyph metrics to zero"));
    alert->setObjectName(QStringLiteral("resetAllGlyphMetricsAlert"));
    QPushButton* no = alert->addButton(tr("No"), QMessageBox::RejectRole);
    QPushButton* yes = alert->addButton(tr("Yes"), QMessageBox::AcceptRole);
    // Return gives the answer that loses nothing.
    alert->setDefaultButton(no);
    alert->setEscapeButton(no);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Only a click on Yes counts as consent; Escape gives No. Deletion on close is deferred by Qt,
    // so the alert and its buttons can still be asked here.
    connect(alert, &QMessageBox::finished, this, [this, alert, yes] { resetAllGlyphMetricsAnswered(alert->clickedButton() == yes); });
    alert->open();
}

void GlyphInfoPanel::askResetAllGlyphImages()
{
    auto* alert = new QMessageBox(QMessageBox::Question, QString(), tr("Reset All Glyph Images?"),
                                  QMessageBox::NoButton, window());
    alert->setInformativeText(tr("This will remove all the custom images applied to any glyphs and replace it "
                                 "with the selected fonts glyph image"));
    alert->setObjectName(QStringLiteral("resetAllGlyphImagesAlert"));
    QPushButton* no = alert->addButton(tr("No"), QMessageBox::RejectRole);
    QPushButton* yes = alert->addButton(tr("Yes"), QMessageBox::AcceptRole);
    // Return gives the answer that loses nothing.
    alert->setDefaultButton(no);
    alert->setEscapeButton(no);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // The panel is the connection's context, so the answer is dropped if the panel is destroyed
    // while the alert is open.
    connect(alert, &QMessageBox::finished, this, [this, alert, yes] { resetAllGlyphImagesAnswered(alert->clickedButton() == yes); });
    alert->open();
}

void GlyphInfoPanel::resetAllGlyphMetricsAnswered(bool yes)
{
    // open() doesn't wait for the answer, so the viewing mode is tested when the answer comes and
    // not when the question is put.
    if (yes && !m_document.isViewingMode())
        m_document.glyphCache().resetAllGlyphMetrics();
    updateGlyphInfoDisplay();
}

void GlyphInfoPanel::resetAllGlyphImagesAnswered(bool yes)
{
    // The display isn't refreshed from here; it follows when the cache sends one of the signals
    // connected in the constructor.
    if (yes && !m_document.isViewingMode())
        m_document.glyphCache().resetAllGlyphImages();
}

} // namespace lk
