#include "workspace/WorkspacePanels.h"

#include "workspace/MagnifyingScrollView.h"
#include "workspace/PlaceholderPanel.h"

namespace lk {

MagnifyingScrollView* makeAtlasView(PanelContext&)
{
    return new MagnifyingScrollView(new PlaceholderPanel(QObject::tr("Texture atlas")));
}

} // namespace lk
