/*
 * Builds the three sections once and then steers them from the document's settings: controls write
 * to the model, and its changes come back to show or hide the views for the current kind. The fill
 * picture takes a longer path. The well holds the picture as the user gave it, while the fillImage
 * setting holds a copy scaled by fillImageScale, so a new picture and a new scale each make that
 * copy again. m_storingFillImage keeps such a write from coming back into the well, and
 * m_storedFillImages leads from a stored copy to its original.
 */
#include "render/widgets/StylePanel.h"

#include "generator/SettingLimits.h"
#include "project/SettingCatalogue.h"
#include "render/CheckersImage.h"
#include "render/FillImageScaling.h"
#include "render/widgets/QMImageFillView.h"
#include "render/widgets/QMSolidFillView.h"
#include "render/widgets/FillImageWell.h"
#include "render/widgets/GradientViewController.h"
#include "render/widgets/QMColorWell.h"
#include "render/widgets/QMGradientEditorView.h"
#include "render/widgets/ShadowViewController.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/MyDocument.h"
#include "workspace/controls/PanelHost.h"
#include "workspace/controls/SettingControls.h"
#include "workspace/controls/ToolPanelLayout.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lk {

// A change of kind later only hides or shows parts of what is made here. The document and the host
// are held by reference, so both must outlive the panel.
StylePanel::StylePanel(MyDocument& document, PanelHost& host)
    : m_document(document)
    , m_host(host)
{
    setObjectName(QStringLiteral("stylePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildFillSection());
    layout->addWidget(buildOutlineSection());
    m_shadowSection = buildShadowSection();
    layout->addWidget(m_shadowSection);
    layout->addStretch(1);
}

// Makes the editors for all three kinds of fill, one under the other, and leaves it to
// showFillKind() to pick the one seen. The ToolSection is a local helper; what lives on is the
// widget returned at the end.
QWidget* StylePanel::buildFillSection()
{
    ToolSection section(tr("Fill"), this);
    QWidget* fillSwitch = settingCheckBox(m_document, settingKey::fill, tr("Fill the glyphs"));
    section.addRow(fillSwitch);
    // Glyphs with colours of their own (emoji) keep them unless the project asks for plain shapes;
    // the choice sits under the fill's switch, as it decides what the fill paints.
    section.addRow(settingCheckBox(m_document, settingKey::colorGlyphsAsShapes, tr("Colour glyphs as shapes")));
    // showFillKind() reads this setting as 0 for colour, 1 for gradient and 2 for picture, so the
    // order of the titles must agree with it.
    section.addRow(tr("Kind"), settingComboBox(m_document, settingKey::fillType,
                                               {tr("Colour"), tr("Gradient"), tr("Picture")}));

    // The form is laid out in the view itself, so hiding the view hides the label along with the
    // colour well.
    m_solidFillView = new QMSolidFillView;
    auto* solidLayout = new QFormLayout(m_solidFillView);
    solidLayout->setContentsMargins(0, 0, 0, 0);
    solidLayout->addRow(tr("Colour"), new QMColorWell(m_document, settingKey::fillColor));
    section.addRow(m_solidFillView);

    m_gradientViewController =
        new GradientViewController(m_document, settingKey::fillGradient, QStringLiteral("fillGradientEditor.gradient"),
                                   settingKey::fillAngle);
    section.addRow(m_gradientViewController);

    m_imageFillView = new QMImageFillView;
    auto* imageLayout = new QFormLayout(m_imageFillView);
    imageLayout->setContentsMargins(4, 4, 4, 4);
    m_fillImageView = new FillImageWell;
    imageLayout->addRow(m_fillImageView);
    m_fillImageScaleField = new NumberField(m_document, settingKey::fillImageScale, NumberField::Kind::Decimal, 1000);
    m_fillImageScaleField->setCheck([this](double scale) { return scaleRefusal(scale); });
    imageLayout->addRow(tr("Scale"), m_fillImageScaleField);
    m_fillImageNote = new QLabel;
    m_fillImageNote->setObjectName(QStringLiteral("fillImageNote"));
    m_fillImageNote->setWordWrap(true);
    m_fillImageNote->setStyleSheet(QStringLiteral("color: #b00020;"));
    // A hidden note means no refusal: fillImageRefusal() reads this state and there is no separate
    // flag.
    m_fillImageNote->hide();
    imageLayout->addRow(m_fillImageNote);
    section.addRow(m_imageFillView);

    section.addRow(tr("Smoothness"), new NumberField(m_document, settingKey::fillSmoothness,
                                                     NumberField::Kind::Count, settingLimits::kMaxFlatness));
    // Glyphs with colours of their own (emoji) keep them unless the project asks for plain shapes.

    connect(m_fillImageView, &FillImageWell::pictureChanged, this, &StylePanel::fillImageChanged);
    connect(m_fillImageView, &FillImageWell::pictureRefused, this, [this](const QString& title, const QString& text) { m_host.showAlert(title, text); });
    connect(m_fillImageScaleField, &NumberField::refused, this, [this](const QString& reason) {
        m_fillImageNote->setText(reason);
        m_fillImageNote->show();
    });
    // A new scale comes through here twice: rescaleFillImage() writes fillImage, and that change
    // then arrives under its own key and asks for the glyphs.
    connect(&m_document.model(), &Model::valueChanged, this, [this](const QString& key) {
        if (key == settingKey::fillImageScale)
            rescaleFillImage();
        // The picture is no observed setting: its changes (undo too) ask for new glyphs here.
        else if (key == settingKey::fillImage && m_document.documentLoaded())
            m_document.glyphCache().generateGlyphs();
    });
    followSetting(m_fillImageView, m_document, settingKey::fillImage, [this] { showStoredFillImage(); });
    // Both settings lead to showFillKind(), since the gradient can be edited only when the fill is
    // on and its kind is gradient.
    followSetting(section.widget(), m_document, settingKey::fillType, [this] { showFillKind(); });
    followSetting(section.widget(), m_document, settingKey::fill, [this] { showFillKind(); });
    return section.widget();
}

QWidget* StylePanel::buildOutlineSection()
{
    ToolSection section(tr("Outline"), this);
    section.addRow(settingCheckBox(m_document, settingKey::outline, tr("Draw an outline")));
    section.addRow(tr("Position"), settingComboBox(m_document, settingKey::outlineStyle,
                                                   {tr("Centred on the edge"), tr("Inside"), tr("Outside")}));
    section.addRow(tr("Width"), new NumberField(m_document, settingKey::outlineWidth, NumberField::Kind::Decimal,
                                                settingLimits::kMaxLength));
    section.addRow(tr("Corners"), settingComboBox(m_document, settingKey::outlineJoinStyle,
                                                  {tr("Mitre"), tr("Round"), tr("Bevel")}));
    section.addRow(tr("Mitre limit"), new NumberField(m_document, settingKey::outlineMitreLimit,
                                                      NumberField::Kind::Count, settingLimits::kMaxMitreLimit));
    section.addRow(tr("Smoothness"), new NumberField(m_document, settingKey::outlineSmoothness,
                                                     NumberField::Kind::Count, settingLimits::kMaxFlatness));
    // For showOutlineKind() the value 1 is the gradient, and any other counts as colour.
    section.addRow(tr("Kind"), settingComboBox(m_document, settingKey::outlineFillType,
                                               {tr("Colour"), tr("Gradient")}));
    // Unlike the fill's colour well, this one sits straight in the section's rows, so its label
    // has to be hidden separately.
    m_outlineColorWell = new QMColorWell(m_document, settingKey::outlineColor);
    section.addRow(tr("Colour"), m_outlineColorWell);
    m_outlineGradientController =
        new GradientViewController(m_document, settingKey::outlineGradient,
                                   QStringLiteral("outlineGradientEditor.gradient"), settingKey::outlineAngle);
    section.addRow(m_outlineGradientController);

    followSetting(section.widget(), m_document, settingKey::outlineFillType, [this] { showOutlineKind(); });
    followSetting(section.widget(), m_document, settingKey::outline, [this] { showOutlineKind(); });
    return section.widget();
}

// Builds both shadow groups in one loop, so a control added there appears for the drop shadow and
// the inner shadow alike.
QWidget* StylePanel::buildShadowSection()
{
    auto* shadows = new QWidget(this);
    shadows->setObjectName(QStringLiteral("shadowPanel"));
    auto* layout = new QVBoxLayout(shadows);
    layout->setContentsMargins(0, 0, 0, 0);
    m_shadowView = new ShadowViewController(m_document);
    m_innerShadowView = new InnerShadowViewController(m_document);
    // The prefix is itself the key of the switch, and the other keys are the prefix with OffsetX,
    // OffsetY, BlurRadius or Color added, so both shadows' settings must keep to these endings.
    // The two views have to exist before this table, which copies their pointers.
    const struct {
        QString title;
        QString prefix;
        QString switchTitle;
        ShadowEditorView* view;
    } kinds[] = {
        {tr("Drop Shadow"), settingKey::shadow, tr("Cast a shadow"), m_shadowView},
        {tr("Inner Shadow"), settingKey::innerShadow, tr("Shade the inside"), m_innerShadowView},
    };
    for (const auto& kind : kinds) {
        ToolSection section(kind.title, shadows);
        section.addRow(settingCheckBox(m_document, kind.prefix, kind.switchTitle));
        auto* viewRow = new QHBoxLayout;
        // The stretches on both sides keep the view centred in its row.
        viewRow->addStretch(1);
        viewRow->addWidget(kind.view);
        viewRow->addStretch(1);
        section.addRow(viewRow);
        section.addRow(tr("Offset x"), new NumberField(m_document, kind.prefix + QStringLiteral("OffsetX"),
                                                       NumberField::Kind::SignedCount, settingLimits::kMaxLength));
        section.addRow(tr("Offset y (up)"), new NumberField(m_document, kind.prefix + QStringLiteral("OffsetY"),
                                                            NumberField::Kind::SignedCount, settingLimits::kMaxLength));
        section.addRow(tr("Blur"), new NumberField(m_document, kind.prefix + QStringLiteral("BlurRadius"),
                                                   NumberField::Kind::Count, settingLimits::kMaxBlurRadius));
        section.addRow(tr("Colour"), new QMColorWell(m_document, kind.prefix + QStringLiteral("Color")));
        layout->addWidget(section.widget());
    }
    return shadows;
}

// One view is visible for each of the kinds 0 to 2, and none for any other value.
void StylePanel::showFillKind()
{
    const SettingsDictionary& settings = m_document.model().modelDictionary();
    const qint64 kind = settings.intValueForKey(settingKey::fillType);
    m_solidFillView->setVisible(kind == 0);
    m_gradientViewController->setVisible(kind == 1);
    m_imageFillView->setVisible(kind == 2);
    // With kind 1 and the fill switched off, the gradient stays in sight but cannot be edited.
    m_gradientViewController->setEditingEnabled(kind == 1 && settings.boolValueForKey(settingKey::fill));
}

void StylePanel::showOutlineKind()
{
    const SettingsDictionary& settings = m_document.model().modelDictionary();
    const bool gradient = settings.intValueForKey(settingKey::outlineFillType) == 1;
    m_outlineColorWell->setVisible(!gradient);
    // The label is a widget of its own in the form row and would stay behind when the well is
    // hidden, so it is looked up through the layout around the well.
    if (auto* form = qobject_cast<QFormLayout*>(m_outlineColorWell->parentWidget()->layout())) {
        if (QWidget* label = form->labelForField(m_outlineColorWell))
            label->setVisible(!gradient);
    }
    m_outlineGradientController->setVisible(gradient);
    m_outlineGradientController->setEditingEnabled(settings.boolValueForKey(settingKey::outline));
}

// isVisible() is true only while the ancestors are shown too, so a refusal is reported only while
// the picture view is on screen.
QString StylePanel::fillImageRefusal() const
{
    return m_fillImageNote->isVisible() ? m_fillImageNote->text() : QString();
}

// Makes the same scaledBy() call as storing does and keeps only its refusal. The picture tried is
// the unscaled one in the well, not the stored copy.
QString StylePanel::scaleRefusal(double scale) const
{
    return scaledBy(m_fillImageView->picture(), scale).refusal;
}

// The well already shows the new picture when this runs, so turning it down, in viewing mode or
// for its scaled size, means putting the stored one back.
void StylePanel::fillImageChanged()
{
    if (m_document.isViewingMode()) {
        showStoredFillImage();
        return;
    }
    m_fillImageNote->hide();
    const Image& picture = m_fillImageView->picture();
    // While this is set, showStoredFillImage() returns at once, so the write below cannot change
    // the well halfway through. Each way out must clear it, or the well would no longer follow
    // undo and redo.
    m_storingFillImage = true;
    if (picture.isNull()) {
        // Clearing the well takes the setting away; under a picture fill the checkers take its place.
        m_document.model().removeValueForKey(settingKey::fillImage);
    } else {
        const ScaledFillImage scaled =
            scaledBy(picture, m_document.model().modelDictionary().doubleValueForKey(settingKey::fillImageScale));
        if (!scaled.image) {
            // Cleared before the call, which would otherwise do nothing and leave the refused
            // picture in the well.
            m_storingFillImage = false;
            showStoredFillImage();
            m_host.showAlert(tr("The picture could not be used."), scaled.refusal);
            return;
        }
        // The setting gets the scaled copy while the well keeps the full picture, which later
        // scales start from.
        rememberFillImage(*scaled.image, picture);
        m_document.model().setValue(settingKey::fillImage, QVariant::fromValue(*scaled.image));
    }
    m_storingFillImage = false;
    // A cleared well shows what the glyphs now draw (the checkers under a picture fill).
    if (picture.isNull())
        showStoredFillImage();
}

// Scales the well's original afresh each time, never the stored copy, so going to a small scale
// and back loses no detail.
void StylePanel::rescaleFillImage()
{
    const Image& picture = m_fillImageView->picture();
    // The built-in checkers stand for no picture of the user's: there is nothing to scale.
    if (picture.isNull() || picture == checkersImage())
        return;
    const ScaledFillImage scaled =
        scaledBy(picture, m_document.model().modelDictionary().doubleValueForKey(settingKey::fillImageScale));
    // On a refusal the fillImage setting is left as it was, and the note gives the reason.
    if (!scaled.image) {
        m_fillImageNote->setText(scaled.refusal);
        m_fillImageNote->show();
        return;
    }
    m_fillImageNote->hide();
    // The picture follows its scale: part of the scale's own step, never a step of its own (this
    // also runs while the scale is undone).
    rememberFillImage(*scaled.image, picture);
    m_storingFillImage = true;
    m_document.withoutUndoRegistration(
        [&] { m_document.model().setValue(settingKey::fillImage, QVariant::fromValue(*scaled.image)); });
    m_storingFillImage = false;
}

// Brings the well in line with the setting, preferring the unscaled original when the stored
// picture is one this panel made.
void StylePanel::showStoredFillImage()
{
    if (m_storingFillImage)
        return;
    const Image stored
        = m_document.model().modelDictionary().objectForKey<Image>(settingKey::fillImage).value_or(Image());
    // The cache key is shared by copies of the same pixel data only: an equal picture with data of
    // its own does not match.
    for (const auto& [made, original] : m_storedFillImages) {
        if (!stored.isNull() && made == stored.pixels().cacheKey()) {
            m_fillImageView->showPicture(original);
            return;
        }
    }
    // Reached with no picture stored, or with one that has no remembered original; the latter is
    // shown as it is stored, already scaled.
    m_fillImageView->showPicture(stored);
}

// Pairs a stored copy with its original; both places that write a picture to the setting call this
// first.
void StylePanel::rememberFillImage(const Image& made, const Image& original)
{
    // Known by the identity of its pixels, which the setting shares: the scaled pictures
    // themselves are not kept here.
    constexpr qsizetype kRemembered = 64;
    // Checked before the append, so the list stays at 64 pairs at most: the 65th picture pushes
    // out the oldest pair. Undoing back to that one still restores the setting, but the well then
    // shows the scaled copy.
    if (m_storedFillImages.size() == kRemembered)
        m_storedFillImages.removeFirst();
    m_storedFillImages.append({made.pixels().cacheKey(), original});
}

} // namespace lk
