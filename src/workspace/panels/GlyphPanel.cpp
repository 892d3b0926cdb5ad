/*
 * Makes the glyph information panel and ties it to the atlas view, which is looked up in the
 * window by object name; if the search or the cast fails, the panel works without that tie.
 */
#include "workspace/WorkspacePanels.h"

#include "render/widgets/GlyphInfoPanel.h"
#include "render/widgets/TextureAtlasView.h"
#include "workspace/MagnifyingScrollView.h"
#include "workspace/MainWindow.h"

namespace lk {

QWidget* makeGlyphPanel(PanelContext& context)
{
    auto* panel = new GlyphInfoPanel(context.document);
    // The atlas view is made before the tool panels.
    if (MagnifyingScrollView* atlas = context.window.findChild<MagnifyingScrollView*>(QStringLiteral("textureScrollView")))
        if (auto* view = qobject_cast<TextureAtlasView*>(atlas->content()))
            panel->followPointerOf(view);
    return panel;
}

} // namespace lk
