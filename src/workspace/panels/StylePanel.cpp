/*
 * Makes the style panel from the context's document and window.
 */
#include "workspace/WorkspacePanels.h"

#include "workspace/toolpanels/StylePanel.h"

namespace lk {

QWidget* makeStylePanel(PanelContext& context)
{
    return new StylePanel(context.document, context.window);
}

} // namespace lk
