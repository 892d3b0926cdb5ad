#pragma once
// Export from a project window: the export sheet and its commands (validation, the export
// folder, duplication), the export of every configuration with a progress dialog and the alerts
// at its end, and sharing the saved project file. One per window.

#include "workspace/WorkspaceExport.h"

#include <QObject>
#include <QPointer>

class QProgressDialog;

namespace lk {

class ExportSheet;
class MainWindow;

class ExportCommands : public QObject {
    Q_OBJECT

public:
    explicit ExportCommands(MainWindow& window);
    ~ExportCommands() override;

    // The sheet is made on first use and kept.
    ExportSheet* sheet();
    // The folder the export writes into (a relative export path is taken from the project's folder).
    QString exportFolder() const;

    // Checks every configuration's files again, then shows the sheet on the window.
    void exportSettings();
    // With a valid list: exports every configuration, then closes the sheet.
    void exportFiles();
    void exportFromSheet() { exportFiles(); }
    // Closes the sheet when the list is valid; otherwise it stays open and says why.
    void closeExportSheet();
    // The first problem of the list as an alert, with its configuration selected; false then.
    bool exportConfigIsValid();
    void browseExportLocation();
    void duplicateExportConfig();
    // Every configuration in list order; alerts at the end for skipped and failed ones.
    void exportWithFileName();
    bool isExporting() const { return m_exporter != nullptr; }

    // Sharing: the file as saved on disk. A project never saved cannot be shared.
    void showInFileManager();
    void copyPath();

Q_SIGNALS:
    // After the last configuration, with what became of each.
    void exportFinished(const QList<ConfigurationOutcome>& outcomes);

private:
    // File > Export names the folder it writes into.
    void showFolderInCommand();
    void recheckExistingFiles();
    QWidget* alertParent();
    void showAlert(const QString& title, const QString& text);
    bool canShare();
    void exportDone(const QList<ConfigurationOutcome>& outcomes);

    MainWindow& m_window;
    QPointer<ExportSheet> m_sheet;
    WorkspaceExporter* m_exporter = nullptr;
    QPointer<QProgressDialog> m_progress;
    bool m_closeSheetAfterExport = false;
};

// Makes the window's ExportCommands and connects the export and sharing menu commands to it.
ExportCommands* installExportCommands(MainWindow& window);

} // namespace lk
