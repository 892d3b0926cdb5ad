// The zoom commands and the zoom menu; they act on the centre view's scroll view.
#include "workspace/window/MainWindow.h"

#include "workspace/controls/MagnifyingScrollView.h"
#include "workspace/MyDocument.h"

#include <QLocale>
#include <QMenu>
#include <QToolButton>
#include <array>
#include <cmath>

namespace lk {

namespace {

// Added to or taken from the magnification, not multiplied: zooming in from 100% gives 300%, then
// 500%.
constexpr double kZoomStep = 2.0;

// One row of the zoom menu. The title is only marked for translation here; tr() looks it up when
// it is used, so the table can be constant.
struct ZoomItem {
    int item;
    double magnification; // 0 for the two fitting items
    const char* title;
};

constexpr int kFitWidthItem = 11;
constexpr int kFitPageItem = 12;

// The menu's item numbers are what ZoomTo() receives; 0 is the menu's title and 10 a separator.
constexpr std::array<ZoomItem, 11> kZoomItems{{
    {1, 0.25, QT_TRANSLATE_NOOP("MainWindow", "25%")},
    {2, 0.5, QT_TRANSLATE_NOOP("MainWindow", "50%")},
    {3, 0.75, QT_TRANSLATE_NOOP("MainWindow", "75%")},
    {4, 1.0, QT_TRANSLATE_NOOP("MainWindow", "100%")},
    {5, 1.25, QT_TRANSLATE_NOOP("MainWindow", "125%")},
    {6, 1.5, QT_TRANSLATE_NOOP("MainWindow", "150%")},
    {7, 2.0, QT_TRANSLATE_NOOP("MainWindow", "200%")},
    {8, 3.0, QT_TRANSLATE_NOOP("MainWindow", "300%")},
    {9, 4.0, QT_TRANSLATE_NOOP("MainWindow", "400%")},
    {kFitWidthItem, 0, QT_TRANSLATE_NOOP("MainWindow", "Fit Width")},
    {kFitPageItem, 0, QT_TRANSLATE_NOOP("MainWindow", "Fit Page")},
}};

} // namespace

QMenu* MainWindow::buildZoomMenu()
{
    auto* menu = new QMenu(this);
    for (const ZoomItem& entry : kZoomItems) {
        // The separator has no row in the table, so it is put in when the first fitting item comes
        // up.
        if (entry.item == kFitWidthItem)
            menu->addSeparator();
        QAction* action = menu->addAction(tr(entry.title));
        action->setData(entry.item);
        // The item number is copied into the lambda, so each action keeps its own after the loop
        // has moved on.
        connect(action, &QAction::triggered, this, [this, item = entry.item] { ZoomTo(item); });
    }
    return menu;
}

// Makes the given view, which must not be null, the one that the zoom commands and the title
// follow.
void MainWindow::setScrollView(MagnifyingScrollView* view)
{
    if (view == m_scrollView)
        return;
    // On the first call there is no old view, so the new view's own value is used and the
    // comparison at the end finds no change to report.
    const double oldMagnification = m_scrollView ? m_scrollView->magnification() : view->magnification();
    // Otherwise zooming the hidden view would still rewrite the title and notify the dispatcher.
    if (m_scrollView)
        disconnect(m_scrollView, &MagnifyingScrollView::magnificationChanged, this, nullptr);
    m_scrollView = view;
    connect(view, &MagnifyingScrollView::magnificationChanged, this, [this](double oldValue, double newValue) {
        updateZoomTitle();
        m_document->dispatcher().keyPathChanged(QStringLiteral("scrollView.magnification"), oldValue, newValue);
    });
    updateZoomTitle();
    // Observers of the key path see a switch of views as a zoom: going from a view at 1.0 to one
    // at 2.0 is reported as 1.0 to 2.0. Equal values are not reported.
    if (oldMagnification != view->magnification())
        m_document->dispatcher().keyPathChanged(QStringLiteral("scrollView.magnification"), oldMagnification,
                                                view->magnification());
}

void MainWindow::updateZoomTitle()
{
    if (!m_zoomPopupButton || !m_scrollView)
        return;
    // The locale's percent style: a whole number of percent and the sign.
    const QLocale locale;
    // Rounded before formatting: a magnification of 0.333 shows as 33 and the sign, 1.25 as 125.
    m_zoomPopupButton->setText(locale.toString(std::round(m_scrollView->magnification() * 100.0), 'f', 0)
                               + locale.percent());
}

void MainWindow::zoomActualSize()
{
    m_scrollView->setMagnification(1.0);
}

void MainWindow::zoomIn()
{
    m_scrollView->setMagnification(m_scrollView->magnification() + kZoomStep);
}

void MainWindow::zoomOut()
{
    m_scrollView->setMagnification(m_scrollView->magnification() - kZoomStep);
}

void MainWindow::zoomToFit()
{
    m_scrollView->magnifyToFitContent();
}

// Looks the number up in the table. One that has no row there, such as 0 or 10, changes neither
// the zoom nor the title.
void MainWindow::ZoomTo(int item)
{
    for (const ZoomItem& entry : kZoomItems) {
        if (entry.item != item)
            continue;
        // The rectangle spans the full content width but is only 10 high, so that the width
        // decides the fit.
        if (item == kFitWidthItem)
            m_scrollView->magnifyToFit(QRectF(0, 0, m_scrollView->contentSize().width(), 10));
        else if (item == kFitPageItem)
            m_scrollView->magnifyToFitContent();
        else
            m_scrollView->setMagnification(entry.magnification);
        // Set last, because magnificationChanged makes updateZoomTitle() write a percentage. "Fit
        // Width" therefore stays on the button until the magnification or the scroll view changes
        // again.
        m_zoomPopupButton->setText(tr(entry.title));
        return;
    }
}

} // namespace lk
