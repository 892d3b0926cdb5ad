#pragma once
// The panels and views of one project window, made together: a panel that works with another
// (the glyph panel follows the atlas view's pointer, the preview bar drives the preview) is handed
// that object here, so no panel looks another up or depends on the order the window builds them.

class QWidget;

namespace lk {

class MagnifyingScrollView;
class MainWindow;
class MyDocument;

struct WindowPanels {
    // Left column.
    QWidget* fontList = nullptr;
    // Centre views. The atlas and the preview are zoom targets; the bar sits above the preview.
    MagnifyingScrollView* atlasView = nullptr;
    MagnifyingScrollView* previewView = nullptr;
    QWidget* previewControlBar = nullptr;
    QWidget* characterSelection = nullptr;
    // Right column: the tool panels.
    QWidget* stylePanel = nullptr;
    QWidget* glyphPanel = nullptr;
    QWidget* atlasPanel = nullptr;

    static WindowPanels make(MyDocument& document, MainWindow& window);
};

} // namespace lk
