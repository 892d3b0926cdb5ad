/*
 * Builds the atlas settings panel and places a layout readout above its setting sections.
 */
#include "workspace/WorkspacePanels.h"

#include "render/widgets/AtlasLayoutReadout.h"

#include "workspace/toolpanels/AtlasPanel.h"

namespace lk {

QWidget* makeAtlasPanel(PanelContext& context)
{
    auto* panel = new AtlasPanel(context.document);
    panel->addReadout(new AtlasLayoutReadout(context.document));
    return panel;
}

} // namespace lk
