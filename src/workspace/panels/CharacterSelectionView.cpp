/*
 * Makes the character selection view from the context's document and window.
 */
#include "workspace/WorkspacePanels.h"

#include "fonts/CharacterSelectionView.h"

namespace lk {

QWidget* makeCharacterSelectionView(PanelContext& context)
{
    return new CharacterSelectionView(context.document, context.window);
}

} // namespace lk
