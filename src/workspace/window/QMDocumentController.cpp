/*
 * Opens projects into windows and keeps track of those windows until they are destroyed. Files go
 * through tryOpenDocument(), which reuses a window that already shows the file or reads a new
 * document. New, opened and recovered projects all end in addWindow(), which places, records and
 * shows the window and drops its entry when it is destroyed. The list of windows lives in memory,
 * while the recent files are read from and written to QSettings on each use. The controller must
 * be constructed before shared() is called, and a second one must not exist beside it.
 */
#include "workspace/window/QMDocumentController.h"

#include "platform/ApplicationInfo.h"
#include "platform/DiagnosticLog.h"
#include "workspace/window/MainWindow.h"
#include "workspace/window/WindowPlacement.h"
#include "workspace/MyDocument.h"

#include <QApplication>
#include <QDir>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

namespace lk {

namespace {

// Set by the constructor and cleared by the destructor. It does not own the controller; whoever
// created it does.
QMDocumentController* g_shared = nullptr;
const QString kRecentFilesKey = QStringLiteral("recentFiles");

} // namespace

QMDocumentController::QMDocumentController()
{
    Q_ASSERT(!g_shared);
    g_shared = this;
}

QMDocumentController::~QMDocumentController()
{
    // The controller deletes the windows that are still open. The list is copied and emptied
    // first, and each window is disconnected before its deletion, so the destroyed handler does
    // not run and emit signals from a half-destroyed controller.
    const QList<MainWindow*> open = windows();
    m_windows.clear();
    for (MainWindow* window : open) {
        disconnect(window, nullptr, this, nullptr);
        delete window;
    }
    // Cleared last, so code that runs while the windows are deleted can still call shared().
    g_shared = nullptr;
}

QMDocumentController& QMDocumentController::shared()
{
    Q_ASSERT(g_shared);
    return *g_shared;
}

MainWindow* QMDocumentController::addWindow(MainWindow* window)
{
    // Taken before the new window is appended, so its last entry is the previously added window,
    // which serves as the reference for placing. The first window gets none.
    const QList<MainWindow*> open = windows();
    placeNewWindow(*window, window->size(), open.isEmpty() ? nullptr : open.constLast());
    m_windows.append(window);
    connect(window, &QObject::destroyed, this, [this] {
        // isNull() only: comparing with nullptr casts the dying QObject back to a MainWindow.
        m_windows.removeIf([](const QPointer<QObject>& open) { return open.isNull(); });
        Q_EMIT windowsChanged();
    });
    window->show();
    Q_EMIT windowsChanged();
    return window;
}

MainWindow* QMDocumentController::newDocument()
{
    return addWindow(new MainWindow(std::make_unique<MyDocument>()));
}

// Shows no alert itself: null means failure, with the reason in error. That lets openDocument()
// alert at once and openAtLaunch() gather several reasons.
MainWindow* QMDocumentController::tryOpenDocument(const QString& path, QString& error)
{
    if (MainWindow* open = windowForFile(path)) {
        open->raise();
        open->activateWindow();
        return open;
    }
    // The file is read before a window is made, so a refused file leaves no empty window behind
    // and the document is freed on return.
    auto document = std::make_unique<MyDocument>();
    if (auto refusal = document->readFromFile(path)) {
        error = *refusal;
        return nullptr;
    }
    noteRecentFile(document->filePath());
    return addWindow(new MainWindow(std::move(document)));
}

MainWindow* QMDocumentController::openDocument(const QString& path, QWidget* alertWindow)
{
    QString error;
    if (MainWindow* window = tryOpenDocument(path, error))
        return window;
    // A project window shows the alert its own way; for another widget, or none, a message box is
    // used that waits until it is dismissed.
    if (auto* window = qobject_cast<MainWindow*>(alertWindow))
        window->showAlert(tr("The project could not be opened."), error);
    else
        QMessageBox::warning(alertWindow, tr("The project could not be opened."), error);
    return nullptr;
}

QList<MainWindow*> QMDocumentController::openRecoveredProjects()
{
    QList<MainWindow*> recovered;
    const QDir folder(MyDocument::recoveryFolder());
    // Sorting by time puts the newest first and Reversed turns that round, so the oldest opens
    // first and the most recent work ends up in the last window.
    const QStringList files =
        folder.entryList({QStringLiteral("*.") + MyDocument::fileExtension()}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QString& name : files) {
        auto document = std::make_unique<MyDocument>();
        // One unreadable recovery file is logged and passed over, so the others still open.
        if (auto error = document->readRecoveryFile(folder.filePath(name))) {
            logDiagnostic(*error);
            continue;
        }
        MainWindow* window = addWindow(new MainWindow(std::move(document)));
        window->showAlert(tr("Unsaved work was recovered."),
                          tr("Letterkiln ended before this untitled project was saved. Its last state has been "
                             "recovered; save it to keep it."));
        recovered.append(window);
    }
    return recovered;
}

void QMDocumentController::openAtLaunch(const QStringList& paths)
{
    // Gathered for later, as there may be no window yet to show an alert on. With two bad paths
    // out of three, one alert lists two reasons, each on its own line.
    QStringList errors;
    for (const QString& path : paths) {
        QString error;
        if (!tryOpenDocument(path, error))
            errors.append(error);
    }
    // Comes before the check for an empty list, so a recovered project spares the user an extra
    // untitled window.
    openRecoveredProjects();
    if (windows().isEmpty())
        newDocument();
    // At least one window exists by now, so taking the last one is valid.
    if (!errors.isEmpty())
        windows().constLast()->showAlert(tr("The project could not be opened."), errors.join(QLatin1Char('\n')));
}

void QMDocumentController::showOpenDialog(QWidget* parent)
{
    auto* dialog = new QFileDialog(parent, tr("Open"), QString(),
                                   tr("Letterkiln projects (*.%1)").arg(MyDocument::fileExtension()));
    dialog->setObjectName(QStringLiteral("openDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::WindowModal);
    // The parent is held weakly because it may be destroyed while the files are being opened; the
    // alerts then have no parent. Each file that fails gets its own alert, and the rest are still
    // tried.
    connect(dialog, &QFileDialog::filesSelected, this, [this, parent = QPointer<QWidget>(parent)](const QStringList& paths) {
        for (const QString& path : paths)
            openDocument(path, parent);
    });
    dialog->open();
}

// Lists the windows in the order they were added, which callers use when they take the last one as
// the newest.
QList<MainWindow*> QMDocumentController::windows() const
{
    QList<MainWindow*> list;
    // A window being destroyed is no longer a MainWindow: qobject_cast leaves it out.
    for (const QPointer<QObject>& window : m_windows) {
        if (auto* mainWindow = qobject_cast<MainWindow*>(window.data()))
            list.append(mainWindow);
    }
    return list;
}

MainWindow* QMDocumentController::windowForFile(const QString& path) const
{
    // Canonical paths resolve links and relative parts, so two routes to one file compare equal.
    // The result is empty for a file that does not exist, and without the test below it could
    // match an open project whose file is gone.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (wanted.isEmpty())
        return nullptr;
    for (MainWindow* window : windows()) {
        const MyDocument& document = window->document();
        // Windows in viewing mode are passed over even if their path matches, so opening the file
        // does not raise one of them in place of the project.
        if (!document.isViewingMode() && !document.isUntitled()
            && QFileInfo(document.filePath()).canonicalFilePath() == wanted)
            return window;
    }
    return nullptr;
}

MainWindow* QMDocumentController::currentWindow() const
{
    // The active window may be a dialog or belong to no project; the most recently added window is
    // then the answer.
    if (auto* active = qobject_cast<MainWindow*>(QApplication::activeWindow()))
        return active;
    const QList<MainWindow*> list = windows();
    return list.isEmpty() ? nullptr : list.last();
}

QStringList QMDocumentController::recentFiles() const
{
    return QSettings().value(kRecentFilesKey).toStringList();
}

void QMDocumentController::noteRecentFile(const QString& path)
{
    QStringList files = recentFiles();
    // Removed before it is put in front, so a path moves up instead of appearing twice: noting c
    // in a, b, c gives c, a, b. An eleventh path pushes out the oldest.
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kMaxRecentFiles)
        files.removeLast();
    QSettings().setValue(kRecentFilesKey, files);
    Q_EMIT recentFilesChanged();
}

void QMDocumentController::clearRecentFiles()
{
    QSettings().remove(kRecentFilesKey);
    Q_EMIT recentFilesChanged();
}

void QMDocumentController::openHelpURL()
{
    QDesktopServices::openUrl(helpPage());
}

void QMDocumentController::showFeedbackDialog()
{
    QUrl mail(QStringLiteral("mailto:") + supportMailAddress());
    QUrlQuery query;
    // Going through QUrlQuery keeps the space in the subject from breaking the mail address URL.
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Letterkiln %1").arg(applicationVersion()));
    mail.setQuery(query);
    QDesktopServices::openUrl(mail);
}

void QMDocumentController::showAbout(QWidget* parent)
{
    // The text is shown as HTML, so both inserted strings are escaped. They are passed in one
    // arg() call, so a percent sign and digit in the first is not taken for a place to put the
    // second.
    QMessageBox::about(parent, tr("About Letterkiln"),
                       QStringLiteral("<b>Letterkiln</b><br>%1<br><br>%2")
                           .arg(applicationVersion().toHtmlEscaped(), noticeLine().toHtmlEscaped()));
}

} // namespace lk
