#include "workspace/WorkspacePanels.h"

#include "workspace/MagnifyingScrollView.h"
#include "workspace/PlaceholderPanel.h"

namespace lk {

MagnifyingScrollView* makePreviewView(PanelContext&)
{
    return new MagnifyingScrollView(new PlaceholderPanel(QObject::tr("Preview")));
}

} // namespace lk
