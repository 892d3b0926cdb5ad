#include "workspace/WorkspacePanels.h"

#include "workspace/PlaceholderPanel.h"

namespace lk {

QWidget* makePreviewControlBar(PanelContext&)
{
    return new PlaceholderPanel(QObject::tr("Preview controls"));
}

} // namespace lk
