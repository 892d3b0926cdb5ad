/*
 * Takes a chosen version from a list to a window of its own and, on request, back into the
 * project. browseVersions returns while its dialog is still open; the dialog's accepted signal
 * later calls openVersion, which loads the version into a fresh document and puts a banner on the
 * new window. Restore on that banner copies the settings from the version's document to the
 * original one. The two windows can close in either order, so the banner holds the original
 * through a QPointer.
 */
#include "workspace/window/VersionBrowser.h"

#include "project/ProjectFile.h"
#include "workspace/window/MainWindow.h"
#include "workspace/MyDocument.h"
#include "workspace/ProjectVersions.h"
#include "workspace/window/QMDocumentController.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace lk {

namespace {

QString versionTitle(const ProjectVersion& version)
{
    return MainWindow::tr("Version %1, saved %2")
        .arg(version.number)
        .arg(QLocale().toString(version.saved, QLocale::ShortFormat));
}

QWidget* versionBanner(MainWindow& versionWindow, QPointer<MainWindow> original, const ProjectVersion& version)
{
    auto* banner = new QWidget;
    banner->setObjectName(QStringLiteral("versionBanner"));
    auto* layout = new QHBoxLayout(banner);
    layout->addWidget(new QLabel(versionTitle(version)), 1);
    auto* restore = new QPushButton(MainWindow::tr("Restore"));
    restore->setObjectName(QStringLiteral("restoreButton"));
    auto* done = new QPushButton(MainWindow::tr("Done"));
    done->setObjectName(QStringLiteral("doneButton"));
    layout->addWidget(restore);
    layout->addWidget(done);
    MainWindow* shown = &versionWindow;
    QObject::connect(done, &QPushButton::clicked, shown, &QWidget::close);
    // If the original window was closed in the meantime, the QPointer is null and Restore just
    // closes this window. The close comes last because the settings are read from this window's
    // document.
    QObject::connect(restore, &QPushButton::clicked, shown, [shown, original] {
        if (original) {
            original->document().replaceSettings(shown->document().model().modelDictionary(),
                                                 MainWindow::tr("Restore Version"));
            original->raise();
            original->activateWindow();
        }
        shown->close();
    });
    return banner;
}

} // namespace

MainWindow* openVersion(MainWindow& window, const ProjectVersion& version)
{
    auto document = std::make_unique<MyDocument>();
    // A value here is the error text. On failure the unique_ptr frees the document and no window
    // is made.
    if (auto error = document->readFromFile(version.path)) {
        window.showAlert(MainWindow::tr("The version could not be opened."), *error);
        return nullptr;
    }
    document->setViewingMode(true);
    auto* versionWindow = new MainWindow(std::move(document));
    versionWindow->setWindowTitle(window.document().displayName() + QStringLiteral(" \u2014 ") + versionTitle(version));
    versionWindow->addBanner(versionBanner(*versionWindow, QPointer<MainWindow>(&window), version));
    return QMDocumentController::shared().addWindow(versionWindow);
}

void browseVersions(MainWindow& window)
{
    // An untitled document has no file to look versions up by, so it ends in the same alert as a
    // saved one without versions.
    const QList<ProjectVersion> versions =
        window.document().isUntitled() ? QList<ProjectVersion>() : ProjectVersions(window.document().filePath()).versions();
    if (versions.isEmpty()) {
        window.showAlert(MainWindow::tr("No earlier versions."),
                         MainWindow::tr("Earlier versions are kept each time the project is saved."));
        return;
    }
    auto* dialog = new QDialog(&window);
    dialog->setObjectName(QStringLiteral("versionsDialog"));
    dialog->setWindowTitle(MainWindow::tr("Browse Versions"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(dialog);
    auto* list = new QListWidget(dialog);
    for (const ProjectVersion& version : versions)
        list->addItem(versionTitle(version));
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemActivated, dialog, &QDialog::accept);
    // This runs after browseVersions has returned, so it keeps its own copy of the list; a
    // reference to the local would dangle. Rows were added in list order, so row 2 is versions[2],
    // and the range check turns away the -1 that currentRow gives when nothing is selected.
    QObject::connect(dialog, &QDialog::accepted, &window, [&window, list, versions] {
        const int row = list->currentRow();
        if (row >= 0 && row < versions.size())
            openVersion(window, versions[row]);
    });
    dialog->open();
}

} // namespace lk
