// What the window does when its screen changes: the glyphs are resolved and rendered again, as
// they are after any change of the screen's parameters; and the one alert for a render that left
// glyphs out.

#include "workspace/window/MainWindow.h"

#include "workspace/DocumentGlyphCache.h"
#include "workspace/MyDocument.h"

#include <QScreen>
#include <QShowEvent>
#include <QWindow>

namespace lk {

namespace {

// Device pixels per logical inch across: the logical resolution times the pixels per point.
double horizontalResolution(const QScreen* screen)
{
    return screen ? screen->logicalDotsPerInchX() * screen->devicePixelRatio() : 0;
}

} // namespace

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    QWindow* handle = windowHandle();
    if (m_watchingScreen || !handle)
        return;
    m_watchingScreen = true;
    connect(handle, &QWindow::screenChanged, this, [this](QScreen* screen) {
        watchScreen(screen);
        resolutionChanged();
    });
    watchScreen(handle->screen());
    m_screenDPI = horizontalResolution(handle->screen());
}

void MainWindow::watchScreen(QScreen* screen)
{
    for (const QMetaObject::Connection& connection : std::as_const(m_screenConnections))
        disconnect(connection);
    m_screenConnections.clear();
    m_watchedScreen = screen;
    if (!screen)
        return;
    // Qt has no signal of its own for a new device pixel ratio: it comes with a new logical
    // resolution, or with another screen.
    m_screenConnections.append(
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &MainWindow::resolutionChanged));
    m_screenConnections.append(
        connect(screen, &QScreen::physicalDotsPerInchChanged, this, &MainWindow::resolutionChanged));
}

void MainWindow::resolutionChanged()
{
    m_screenDPI = horizontalResolution(m_watchedScreen);
    m_document->glyphCache().updateGlyphCache();
}

void MainWindow::renderRefusalChanged()
{
    const std::optional<QString>& refusal = m_document->glyphCache().renderRefusal();
    if (!refusal) {
        m_renderRefusalShown = false;
        return;
    }
    if (m_renderRefusalShown)
        return;
    m_renderRefusalShown = true;
    showAlert(tr("Glyphs are left out of the atlas."), *refusal);
}

} // namespace lk
