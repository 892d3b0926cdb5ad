/*
 * Assembles a project's window around the document it owns and keeps its title, commands and
 * alerts in step with that document. The constructor makes the menus first, then the panels in
 * three columns, then the export commands and the toolbar, and connects the document's signals
 * before telling it that the window has loaded. Panels claim menu commands through provideCommand;
 * updateCommandStates then combines those claims with the viewing mode to enable or disable each
 * action. Closing asks closeDocument first, and an accepted close deletes the window together with
 * its document.
 */
#include "workspace/window/MainWindow.h"

#include "project/UnreadSettings.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/window/ExportCommands.h"
#include "workspace/controls/MagnifyingScrollView.h"
#include "workspace/MyDocument.h"
#include "workspace/controls/SegmentControl.h"
#include "workspace/window/WindowPanels.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace lk {

MainWindow::MainWindow(std::unique_ptr<MyDocument> document, QWidget* parent)
    : QMainWindow(parent)
    , m_document(std::move(document))
{
    // The window deletes itself once closed, so it must be created with new and not be used after
    // an accepted close.
    setAttribute(Qt::WA_DeleteOnClose);
    // The unique_ptr must be the sole owner; a QObject parent would delete the document a second
    // time.
    m_document->setParent(nullptr);
    // Before the panels: panels provide the commands they carry out.
    m_actions = buildMenus(*this);

    m_content = new QWidget(this);
    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    m_columns = new QSplitter(Qt::Horizontal, m_content);
    m_columns->setChildrenCollapsible(false);
    // Panels may call provideCommand while they are being made, which reads m_document and
    // m_actions; both are set by now.
    const WindowPanels panels = WindowPanels::make(*m_document, *this);
    m_columns->addWidget(buildLeftColumn(panels));
    m_columns->addWidget(buildCentreColumn(panels));
    m_columns->addWidget(buildRightColumn(panels));
    m_columns->setStretchFactor(0, 0);
    m_columns->setStretchFactor(1, 1);
    m_columns->setStretchFactor(2, 0);
    contentLayout->addWidget(m_columns, 1);
    setCentralWidget(m_content);

    installExportCommands(*this);
    // Makes the panel and view switches that are set just below, so it cannot move further down.
    buildToolBar();

    // The window starts with the atlas in the centre, both side panels open and the style panel
    // in the tool panel.
    m_viewSegmentControl->setSelected(AtlasView, true);
    m_panelSegmentControl->setSelected(0, true);
    m_panelSegmentControl->setSelected(1, true);
    m_toolPanelSegmentControl->setSelected(StylePanel, true);
    m_toolPanels->setCurrentIndex(StylePanel);
    setScrollView(m_textureScrollView);
    resize(1060, 700);
    // After the panels are shown: showing a column hands it only its size hint.
    m_columns->setSizes({230, 560, 270});

    // Qt shows the edited state through the [*] mark in the title, so this needs no new title
    // text.
    connect(m_document.get(), &MyDocument::editedChanged, this, &QWidget::setWindowModified);
    connect(m_document.get(), &MyDocument::filePathChanged, this, &MainWindow::updateWindowTitle);
    connect(m_document.get(), &MyDocument::viewingModeChanged, this, &MainWindow::updateCommandStates);
    connect(m_document.get(), &MyDocument::autosaveFailed, this, [this](const QString& error) {
        // Said once per cause: an autosave that keeps failing must not bury the window in alerts.
        if (error == m_lastAutosaveError)
            return;
        // Only the latest text is remembered: the errors A, A, B, A give three alerts.
        m_lastAutosaveError = error;
        showAlert(tr("The project could not be saved automatically."), error);
    });
    connect(m_document.get(), &MyDocument::fileChangedOnDiskFound, this, &MainWindow::askAboutFileChangedOnDisk);
    connect(m_document.get(), &MyDocument::readOnlyChanged, this, &MainWindow::updateWindowTitle);
    connect(&m_document->glyphCache(), &DocumentGlyphCache::renderRefusalChanged, this,
            &MainWindow::renderRefusalChanged);
    // The connections above only report changes, so the first title is set by hand.
    updateWindowTitle();

    // Comes after the connections and the panels, so that signals the document emits while loading
    // reach the window.
    m_document->windowDidLoad();
    if (m_document->isViewingMode()) {
        // A window opened on an older version never was in normal mode, so both steps of entering
        // run back to back. The opening alerts are left out in this case.
        windowWillEnterVersionBrowser();
        windowDidEnterVersionBrowser();
    } else {
        tellOfReadOnly();
        tellOfUnreadValues();
    }
    updateCommandStates();
}

// Defined here because the unique_ptr needs MyDocument as a complete type, which the header only
// declares. The document, being a member, is destroyed before the child widgets, which the QWidget
// base deletes afterwards.
MainWindow::~MainWindow() = default;

QWidget* MainWindow::buildLeftColumn(const WindowPanels& panels)
{
    m_leftPanel = panels.fontList;
    m_leftPanel->setObjectName(QStringLiteral("leftPanel"));
    return m_leftPanel;
}

QWidget* MainWindow::buildCentreColumn(const WindowPanels& panels)
{
    m_centerPanel = new QStackedWidget;
    m_centerPanel->setObjectName(QStringLiteral("centerPanel"));

    m_textureScrollView = panels.atlasView;
    m_textureScrollView->setObjectName(QStringLiteral("textureScrollView"));
    // The CentreView values double as page numbers of the stack. Pages are inserted in rising
    // order, since an index beyond the end would just append.
    m_centerPanel->insertWidget(AtlasView, m_textureScrollView);

    // The preview with its control bar on top.
    m_previewViewContainer = new QWidget;
    m_previewViewContainer->setObjectName(QStringLiteral("previewViewContainer"));
    auto* previewLayout = new QVBoxLayout(m_previewViewContainer);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(0);
    m_previewScrollView = panels.previewView;
    m_previewScrollView->setObjectName(QStringLiteral("previewScrollView"));
    m_previewViewControlPanel = panels.previewControlBar;
    m_previewViewControlPanel->setObjectName(QStringLiteral("previewViewControlPanel"));
    previewLayout->addWidget(m_previewViewControlPanel, 0);
    previewLayout->addWidget(m_previewScrollView, 1);
    m_centerPanel->insertWidget(PreviewView, m_previewViewContainer);

    m_glyphSelectionContainer = panels.characterSelection;
    m_glyphSelectionContainer->setObjectName(QStringLiteral("glyphSelectionContainer"));
    m_centerPanel->insertWidget(CharacterSelectionView, m_glyphSelectionContainer);

    m_centerPanel->setCurrentIndex(AtlasView);
    return m_centerPanel;
}

QWidget* MainWindow::buildRightColumn(const WindowPanels& panels)
{
    m_rightPanel = new QWidget;
    m_rightPanel->setObjectName(QStringLiteral("rightPanel"));
    auto* layout = new QVBoxLayout(m_rightPanel);
    layout->setContentsMargins(4, 4, 4, 4);

    // The labels must stay in the order of ToolPanel: Style is 0, Glyph 1 and Atlas 2, both as
    // segments and as pages of the stack below.
    m_toolPanelSegmentControl = new SegmentControl({tr("Style"), tr("Glyph"), tr("Atlas")}, m_rightPanel);
    m_toolPanelSegmentControl->setObjectName(QStringLiteral("toolPanelSegmentControl"));
    connect(m_toolPanelSegmentControl, &SegmentControl::segmentClicked, this,
            [this] { toolSegmentChanged(m_toolPanelSegmentControl); });
    layout->addWidget(m_toolPanelSegmentControl, 0, Qt::AlignHCenter);

    // Each panel scrolls on its own: a long style panel scrolled down must not leave the short
    // glyph panel shown from the same height.
    m_toolPanels = new QStackedWidget;
    for (auto [index, panel] : {std::pair{StylePanel, panels.stylePanel}, std::pair{GlyphPanel, panels.glyphPanel},
                                std::pair{AtlasPanel, panels.atlasPanel}}) {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(panel->objectName() + QStringLiteral("Scroll"));
        // Lets the panel take the width of the scroll area instead of staying at its size hint.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // The scroll area takes ownership of the panel, and the stack in turn owns the scroll
        // area.
        scroll->setWidget(panel);
        m_toolPanels->insertWidget(index, scroll);
    }
    layout->addWidget(m_toolPanels, 1);
    return m_rightPanel;
}

void MainWindow::buildToolBar()
{
    QToolBar* bar = m_toolBar = addToolBar(tr("Toolbar"));
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setMovable(false);

    // Segment 0 stands for the left column and segment 1 for the right one; the constructor
    // switches both on.
    m_panelSegmentControl = new SegmentControl({tr("Fonts"), tr("Tools")}, bar);
    m_panelSegmentControl->setObjectName(QStringLiteral("panelSegmentControl"));
    connect(m_panelSegmentControl, &SegmentControl::segmentClicked, this,
            [this] { panelSegmentChanged(m_panelSegmentControl); });

    m_viewSegmentControl = new SegmentControl({tr("Atlas"), tr("Preview"), tr("Characters")}, bar);
    m_viewSegmentControl->setObjectName(QStringLiteral("viewSegmentControl"));
    connect(m_viewSegmentControl, &SegmentControl::segmentClicked, this,
            [this] { viewPanelSegmentChanged(m_viewSegmentControl); });

    m_zoomPopupButton = new QToolButton(bar);
    m_zoomPopupButton->setObjectName(QStringLiteral("zoomPopupButton"));
    // A click anywhere on the button opens the menu; the button has no action of its own.
    m_zoomPopupButton->setPopupMode(QToolButton::InstantPopup);
    m_zoomPopupButton->setMenu(buildZoomMenu());

    bar->addWidget(m_panelSegmentControl);
    bar->addSeparator();
    bar->addWidget(m_viewSegmentControl);
    bar->addSeparator();
    bar->addWidget(m_zoomPopupButton);
}

// Recomputes the states at once, so the action becomes usable as soon as it is claimed, unless the
// document is in viewing mode. A second claim on the same action adds to the first: both functions
// run when it is triggered.
void MainWindow::provideCommand(QAction* action, std::function<void()> f)
{
    connect(action, &QAction::triggered, this, std::move(f));
    m_providedCommands.append(action);
    updateCommandStates();
}

// Lets a panel name a command without knowing the window's actions. There is no default case, so a
// compiler can warn when a new Command value is not handled.
void MainWindow::provideCommand(Command command, std::function<void()> f)
{
    switch (command) {
    case Command::LoadFont: return provideCommand(m_actions.loadFont, std::move(f));
    case Command::BiggerFont: return provideCommand(m_actions.biggerFont, std::move(f));
    case Command::SmallerFont: return provideCommand(m_actions.smallerFont, std::move(f));
    case Command::ShowFonts: return provideCommand(m_actions.showFonts, std::move(f));
    }
}

// The receiver is the context of the connection: when it is destroyed the connection goes too, and
// f is not called on a dead panel. The signal carries an int, which is turned back into a
// CentreView here.
void MainWindow::whenCentreViewShown(QObject* receiver, std::function<void(CentreView)> f)
{
    connect(this, &MainWindow::centreViewShown, receiver, [f = std::move(f)](int view) { f(CentreView(view)); });
}

// Works everything out afresh from the document and the claimed commands, so it can be called at
// any time and in any order. Viewing mode disables all document commands.
void MainWindow::updateCommandStates()
{
    const bool viewing = m_document->isViewingMode();
    // Undo and redo follow the stack otherwise.
    m_actions.undo->setEnabled(!viewing && m_document->undoStack().canUndo());
    m_actions.redo->setEnabled(!viewing && m_document->undoStack().canRedo());
    for (QAction* action : m_actions.documentCommands()) {
        // Already set above from the undo stack; the general rule below would enable them even
        // with nothing to undo.
        if (action == m_actions.undo || action == m_actions.redo)
            continue;
        // An action marked as provided by a panel stays disabled until a panel claims it. Unmarked
        // ones count as carried out from the start.
        const bool carriedOut = !action->property("providedByPanel").toBool() || m_providedCommands.contains(action);
        action->setEnabled(!viewing && carriedOut);
    }
}

// The cast relies on the constructor having given m_content a QVBoxLayout. Position 0 is the top,
// so a second banner would go above the first.
void MainWindow::addBanner(QWidget* banner)
{
    static_cast<QVBoxLayout*>(m_content->layout())->insertWidget(0, banner);
}

// Returns while the alert is still open, so the box lives on the heap and deletes itself when
// closed. Two alerts can be open together, as when a read-only project also has unread values.
void MainWindow::showAlert(const QString& title, const QString& text)
{
    auto* alert = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

void MainWindow::tellOfUnreadValues()
{
    const QStringList unread = unreadSettingNames(m_document->model().modelDictionary());
    if (unread.isEmpty())
        return;
    // Both texts go into a single arg() call, which replaces the markers in one pass: a project
    // name containing "%2" is left as it is.
    showAlert(tr("Some of the project's values could not be read."),
              tr("Letterkiln could not read these values of \"%1\": %2. The window goes without them, and every "
                 "save keeps them in the file as they are, unless you replace them.")
                  .arg(m_document->displayName(), unread.join(QStringLiteral(", "))));
}

void MainWindow::tellOfReadOnly()
{
    if (!m_document->isReadOnly())
        return;
    showAlert(tr("The project is open in another Letterkiln."),
              tr("\"%1\" is open in another Letterkiln (%2). It opens here read-only: this window does not write "
                 "the file, so neither overwrites the other's edits. Save As keeps what you change here in another file.")
                  .arg(m_document->filePath(), m_document->fileHolder()));
}

// The [*] is where Qt puts the edited mark, and setWindowModified relies on finding it in the
// title. A read-only project named Demo gets "Demo (Read-Only)[*] — Letterkiln", with the marker
// itself hidden while there are no edits.
void MainWindow::updateWindowTitle()
{
    const QString readOnly = m_document->isReadOnly() ? tr(" (Read-Only)") : QString();
    setWindowTitle(m_document->displayName() + readOnly + QStringLiteral("[*] \u2014 Letterkiln"));
    setWindowFilePath(m_document->filePath());
    setWindowModified(m_document->isEdited());
}

// Ignoring the event keeps the window open with its document untouched by the close; accepting it
// leads to deletion through WA_DeleteOnClose. Anything that must still be saved or asked therefore
// has to happen inside closeDocument.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!closeDocument()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace lk
