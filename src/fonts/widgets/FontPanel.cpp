#include "fonts/widgets/FontPanel.h"

#include "fonts/DocumentFonts.h"
#include "platform/FontService.h"
#include "project/SettingCatalogue.h"
#include "workspace/MyDocument.h"

#include <QFontDialog>
#include <QLineEdit>
#include <QSignalBlocker>

namespace lk {

namespace {


// Qt lists a family installed from two foundries as "Family [Foundry]"; the face is the family's.
QString familyOf(const QFont& font)
{
    const QString family = font.family();
    const qsizetype foundry = family.lastIndexOf(QStringLiteral(" ["));
    return foundry > 0 && family.endsWith(QLatin1Char(']')) ? family.left(foundry) : family;
}

// The font as the dialog names it: the family, and the style name fontconfig gives the face
// (the name the dialog lists), which can differ from the one the font file carries.
QFont dialogFontOf(const Font& font)
{
    QFont shown(font.familyName());
    QString style = font.styleName();
    for (const FontMember& member : FontService::availableMembersOfFontFamily(font.familyName())) {
        if (member.postScriptName == font.postScriptName()) {
            style = member.styleName;
            break;
        }
    }
    shown.setStyleName(style);
    shown.setPointSizeF(font.pointSize());
    return shown;
}

} // namespace

FontPanel& FontPanel::forDocument(MyDocument& document)
{
    if (auto* panel = document.findChild<FontPanel*>(QString(), Qt::FindDirectChildrenOnly))
        return *panel;
    return *new FontPanel(document);
}

FontPanel::FontPanel(MyDocument& document)
    : QObject(&document)
    , m_document(document)
{
    connect(&document.model(), &Model::valueChanged, this, [this](const QString& key) {
        if (key == settingKey::currentFont)
            showProjectFont();
    });
    connect(&document, &MyDocument::settingsTakenIntoUse, this, &FontPanel::showProjectFont);
}

FontPanel::~FontPanel()
{
    delete m_dialog;
}

void FontPanel::show(QWidget* window)
{
    if (!m_dialog) {
        m_dialog = new QFontDialog(window);
        m_dialog->setObjectName(QStringLiteral("fontPanel"));
        m_dialog->setWindowTitle(tr("Fonts"));
        // Picks apply as they are made; there is nothing to confirm.
        m_dialog->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        m_dialog->setModal(false);
        connect(m_dialog, &QFontDialog::currentFontChanged, this, &FontPanel::fontPicked);
    }
    showProjectFont();
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void FontPanel::showProjectFont()
{
    // A pick being applied is what the dialog already shows.
    if (!m_dialog || m_applying)
        return;
    const Font font = m_document.model().valueForKey(settingKey::currentFont).value<Font>();
    if (font.isNull())
        return;
    const QSignalBlocker quiet(m_dialog);
    m_dialog->setCurrentFont(dialogFontOf(font));
    m_shown = m_dialog->currentFont();
}

void FontPanel::fontPicked(const QFont& picked)
{
    const QFont before = std::exchange(m_shown, picked);
    // Typing a size announces each keystroke ("4", then "48"): the picks of one typing are one step.
    const auto* field = qobject_cast<const QLineEdit*>(m_dialog->focusWidget());
    const bool typing = field && !field->isReadOnly();
    if (!typing || !m_typing)
        m_session = Model::newContinuousSession();
    m_typing = typing;

    const Font current = m_document.model().valueForKey(settingKey::currentFont).value<Font>();
    const bool newFace = familyOf(picked) != familyOf(before) || picked.styleName() != before.styleName();
    // An empty size field gives Qt's default size, not one the user chose.
    const bool newSize = (picked.resolveMask() & QFont::SizeResolved) && picked.pointSize() != before.pointSize();
    if (!newFace && (!newSize || current.isNull()))
        return;
    // The dialog knows whole sizes only: the project's own size stays unless the pick changed it.
    const double size
        = newSize ? picked.pointSizeF() : m_document.model().valueForKey(settingKey::currentFontSize).toDouble();
    const Font font = newFace ? FontService::fontWithFamilyAndStyle(familyOf(picked), picked.styleName(), size)
                              : current.withSize(size);
    DocumentFonts& fonts = DocumentFonts::of(m_document);
    if (font.isNull()) {
        Q_EMIT fonts.alertRequested(tr("Font"), tr("The face \"%1 %2\" cannot be opened; the project keeps its font.")
                                                    .arg(familyOf(picked), picked.styleName()));
        // Back to the project font, once the dialog has finished announcing the pick.
        QMetaObject::invokeMethod(this, &FontPanel::showProjectFont, Qt::QueuedConnection);
        return;
    }
    m_applying = true;
    fonts.setFont(font, m_session);
    m_applying = false;
}

} // namespace lk
