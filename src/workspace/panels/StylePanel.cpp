#include "workspace/WorkspacePanels.h"

#include "workspace/PlaceholderPanel.h"

namespace lk {

QWidget* makeStylePanel(PanelContext&)
{
    return new PlaceholderPanel(QObject::tr("Style"));
}

} // namespace lk
