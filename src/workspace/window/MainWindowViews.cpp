// Switching the centre view and showing and hiding the side panels.
#include "workspace/window/MainWindow.h"

#include "workspace/controls/MagnifyingScrollView.h"
#include "workspace/controls/SegmentControl.h"

#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>

namespace lk {

namespace {
// The preview needs room for a line of sample text.
constexpr int kPreviewMinimumWindowWidth = 900;
} // namespace

// Turns a click on the view control into a centre view. A null control stands for the atlas, which
// is how windowWillEnterVersionBrowser() leaves the preview.
void MainWindow::viewPanelSegmentChanged(SegmentControl* control)
{
    const int segment = control ? control->selectedSegment() : AtlasView;
    // The current view was chosen again: its segment is marked selected once more and nothing else
    // changes.
    if (segment == m_texturePreviewSelectedSegment) {
        if (control)
            control->setSelected(segment, true);
        return;
    }
    // Checked before the cast below, so that showCentreView() gets only values its switch handles.
    if (segment < AtlasView || segment > CharacterSelectionView)
        return;
    showCentreView(CentreView(segment));
}

void MainWindow::showCentreView(CentreView view)
{
    if (view == m_texturePreviewSelectedSegment)
        return;
    switch (view) {
    case AtlasView: showTexturePanel(); break;
    case PreviewView: showPreviewPanel(); break;
    case CharacterSelectionView: showGlyphSelectionPanel(); break;
    }
    // Marks exactly one segment, also when the view was changed by code and not by a click.
    for (int segment = AtlasView; segment <= CharacterSelectionView; ++segment)
        m_viewSegmentControl->setSelected(segment, segment == view);
    // Stored before centreViewShown is emitted, so a slot that reads it finds the new view.
    m_texturePreviewSelectedSegment = view;
    // The character tables hide the right panel but leave m_showRightPanelExitingVersionBrowser
    // alone, so the flag still remembers that the panel was wanted. With the panel opened by its
    // segment, going from the atlas to the tables hides it, and going back to the atlas shows it
    // again.
    if (view == CharacterSelectionView) {
        if (m_rightPanelVisible)
            hideRightToolPanel();
    } else if (m_showRightPanelExitingVersionBrowser && !m_rightPanelVisible) {
        showRightToolPanel();
    }
    Q_EMIT centreViewShown(view);
}

void MainWindow::showTexturePanel()
{
    m_previewViewVisible = false;
    setScrollView(m_textureScrollView);
    m_centerPanel->setCurrentIndex(AtlasView);
}

void MainWindow::showPreviewPanel()
{
    m_previewViewVisible = true;
    setScrollView(m_previewScrollView);
    // Only widens, and keeps the height: a window 700 wide becomes 900, one 1200 wide stays as it
    // is.
    if (width() < kPreviewMinimumWindowWidth)
        resize(kPreviewMinimumWindowWidth, height());
    m_centerPanel->setCurrentIndex(PreviewView);
}

// Sets no scroll view, so the zoom commands go on acting on the one used before.
void MainWindow::showGlyphSelectionPanel()
{
    m_previewViewVisible = false;
    m_centerPanel->setCurrentIndex(CharacterSelectionView);
}

void MainWindow::panelSegmentChanged(SegmentControl* control)
{
    if (control->selectedSegment() == 0) {
        // Read before the toggle, so the flag holds the state that the left panel is about to
        // have.
        m_showLeftPanelExitingVersionBrowser = !m_leftPanelVisible;
        toggleLeftPanelForceClose(false);
    } else if (control->selectedSegment() == 1) {
        if (m_rightPanelVisible) {
            m_showRightPanelExitingVersionBrowser = false;
            hideRightToolPanel();
        } else if (m_texturePreviewSelectedSegment == CharacterSelectionView) {
            // The character tables need the whole width: the tool panel stays closed there.
            control->setSelected(1, false);
        } else {
            m_showRightPanelExitingVersionBrowser = true;
            showRightToolPanel();
        }
    }
}

// With force the panel can only close, and a hidden one stays hidden. Without it, the call flips
// the panel. The segment is set along with it, so control and panel agree whoever calls.
void MainWindow::toggleLeftPanelForceClose(bool force)
{
    if (m_leftPanelVisible) {
        m_leftPanel->setVisible(false);
        m_leftPanelVisible = false;
        m_panelSegmentControl->setSelected(0, false);
    } else if (!force) {
        m_leftPanel->setVisible(true);
        m_leftPanelVisible = true;
        m_panelSegmentControl->setSelected(0, true);
    }
}

void MainWindow::showRightToolPanel()
{
    m_rightPanel->setVisible(true);
    m_rightPanelVisible = true;
    m_panelSegmentControl->setSelected(1, true);
}

void MainWindow::hideRightToolPanel()
{
    m_rightPanel->setVisible(false);
    m_rightPanelVisible = false;
    m_panelSegmentControl->setSelected(1, false);
}

// The segment numbers double as page indexes of m_toolPanels, so the range check guards both the
// loop and the page change. The loop leaves one segment selected.
void MainWindow::toolSegmentChanged(SegmentControl* control)
{
    const int segment = control->selectedSegment();
    if (segment < StylePanel || segment > AtlasPanel)
        return;
    for (int i = StylePanel; i <= AtlasPanel; ++i)
        control->setSelected(i, i == segment);
    m_toolPanels->setCurrentIndex(segment);
}

void MainWindow::windowWillEnterVersionBrowser()
{
    m_toolBar->setVisible(false);
    // Cleared first, so that a value from an earlier visit cannot bring the preview back later.
    m_showPreviewPanelExitingVersionBrowser = false;
    if (m_previewViewVisible) {
        viewPanelSegmentChanged(nullptr);
        m_showPreviewPanelExitingVersionBrowser = true;
    }
}

void MainWindow::windowDidEnterVersionBrowser()
{
    // Both flags are reset and then set only for a panel that is really open, so leaving the
    // browser reopens just those closed here.
    m_showLeftPanelExitingVersionBrowser = false;
    m_showRightPanelExitingVersionBrowser = false;
    if (m_rightPanelVisible) {
        hideRightToolPanel();
        m_showRightPanelExitingVersionBrowser = true;
    }
    if (m_leftPanelVisible) {
        toggleLeftPanelForceClose(true);
        m_showLeftPanelExitingVersionBrowser = true;
    }
}

void MainWindow::windowDidExitVersionBrowser()
{
    m_toolBar->setVisible(true);
    if (m_showPreviewPanelExitingVersionBrowser)
        showCentreView(PreviewView);
    // Works as "show" only while the panel is still hidden, as entering left it: with false, the
    // call would close an open panel.
    if (m_showLeftPanelExitingVersionBrowser)
        toggleLeftPanelForceClose(false);
    if (m_showRightPanelExitingVersionBrowser)
        showRightToolPanel();
}

int MainWindow::toolPanelShown() const
{
    return m_toolPanels->currentIndex();
}

} // namespace lk
