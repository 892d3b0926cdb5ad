#include "workspace/WorkspacePanels.h"

#include "workspace/toolpanels/AtlasPanel.h"

namespace lk {

QWidget* makeAtlasPanel(PanelContext& context)
{
    return new AtlasPanel(context.document);
}

} // namespace lk
