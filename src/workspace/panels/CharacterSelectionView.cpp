#include "workspace/WorkspacePanels.h"

#include "workspace/PlaceholderPanel.h"

namespace lk {

QWidget* makeCharacterSelectionView(PanelContext&)
{
    return new PlaceholderPanel(QObject::tr("Characters"));
}

} // namespace lk
