#pragma once
// The window of one project: three columns (the left panel, the centre view, the right tool
// panel), a toolbar with the panel and view switches and the zoom menu, and the menus. The
// window owns its document. Its panels come from WindowPanels and see the window as a PanelHost.

#include "workspace/controls/PanelHost.h"
#include "workspace/window/DocumentActions.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QSplitter;
class QStackedWidget;
class QMenu;
class QScreen;
class QToolBar;
class QToolButton;

namespace lk {

class MagnifyingScrollView;
class MyDocument;
class SegmentControl;
struct WindowPanels;

class MainWindow : public QMainWindow, public PanelHost {
    Q_OBJECT

public:
    enum ToolPanel { StylePanel = 0, GlyphPanel = 1, AtlasPanel = 2 };

    // Takes the document over, builds the window and takes the settings into use.
    explicit MainWindow(std::unique_ptr<MyDocument> document, QWidget* parent = nullptr);
    ~MainWindow() override;

    MyDocument& document() { return *m_document; }
    DocumentActions& actions() { return m_actions; }

    // A command carried out by a panel: the action is enabled (outside viewing mode) and runs f.
    void provideCommand(QAction* action, std::function<void()> f);
    void provideCommand(Command command, std::function<void()> f) override;
    QWidget* hostWindow() override { return this; }
    void whenCentreViewShown(QObject* receiver, std::function<void(CentreView)> f) override;
    // Commands become enabled or disabled after the document's mode changed.
    void updateCommandStates();

    // File commands with their dialogs; failures end in an alert and change nothing.
    void saveDocument();
    void saveDocumentAs();
    void saveDocumentTo();
    void revertDocumentToSaved();
    // Whether the window may close: a titled project is saved in place, an untitled edited one asks
    // (as does a read-only one, and one whose file another program changed).
    bool closeDocument();
    // The file was changed by another program: keep the edits in a copy, or reload the file.
    void askAboutFileChangedOnDisk();

    // A bar above the three columns (the version window's Restore and Done).
    void addBanner(QWidget* banner);

    // Around viewing an older version: the toolbar and the side panels make way, and come back.
    void windowWillEnterVersionBrowser();
    void windowDidEnterVersionBrowser();
    void windowDidExitVersionBrowser();

    // An alert on this window with one "OK" button; it does not block.
    void showAlert(const QString& title, const QString& text) override;

    // Centre view. Without a control the atlas is shown.
    void viewPanelSegmentChanged(SegmentControl* control);
    void showCentreView(CentreView view);
    void showTexturePanel();
    void showPreviewPanel();
    void showGlyphSelectionPanel();
    int texturePreviewSelectedSegment() const { return m_texturePreviewSelectedSegment; }
    bool previewViewVisible() const { return m_previewViewVisible; }

    // Side panels.
    void panelSegmentChanged(SegmentControl* control);
    void toggleLeftPanelForceClose(bool force);
    void showRightToolPanel();
    void hideRightToolPanel();
    void toolSegmentChanged(SegmentControl* control);
    bool leftPanelVisible() const { return m_leftPanelVisible; }
    bool rightPanelVisible() const { return m_rightPanelVisible; }
    int toolPanelShown() const;

    // Zoom, on the scroll view of the centre view (the atlas's or the preview's).
    MagnifyingScrollView* scrollView() const { return m_scrollView; }
    MagnifyingScrollView* textureScrollView() const { return m_textureScrollView; }
    MagnifyingScrollView* previewScrollView() const { return m_previewScrollView; }
    void zoomActualSize();
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    // The zoom menu's items: 1 to 9 fixed magnifications, 11 fit width, 12 fit page.
    void ZoomTo(int item);
    QToolButton* zoomPopupButton() const { return m_zoomPopupButton; }

    SegmentControl* panelSegmentControl() const { return m_panelSegmentControl; }
    SegmentControl* viewSegmentControl() const { return m_viewSegmentControl; }
    SegmentControl* toolPanelSegmentControl() const { return m_toolPanelSegmentControl; }

    // The horizontal resolution of the window's screen: device pixels per logical inch; 0 until
    // the window is first shown.
    double screenDPI() const { return m_screenDPI; }

Q_SIGNALS:
    // The centre shows another view (after the switch). Leaving the character selection for the
    // atlas or the preview is where changed characters are rendered.
    void centreViewShown(int view);

protected:
    void closeEvent(QCloseEvent* event) override;
    // The first show starts watching the window's screen.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildLeftColumn(const WindowPanels& panels);
    QWidget* buildCentreColumn(const WindowPanels& panels);
    QWidget* buildRightColumn(const WindowPanels& panels);
    void buildToolBar();
    QMenu* buildZoomMenu();
    void setScrollView(MagnifyingScrollView* view);
    void updateZoomTitle();
    void updateWindowTitle();
    // The window moved to another screen, or its screen's resolution changed: the glyphs are
    // resolved and rendered again.
    void resolutionChanged();
    void watchScreen(QScreen* screen);
    // One alert when a render first leaves glyphs out, none more until one leaves none out.
    void renderRefusalChanged();
    // The stored values the project holds that could not be read, named once on opening.
    void tellOfUnreadValues();
    // Another running Letterkiln has the file open: said once on opening.
    void tellOfReadOnly();

    std::unique_ptr<MyDocument> m_document;
    DocumentActions m_actions;
    QList<QAction*> m_providedCommands;

    QWidget* m_content = nullptr;
    QToolBar* m_toolBar = nullptr;
    QSplitter* m_columns = nullptr;
    QWidget* m_leftPanel = nullptr;
    QStackedWidget* m_centerPanel = nullptr;
    QWidget* m_rightPanel = nullptr;
    QWidget* m_previewViewContainer = nullptr;
    QWidget* m_previewViewControlPanel = nullptr;
    QWidget* m_glyphSelectionContainer = nullptr;
    QStackedWidget* m_toolPanels = nullptr;
    MagnifyingScrollView* m_textureScrollView = nullptr;
    MagnifyingScrollView* m_previewScrollView = nullptr;
    MagnifyingScrollView* m_scrollView = nullptr;
    SegmentControl* m_panelSegmentControl = nullptr;
    SegmentControl* m_viewSegmentControl = nullptr;
    SegmentControl* m_toolPanelSegmentControl = nullptr;
    QToolButton* m_zoomPopupButton = nullptr;

    bool m_leftPanelVisible = true;
    bool m_rightPanelVisible = true;
    bool m_previewViewVisible = false;
    int m_texturePreviewSelectedSegment = AtlasView;
    bool m_showLeftPanelExitingVersionBrowser = true;
    bool m_showRightPanelExitingVersionBrowser = true;
    bool m_showPreviewPanelExitingVersionBrowser = false;
    QString m_lastAutosaveError;
    double m_screenDPI = 0;
    bool m_watchingScreen = false;
    QPointer<QScreen> m_watchedScreen;
    QList<QMetaObject::Connection> m_screenConnections;
    bool m_renderRefusalShown = false;
};

} // namespace lk
