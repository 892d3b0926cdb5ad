#include "workspace/WorkspacePanels.h"

#include "workspace/PlaceholderPanel.h"

namespace lk {

QWidget* makeFontListPanel(PanelContext&)
{
    return new PlaceholderPanel(QObject::tr("Fonts"));
}

} // namespace lk
