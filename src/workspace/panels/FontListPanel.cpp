/*
 * Makes the font list panel from the context's document and window.
 */
#include "workspace/WorkspacePanels.h"

#include "fonts/FontListPanel.h"

namespace lk {

QWidget* makeFontListPanel(PanelContext& context)
{
    return new FontListPanel(context.document, context.window);
}

} // namespace lk
