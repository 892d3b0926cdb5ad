#include "workspace/WorkspacePanels.h"

#include "workspace/PlaceholderPanel.h"

namespace lk {

QWidget* makeAtlasPanel(PanelContext&)
{
    return new PlaceholderPanel(QObject::tr("Atlas"));
}

} // namespace lk
