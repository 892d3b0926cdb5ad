#pragma once
// The panels and views of a project window. Each is made by one function, in its own file
// under workspace/panels/, so that the code that fills one panel touches nothing else: the
// function returns the real panel, built for the document and the window it is given.
// Until a panel is built, its function returns a PlaceholderPanel naming it.

class QWidget;

namespace lk {

class MainWindow;
class MagnifyingScrollView;
class MyDocument;

struct PanelContext {
    MyDocument& document;
    MainWindow& window;
};

// Left column.
QWidget* makeFontListPanel(PanelContext& context);

// Centre views. The atlas and the preview are zoom targets.
MagnifyingScrollView* makeAtlasView(PanelContext& context);
MagnifyingScrollView* makePreviewView(PanelContext& context);
// Shown above the preview while the preview is in the centre.
QWidget* makePreviewControlBar(PanelContext& context);
QWidget* makeCharacterSelectionView(PanelContext& context);

// Right column: the tool panels.
QWidget* makeStylePanel(PanelContext& context);
QWidget* makeGlyphPanel(PanelContext& context);
QWidget* makeAtlasPanel(PanelContext& context);

} // namespace lk
