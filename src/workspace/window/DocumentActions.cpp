/*
 * Builds the window's whole menu bar in one call and returns the actions in a struct, so that
 * other code can enable them or attach work to them. Some commands are connected here, to the
 * window, the shared controller or the undo stack; others are made disabled and wait for a panel
 * to supply their work. The recent files and window menus are filled as they are about to open, so
 * they need no notice of changes in between. Cut, copy, paste and select all look up the focused
 * widget at the moment they are triggered.
 */
#include "workspace/window/DocumentActions.h"

#include "workspace/window/MainWindow.h"
#include "workspace/MyDocument.h"
#include "workspace/window/QMDocumentController.h"
#include "workspace/window/VersionBrowser.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QUndoStack>

namespace lk {

namespace {

// The menu owns the new action. The default key sequence is empty and leaves the action without a
// shortcut.
QAction* addCommand(QMenu* menu, const QString& text, const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(text);
    action->setShortcut(shortcut);
    return action;
}

// Made by the window; carried out by a panel that calls MainWindow::provideCommand.
QAction* addPanelCommand(QMenu* menu, const QString& text, const QKeySequence& shortcut = {})
{
    QAction* action = addCommand(menu, text, shortcut);
    // Marks the action as one whose work comes from elsewhere. While it is disabled, its shortcut
    // does nothing either.
    action->setProperty("providedByPanel", true);
    action->setEnabled(false);
    return action;
}

// Cut, copy, paste and select all go to the widget with the keyboard focus, when it has them; a
// widget without the command (a scroll view) is left alone rather than asked for it.
void sendToFocusWidget(const char* slot)
{
    QWidget* focus = QApplication::focusWidget();
    // The meta-object lists methods by full signature, so "cut" is looked up as "cut()" and only a
    // method without parameters matches. Testing first also avoids the warning Qt prints when
    // invokeMethod() is given an unknown name.
    if (focus && focus->metaObject()->indexOfMethod(QByteArray(slot) + "()") >= 0)
        QMetaObject::invokeMethod(focus, slot);
}

// The window items are made afresh each time the menu opens; Minimize and the separator stay.
void fillWindowMenu(QMenu* menu, MainWindow* current)
{
    // actions() returns a list of its own, so items can be removed from the menu and deleted while
    // the loop runs.
    for (QAction* action : menu->actions()) {
        // An action that lacks the property gives an invalid QVariant, which toBool() reads as
        // false; that is how the fixed items are kept.
        if (action->property("windowItem").toBool()) {
            menu->removeAction(action);
            // removeAction() only takes the item out of the menu. Without the delete, old items
            // would pile up as children of the menu at every opening.
            delete action;
        }
    }
    for (MainWindow* window : QMDocumentController::shared().windows()) {
        // windowTitle() returns the title with Qt's "[*]" placeholder for the modified mark still
        // in it, so it is cut out for the menu.
        QAction* action = menu->addAction(window->windowTitle().remove(QStringLiteral("[*]")));
        action->setProperty("windowItem", true);
        action->setCheckable(true);
        // Marks the window this menu belongs to. Choosing an item also toggles its mark, but that
        // does not last, because the items are made again at the next opening.
        action->setChecked(window == current);
        // The target window is the context of the connection, so the item does nothing once that
        // window has been destroyed. A minimized window is restored first, since raising it would
        // not bring it back.
        QObject::connect(action, &QAction::triggered, window, [window] {
            if (window->isMinimized())
                window->showNormal();
            window->raise();
            window->activateWindow();
        });
    }
}

// Rebuilt from nothing at each opening; clear() also deletes the old actions the menu owns, and
// their connections go with them. With no recent files the menu holds only a disabled Clear Menu,
// without a separator above it.
void fillRecentMenu(QMenu* menu, MainWindow* window)
{
    menu->clear();
    QMDocumentController& controller = QMDocumentController::shared();
    const QStringList files = controller.recentFiles();
    for (const QString& path : files) {
        QAction* action = menu->addAction(path);
        // The path is captured by value, because the list it comes from is gone by the time an
        // item is chosen.
        QObject::connect(action, &QAction::triggered, window,
                         [window, path] { QMDocumentController::shared().openDocument(path, window); });
    }
    if (!files.isEmpty())
        menu->addSeparator();
    QAction* clear = menu->addAction(MainWindow::tr("Clear Menu"));
    clear->setEnabled(!files.isEmpty());
    QObject::connect(clear, &QAction::triggered, &controller, &QMDocumentController::clearRecentFiles);
}

} // namespace

// Not listed are new, open, recent files, close, quit, the four commands for the focused widget,
// and the Window and Help items. The list is kept by hand: a new command that acts on the project
// must be added here to be disabled with the others.
QList<QAction*> DocumentActions::documentCommands() const
{
    return {save,      saveAs,      saveCopy,    revertToSaved, browseVersions, loadFont,
            exportFiles, exportSettings, showInFileManager, copyPath, undo,    redo,          showFonts,      biggerFont,
            smallerFont, showAtlas, showPreview, showCharacters, zoomActualSize, zoomIn, zoomOut, zoomToFit};
}

// Meant to run once per window, as each call would add another set of menus to the bar. The
// document must exist by then, because the undo actions come from its stack. The struct holds
// plain pointers to objects owned by the window and its menus, so it is of no use after the window
// is gone.
DocumentActions buildMenus(MainWindow& window)
{
    DocumentActions a;
    MainWindow* w = &window;
    QMDocumentController& controller = QMDocumentController::shared();
    QMenuBar* bar = window.menuBar();

    // These free functions have no translation context of their own, so their texts are looked up
    // under MainWindow.
    QMenu* file = bar->addMenu(MainWindow::tr("&File"));
    // Standard keys such as QKeySequence::New are resolved for the platform and may be empty on
    // some; the item then has no shortcut.
    a.newDocument = addCommand(file, MainWindow::tr("&New"), QKeySequence::New);
    a.open = addCommand(file, MainWindow::tr("&Open..."), QKeySequence::Open);
    a.openRecent = file->addMenu(MainWindow::tr("Open &Recent"));
    file->addSeparator();
    a.close = addCommand(file, MainWindow::tr("&Close"), QKeySequence::Close);
    a.save = addCommand(file, MainWindow::tr("&Save"), QKeySequence::Save);
    a.saveAs = addCommand(file, MainWindow::tr("Save &As..."), QKeySequence::SaveAs);
    a.saveCopy = addCommand(file, MainWindow::tr("Save a Cop&y..."));
    a.revertToSaved = addCommand(file, MainWindow::tr("Re&vert to Saved"));
    a.browseVersions = addCommand(file, MainWindow::tr("&Browse Versions..."));
    file->addSeparator();
    a.loadFont = addPanelCommand(file, MainWindow::tr("&Load Font..."), QKeySequence(Qt::CTRL | Qt::Key_L));
    a.exportFiles = addPanelCommand(file, MainWindow::tr("&Export..."), QKeySequence(Qt::CTRL | Qt::Key_E));
    a.exportSettings =
        addPanelCommand(file, MainWindow::tr("Export Se&ttings..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    QMenu* share = file->addMenu(MainWindow::tr("S&hare"));
    a.showInFileManager = addPanelCommand(share, MainWindow::tr("Show in File Manager"));
    a.copyPath = addPanelCommand(share, MainWindow::tr("Copy Path"));
    file->addSeparator();
    a.quit = addCommand(file, MainWindow::tr("&Quit"), QKeySequence::Quit);

    QObject::connect(a.newDocument, &QAction::triggered, &controller, [&controller] { controller.newDocument(); });
    QObject::connect(a.open, &QAction::triggered, w, [w, &controller] { controller.showOpenDialog(w); });
    // The menu pointer is copied into the lambda: the struct is local to this function, and a
    // reference to it would dangle by the time the menu opens.
    QObject::connect(a.openRecent, &QMenu::aboutToShow, w, [menu = a.openRecent, w] { fillRecentMenu(menu, w); });
    QObject::connect(a.close, &QAction::triggered, w, &QWidget::close);
    QObject::connect(a.save, &QAction::triggered, w, &MainWindow::saveDocument);
    QObject::connect(a.saveAs, &QAction::triggered, w, &MainWindow::saveDocumentAs);
    QObject::connect(a.saveCopy, &QAction::triggered, w, &MainWindow::saveDocumentTo);
    QObject::connect(a.revertToSaved, &QAction::triggered, w, &MainWindow::revertDocumentToSaved);
    QObject::connect(a.browseVersions, &QAction::triggered, w, [w] { browseVersions(*w); });
    // Quitting asks the windows to close in turn, and one that refuses its close event stops the
    // rest.
    QObject::connect(a.quit, &QAction::triggered, qApp, &QApplication::closeAllWindows);

    QMenu* edit = bar->addMenu(MainWindow::tr("&Edit"));
    // The stack's own actions show the step name: "Undo fillColor".
    QUndoStack& stack = window.document().undoStack();
    // The stack switches its undo and redo actions on and off as steps become available. They are
    // children of the window, not of the menu, and so have to be added to the menu separately.
    a.undo = stack.createUndoAction(w, MainWindow::tr("&Undo"));
    a.undo->setShortcut(QKeySequence::Undo);
    a.redo = stack.createRedoAction(w, MainWindow::tr("&Redo"));
    a.redo->setShortcut(QKeySequence::Redo);
    edit->addAction(a.undo);
    edit->addAction(a.redo);
    edit->addSeparator();
    a.cut = addCommand(edit, MainWindow::tr("Cu&t"), QKeySequence::Cut);
    a.copy = addCommand(edit, MainWindow::tr("&Copy"), QKeySequence::Copy);
    a.paste = addCommand(edit, MainWindow::tr("&Paste"), QKeySequence::Paste);
    a.selectAll = addCommand(edit, MainWindow::tr("Select &All"), QKeySequence::SelectAll);
    // The names given in these connections must be spelled exactly like the slots of Qt's text
    // widgets, such as QLineEdit, and without parentheses, which sendToFocusWidget() adds.
    QObject::connect(a.cut, &QAction::triggered, w, [] { sendToFocusWidget("cut"); });
    QObject::connect(a.copy, &QAction::triggered, w, [] { sendToFocusWidget("copy"); });
    QObject::connect(a.paste, &QAction::triggered, w, [] { sendToFocusWidget("paste"); });
    QObject::connect(a.selectAll, &QAction::triggered, w, [] { sendToFocusWidget("selectAll"); });

    // Ctrl++ and Ctrl+- zoom; the size steps take the word processors' Ctrl+Shift+> and Ctrl+Shift+<,
    // which Qt names by the symbol the keys give: Ctrl+> and Ctrl+<.
    QMenu* format = bar->addMenu(MainWindow::tr("F&ormat"));
    QMenu* font = format->addMenu(MainWindow::tr("&Font"));
    a.showFonts = addPanelCommand(font, MainWindow::tr("Show &Fonts"), QKeySequence(Qt::CTRL | Qt::Key_T));
    font->addSeparator();
    a.biggerFont = addPanelCommand(font, MainWindow::tr("&Bigger"), QKeySequence(Qt::CTRL | Qt::Key_Greater));
    a.smallerFont = addPanelCommand(font, MainWindow::tr("&Smaller"), QKeySequence(Qt::CTRL | Qt::Key_Less));
    // Shortcuts of a submenu's actions reach the window only once the submenu has been shown.
    w->addActions({a.showFonts, a.biggerFont, a.smallerFont});

    QMenu* view = bar->addMenu(MainWindow::tr("&View"));
    a.showAtlas = addCommand(view, MainWindow::tr("Texture &Atlas"), QKeySequence(Qt::CTRL | Qt::Key_1));
    a.showPreview = addCommand(view, MainWindow::tr("&Preview"), QKeySequence(Qt::CTRL | Qt::Key_2));
    a.showCharacters = addCommand(view, MainWindow::tr("&Characters"), QKeySequence(Qt::CTRL | Qt::Key_3));
    view->addSeparator();
    a.zoomActualSize = addCommand(view, MainWindow::tr("Actual &Size"), QKeySequence(Qt::CTRL | Qt::Key_0));
    // The single shortcut set here is replaced just below by the pair.
    a.zoomIn = addCommand(view, MainWindow::tr("Zoom &In"), QKeySequence::ZoomIn);
    // Ctrl+= too: the + of most keyboards is the = key with Shift.
    a.zoomIn->setShortcuts({QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    a.zoomOut = addCommand(view, MainWindow::tr("Zoom &Out"), QKeySequence::ZoomOut);
    a.zoomToFit = addCommand(view, MainWindow::tr("Zoom to &Fit"), QKeySequence(Qt::CTRL | Qt::Key_9));
    QObject::connect(a.showAtlas, &QAction::triggered, w, [w] { w->showCentreView(MainWindow::AtlasView); });
    QObject::connect(a.showPreview, &QAction::triggered, w, [w] { w->showCentreView(MainWindow::PreviewView); });
    QObject::connect(a.showCharacters, &QAction::triggered, w,
                     [w] { w->showCentreView(MainWindow::CharacterSelectionView); });
    QObject::connect(a.zoomActualSize, &QAction::triggered, w, &MainWindow::zoomActualSize);
    QObject::connect(a.zoomIn, &QAction::triggered, w, &MainWindow::zoomIn);
    QObject::connect(a.zoomOut, &QAction::triggered, w, &MainWindow::zoomOut);
    QObject::connect(a.zoomToFit, &QAction::triggered, w, &MainWindow::zoomToFit);

    a.windowMenu = bar->addMenu(MainWindow::tr("&Window"));
    a.minimize = addCommand(a.windowMenu, MainWindow::tr("&Minimize"), QKeySequence(Qt::CTRL | Qt::Key_M));
    // The separator and Minimize carry no windowItem mark, so fillWindowMenu() leaves them at the
    // top and appends the windows below.
    a.windowMenu->addSeparator();
    QObject::connect(a.minimize, &QAction::triggered, w, &QWidget::showMinimized);
    QObject::connect(a.windowMenu, &QMenu::aboutToShow, w, [menu = a.windowMenu, w] { fillWindowMenu(menu, w); });

    QMenu* help = bar->addMenu(MainWindow::tr("&Help"));
    a.help = addCommand(help, MainWindow::tr("Letterkiln &Help"), QKeySequence::HelpContents);
    a.sendFeedback = addCommand(help, MainWindow::tr("Send &Feedback..."));
    help->addSeparator();
    a.about = addCommand(help, MainWindow::tr("&About Letterkiln"));
    QObject::connect(a.help, &QAction::triggered, &controller, &QMDocumentController::openHelpURL);
    QObject::connect(a.sendFeedback, &QAction::triggered, &controller, &QMDocumentController::showFeedbackDialog);
    QObject::connect(a.about, &QAction::triggered, w, [w, &controller] { controller.showAbout(w); });

    return a;
}

} // namespace lk
