#include "workspace/WorkspacePanels.h"

#include "render/widgets/TextureAtlasView.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/MagnifyingScrollView.h"
#include "workspace/MainWindow.h"
#include "workspace/MyDocument.h"

namespace lk {

MagnifyingScrollView* makeAtlasView(PanelContext& context)
{
    auto* view = new TextureAtlasView(context.document);
    auto* scrollView = new MagnifyingScrollView(view);
    view->setScrollView(scrollView);
    // Renders made while the preview is shown are laid out when the atlas comes back.
    DocumentGlyphCache& cache = context.document.glyphCache();
    QObject::connect(&context.window, &MainWindow::centreViewShown, &cache,
                     [&cache](int shown) { cache.setPreviewViewVisible(shown == MainWindow::PreviewView); });
    return scrollView;
}

} // namespace lk
