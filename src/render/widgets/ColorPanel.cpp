/*
 * Hands each colour picked in one shared dialog to the callback of the control that asked last.
 * showFor stores the target and its callback before showing the colour, and colorPicked calls that
 * callback only while the target still exists. releaseTarget ignores a control that has already
 * been replaced.
 */
#include "render/widgets/ColorPanel.h"

#include "render/widgets/ColorConversion.h"
#include "workspace/MyDocument.h"

#include <QColorDialog>
#include <QSignalBlocker>

namespace lk {

ColorPanel& ColorPanel::forDocument(MyDocument& document)
{
    if (auto* panel = document.findChild<ColorPanel*>(QString(), Qt::FindDirectChildrenOnly))
        return *panel;
    return *new ColorPanel(&document);
}

ColorPanel::~ColorPanel()
{
    delete m_dialog;
}

void ColorPanel::showFor(QWidget* target, const Color& color, std::function<void(const Color&)> apply)
{
    // The dialog is a child of the first requester's window and goes away with it. The QPointer
    // then reads null and the next request builds a new dialog.
    if (!m_dialog) {
        m_dialog = new QColorDialog(target ? target->window() : nullptr);
        m_dialog->setObjectName(QStringLiteral("colorPanel"));
        m_dialog->setWindowTitle(tr("Colors"));
        // Colours apply while they are picked, with their opacity; there is nothing to confirm.
        m_dialog->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
        m_dialog->setModal(false);
        connect(m_dialog, &QColorDialog::currentColorChanged, this, &ColorPanel::colorPicked);
    }
    m_target = target;
    m_apply = std::move(apply);
    showColor(color);
    m_dialog->show();
    m_dialog->raise();
}

void ColorPanel::showColor(const Color& color)
{
    if (!m_dialog)
        return;
    // Without the blocker, showing a control's own colour would come back to it as a pick.
    const QSignalBlocker quiet(m_dialog);
    m_dialog->setCurrentColor(toQColor(color));
}

void ColorPanel::releaseTarget(const QObject* target)
{
    if (m_target == target) {
        m_target = nullptr;
        m_apply = nullptr;
    }
}

void ColorPanel::colorPicked(const QColor& color)
{
    if (m_target && m_apply)
        m_apply(fromQColor(color));
}

} // namespace lk
