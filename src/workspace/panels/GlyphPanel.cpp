#include "workspace/WorkspacePanels.h"

#include "workspace/PlaceholderPanel.h"

namespace lk {

QWidget* makeGlyphPanel(PanelContext&)
{
    return new PlaceholderPanel(QObject::tr("Glyph"));
}

} // namespace lk
