#pragma once
// The menu commands of a project window, one QAction each, and the menus that hold them.
// Commands addressed to the document are disabled while it is shown in viewing mode. A command
// whose work lives in a panel starts disabled and is enabled by MainWindow::provideCommand.

#include <QList>

class QAction;
class QMenu;

namespace lk {

class MainWindow;

struct DocumentActions {
    // File
    QAction* newDocument = nullptr;
    QAction* open = nullptr;
    QMenu* openRecent = nullptr;
    QAction* close = nullptr;
    QAction* save = nullptr;
    QAction* saveAs = nullptr;
    QAction* saveCopy = nullptr;
    QAction* revertToSaved = nullptr;
    QAction* browseVersions = nullptr;
    QAction* loadFont = nullptr;
    QAction* exportFiles = nullptr;
    QAction* exportSettings = nullptr;
    // Sharing the saved project file.
    QAction* showInFileManager = nullptr;
    QAction* copyPath = nullptr;
    QAction* quit = nullptr;
    // Edit
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* cut = nullptr;
    QAction* copy = nullptr;
    QAction* paste = nullptr;
    QAction* selectAll = nullptr;
    // Format > Font
    QAction* showFonts = nullptr;
    QAction* biggerFont = nullptr;
    QAction* smallerFont = nullptr;
    // View
    QAction* showAtlas = nullptr;
    QAction* showPreview = nullptr;
    QAction* showCharacters = nullptr;
    QAction* zoomActualSize = nullptr;
    QAction* zoomIn = nullptr;
    QAction* zoomOut = nullptr;
    QAction* zoomToFit = nullptr;
    // Window
    QAction* minimize = nullptr;
    QMenu* windowMenu = nullptr;
    // Help
    QAction* help = nullptr;
    QAction* sendFeedback = nullptr;
    QAction* about = nullptr;

    // Every command that names this window's project; viewing mode disables them all.
    QList<QAction*> documentCommands() const;
};

// Makes the actions and the window's menu bar, and connects the commands the window itself
// carries out (files, undo, the view switch, zoom, help).
DocumentActions buildMenus(MainWindow& window);

} // namespace lk
