/*
 * Makes the preview's control bar around the view already held by the window's preview scroll
 * view, so that view must exist before this call.
 */
#include "workspace/WorkspacePanels.h"

#include "preview/PreviewControlBar.h"
#include "preview/PreviewView.h"
#include "workspace/MagnifyingScrollView.h"
#include "workspace/MainWindow.h"

namespace lk {

QWidget* makePreviewControlBar(PanelContext& context)
{
    // The window makes the preview first.
    auto* view = qobject_cast<PreviewView*>(context.window.previewScrollView()->content());
    return new PreviewControlBar(context.document, *view);
}

} // namespace lk
