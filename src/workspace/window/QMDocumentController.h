#pragma once
// The one document controller of the windowed application: it opens and makes projects,
// keeps their windows, brings an already open project to the front, keeps the recent files,
// and carries the commands that belong to the application rather than to one project
// (help, feedback, about).

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

namespace lk {

class MainWindow;

class QMDocumentController : public QObject {
    Q_OBJECT

public:
    QMDocumentController();
    ~QMDocumentController() override;

    // The controller of the running application; exactly one exists while windows do.
    static QMDocumentController& shared();

    // A new untitled project in its own window.
    MainWindow* newDocument();
    // Opens the project in a window, or brings its window to the front when it is open already.
    // A file that is not a project opens nothing: an alert names it (on `alertWindow` when given).
    MainWindow* openDocument(const QString& path, QWidget* alertWindow = nullptr);
    // Start-up: every untitled project that an earlier run left in its recovery file (the
    // process ended before it was saved) opens again, edited, with a note saying so.
    QList<MainWindow*> openRecoveredProjects();
    // Start-up with the program's arguments: opens the projects named, or an untitled one when
    // none opens; files that are not projects are named in an alert on the front window.
    void openAtLaunch(const QStringList& paths);

    // The open panel.
    void showOpenDialog(QWidget* parent);

    // Keeps and shows a window made elsewhere (a version's window).
    MainWindow* addWindow(MainWindow* window);

    QList<MainWindow*> windows() const;
    MainWindow* windowForFile(const QString& path) const;
    // The project window in front, or none.
    MainWindow* currentWindow() const;

    // Most recent first, at most kMaxRecentFiles, kept in the user's settings.
    static constexpr int kMaxRecentFiles = 10;
    QStringList recentFiles() const;
    void noteRecentFile(const QString& path);
    void clearRecentFiles();

    void openHelpURL();
    void showFeedbackDialog();
    void showAbout(QWidget* parent);

Q_SIGNALS:
    void recentFilesChanged();
    void windowsChanged();

private:
    // The window of the project, opened or raised; none, with the reason, for a file that is not one.
    MainWindow* tryOpenDocument(const QString& path, QString& error);

    // Held as plain objects: a window is announced destroyed after it stopped being a MainWindow.
    QList<QPointer<QObject>> m_windows;
};

} // namespace lk
