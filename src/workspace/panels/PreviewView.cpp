/*
 * Makes the preview inside a magnifying scroll view, lets each know the other, and turns refused
 * pictures into window alerts.
 */
#include "workspace/WorkspacePanels.h"

#include "preview/PreviewView.h"
#include "workspace/MagnifyingScrollView.h"
#include "workspace/MainWindow.h"

namespace lk {

MagnifyingScrollView* makePreviewView(PanelContext& context)
{
    auto* view = new PreviewView(context.document);
    auto* scrollView = new MagnifyingScrollView(view);
    view->setScrollView(scrollView);
    // Passes the current index back through the setter, now that the scroll view is known.
    view->setPreviewSizePopupIndex(view->previewSizePopupIndex());
    QObject::connect(view, &PreviewView::pictureRefused, &context.window,
                     [window = &context.window](const QString& reason) {
                         window->showAlert(QObject::tr("Picture Not Used"), reason);
                     });
    return scrollView;
}

} // namespace lk
