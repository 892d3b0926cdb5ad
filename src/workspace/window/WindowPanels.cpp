/*
 * Builds the widgets of a project window over one shared document and wires them to each other as
 * it goes. The order follows the wiring: a view exists before its scroll view, and the atlas and
 * preview views exist before the panels that are given them. The caller gets plain pointers in a
 * struct.
 */
#include "workspace/window/WindowPanels.h"

#include "fonts/widgets/CharacterSelectionView.h"
#include "fonts/widgets/FontListPanel.h"
#include "preview/widgets/PreviewControlBar.h"
#include "preview/widgets/PreviewView.h"
#include "render/widgets/AtlasLayoutReadout.h"
#include "render/widgets/AtlasPanel.h"
#include "render/widgets/GlyphInfoPanel.h"
#include "render/widgets/StylePanel.h"
#include "render/widgets/TextureAtlasView.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/MyDocument.h"
#include "workspace/controls/MagnifyingScrollView.h"
#include "workspace/window/MainWindow.h"

namespace lk {

WindowPanels WindowPanels::make(MyDocument& document, MainWindow& window)
{
    WindowPanels panels;
    panels.fontList = new FontListPanel(document, window);

    // Kept under its concrete type because the struct holds only the scroll view around it, while
    // the glyph panel further down needs the view itself.
    auto* atlas = new TextureAtlasView(document);
    panels.atlasView = new MagnifyingScrollView(atlas);
    atlas->setScrollView(panels.atlasView);
    // Renders made while the preview is shown are laid out when the atlas comes back.
    DocumentGlyphCache& cache = document.glyphCache();
    // Any centre view other than the preview counts as the preview being hidden.
    window.whenCentreViewShown(&cache, [&cache](PanelHost::CentreView shown) {
        cache.setPreviewViewVisible(shown == PanelHost::PreviewView);
    });

    auto* preview = new PreviewView(document);
    panels.previewView = new MagnifyingScrollView(preview);
    preview->setScrollView(panels.previewView);
    // Sets the index to the value it already has, so the setter runs once with the scroll view in
    // place.
    preview->setPreviewSizePopupIndex(preview->previewSizePopupIndex());
    QObject::connect(preview, &PreviewView::pictureRefused, &window, [window = &window](const QString& reason) {
        window->showAlert(QObject::tr("Picture Not Used"), reason);
    });
    panels.previewControlBar = new PreviewControlBar(document, *preview);

    panels.characterSelection = new CharacterSelectionView(document, window);

    panels.stylePanel = new StylePanel(document, window);
    auto* glyphPanel = new GlyphInfoPanel(document);
    glyphPanel->followPointerOf(atlas);
    panels.glyphPanel = glyphPanel;
    auto* atlasPanel = new AtlasPanel(document);
    atlasPanel->addReadout(new AtlasLayoutReadout(document));
    panels.atlasPanel = atlasPanel;
    return panels;
}

} // namespace lk
