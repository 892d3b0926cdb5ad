/*
 * Builds the controls of a preview and keeps them in step with the view and the project's
 * settings. What the user changes goes either to the Model, as rotation, kerning and the finished
 * text do, or straight to the view and the glyph cache as display state. Settings come back
 * through showSettings, which blocks the controls' signals so that showing a value does not store
 * it again. Typed text reaches the view at each change, but the Model only through commitText.
 */
#include "preview/widgets/PreviewControlBar.h"

#include "preview/widgets/PreviewView.h"
#include "project/Model.h"
#include "project/SettingCatalogue.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/MyDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace lk {

PreviewControlBar::PreviewControlBar(MyDocument& document, PreviewView& view, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_view(view)
{
    // The sample text above two rows of controls, so that the bar fits beside both side panels.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    auto* sizeRow = new QHBoxLayout;
    auto* optionRow = new QHBoxLayout;

    m_textField = new QPlainTextEdit;
    m_textField->setObjectName(QStringLiteral("previewTextField"));
    // The Tab key moves on to the next control; line feeds start new lines of the sample.
    m_textField->setTabChangesFocus(true);
    m_textField->setFixedHeight(QFontMetrics(m_textField->font()).lineSpacing() * 3);
    m_textField->installEventFilter(this);
    layout->addWidget(m_textField);
    layout->addLayout(sizeRow);
    layout->addLayout(optionRow);

    m_sizeMenu = new QComboBox;
    m_sizeMenu->setObjectName(QStringLiteral("previewSizePopup"));
    // Entries go in by index, so a row of the menu is the index the view understands. A null
    // picture is enough here, as these fixed sizes do not look at it; the background's entry comes
    // last.
    for (int index = 0; index < PreviewView::kBackgroundSizeIndex; ++index) {
        const QSize size = PreviewView::sizeForIndex(index, Image());
        m_sizeMenu->addItem(QStringLiteral("%1 \u00d7 %2").arg(size.width()).arg(size.height()));
    }
    m_sizeMenu->addItem(tr("Background Picture"));
    sizeRow->addWidget(m_sizeMenu);

    sizeRow->addWidget(new QLabel(tr("Rotation")));
    m_rotation = new QDoubleSpinBox;
    m_rotation->setObjectName(QStringLiteral("textRotationField"));
    m_rotation->setRange(-360, 720);
    m_rotation->setDecimals(1);
    // A typed angle is reported once, when it is complete: typing 45 does not first store 4 as an
    // edit of its own.
    m_rotation->setKeyboardTracking(false);
    sizeRow->addWidget(m_rotation);

    m_kerning = new QCheckBox(tr("Kerning"));
    m_guides = new QCheckBox(tr("Guides"));
    m_guides->setObjectName(QStringLiteral("showGuidesCheckBox"));
    m_defaultLineHeight = new QCheckBox(tr("Default Line Height"));
    m_centre = new QPushButton(tr("Centre Text"));
    m_clearImage = new QPushButton(tr("Clear Background"));
    m_clearImage->setObjectName(QStringLiteral("clearImageButton"));
    m_clearImage->setEnabled(false);
    sizeRow->addWidget(m_centre);
    sizeRow->addWidget(m_clearImage);
    sizeRow->addStretch(1);
    optionRow->addWidget(m_kerning);
    optionRow->addWidget(m_guides);
    optionRow->addWidget(m_defaultLineHeight);
    optionRow->addStretch(1);

    Model& model = document.model();
    connect(m_textField, &QPlainTextEdit::textChanged, this, [this] { m_view.setPreviewText(m_textField->toPlainText()); });
    // activated fires only for the user's choice, so the index the view reports back below is
    // shown without being sent to it again.
    connect(m_sizeMenu, &QComboBox::activated, &view, &PreviewView::setPreviewSizePopupIndex);
    connect(&view, &PreviewView::previewSizeIndexChanged, this, [this](int index) {
        const QSignalBlocker blocker(m_sizeMenu);
        m_sizeMenu->setCurrentIndex(index);
    });
    connect(m_rotation, &QDoubleSpinBox::valueChanged, this, [&model](double degrees) {
        // The angle is narrowed to float for the comparison, since a double 0.1 and a float 0.1
        // differ; an angle already stored makes no further edit.
        if (float(degrees) != model.modelDictionary().floatValueForKey(settingKey::textRotation))
            model.setValue(settingKey::textRotation, degrees);
    });
    // clicked, unlike toggled, stays silent when code sets the check mark.
    connect(m_kerning, &QCheckBox::clicked, this,
            [&model](bool on) { model.setValue(settingKey::useKerningState, on); });
    connect(m_guides, &QCheckBox::toggled, &view, &PreviewView::setShowGuides);
    connect(m_defaultLineHeight, &QCheckBox::toggled, this, [this](bool on) {
        m_document.glyphCache().setDefaultLineHeight(on);
        m_view.update();
    });
    connect(m_centre, &QPushButton::clicked, &view, &PreviewView::centerText);
    connect(m_clearImage, &QPushButton::clicked, &view, &PreviewView::clearImage);
    connect(&view, &PreviewView::backgroundChanged, m_clearImage, &QPushButton::setEnabled);
    connect(&model, &Model::valueChanged, this, [this](const QString& key) {
        if (key == settingKey::textRotation || key == settingKey::useKerningState ||
            key == settingKey::previewText)
            showSettings();
    });
    connect(&document, &MyDocument::settingsTakenIntoUse, this, &PreviewControlBar::showSettings);
    // The text being typed is stored before the project is written.
    connect(&document, &MyDocument::refreshBeforeSave, this, &PreviewControlBar::commitText);
    showSettings();
}

void PreviewControlBar::showSettings()
{
    const SettingsDictionary& settings = m_document.model().modelDictionary();
    {
        const QSignalBlocker blocker(m_rotation);
        m_rotation->setValue(settings.floatValueForKey(settingKey::textRotation));
    }
    {
        const QSignalBlocker blocker(m_kerning);
        m_kerning->setChecked(settings.boolValueForKey(settingKey::useKerningState));
    }
    const QString text = settings.stringForKey(settingKey::previewText);
    // Setting the same text again would throw away the cursor position and the field's own undo
    // history, so only a different text is put in. With the field's signals blocked its
    // textChanged handler does not run, and the view is told directly.
    if (text != m_textField->toPlainText()) {
        const QSignalBlocker blocker(m_textField);
        m_textField->setPlainText(text);
        m_view.setPreviewText(text);
    }
}

// Stores the field's text if it differs from the stored one, so leaving the field or saving
// without a change adds no edit. When the Model reports the change, showSettings finds the two
// texts equal and leaves the field alone.
void PreviewControlBar::commitText()
{
    const QString text = m_textField->toPlainText();
    if (text != m_document.model().modelDictionary().stringForKey(settingKey::previewText))
        m_document.model().setValue(settingKey::previewText, text);
}

bool PreviewControlBar::eventFilter(QObject* watched, QEvent* event)
{
    // Typing is one edit: it is stored when the field is left.
    if (watched == m_textField && event->type() == QEvent::FocusOut)
        commitText();
    // The event goes on to the field, which still has to handle losing the focus itself.
    return QWidget::eventFilter(watched, event);
}

} // namespace lk
