#include "workspace/WorkspaceTestSupport.h"
#include "workspace/window/QMDocumentController.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

// The editing half of the recovery test, run in a process of its own.
int editUntitledAndWait();
// The first process of the project lock test: opens a project and edits it as told on its input.
int openProjectAndEdit(const QString& path);

int main(int argc, char** argv)
{
    // Settings, recent files, versions and recovery files go to a folder of this run, never the
    // user's own.
    // (A process started by a test keeps the folders that test gave it.)
    const bool child = argc > 1
        && (std::strcmp(argv[1], "--edit-untitled-and-wait") == 0 || std::strcmp(argv[1], "--open-project-and-edit") == 0);
    QTemporaryDir home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        if (!child)
            qputenv(variable, QFile::encodeName(home.filePath(QString::fromLatin1(variable))));
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Letterkiln"));
    QApplication::setOrganizationName(QStringLiteral("Letterkiln"));
    lk::QMDocumentController controller;

    QStringList arguments = QApplication::arguments();
    if (child && arguments.value(1) == QStringLiteral("--open-project-and-edit"))
        return openProjectAndEdit(arguments.value(2));
    if (child)
        return editUntitledAndWait();
    return lk::test::runTestClasses(arguments);
}
