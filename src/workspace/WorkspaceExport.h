#pragma once
// Export from the workspace, without widgets: each export configuration of a project runs the
// command line's road on a deep copy of the settings as they would be saved, adjusted for the
// configuration, with a headless generator of its own. Nothing here touches the document's live
// glyph records, and a configuration that cannot be exported says why instead of ending the
// application.

#include "project/ExportConfig.h"
#include "project/SettingsDictionary.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>

class QThread;

namespace lk {

struct ConfigurationOutcome {
    enum Kind { Exported, Skipped, Failed };
    Kind kind = Exported;
    QString filename;
    QString reason; // why it failed
    QStringList warnings; // what the engine preset found, one line each
};

// One configuration made ready to run: the settings its generator starts from and the base path
// of its files, or what was decided without running it (skipped or refused).
struct PreparedExport {
    QString filename;
    SettingsDictionary settings;
    QString basePath;
    std::optional<ConfigurationOutcome> decided;
};

// `savedSettings` is the project as it would be saved (a copy is made here); the export folder
// is its exportPath. With overwrite off, a configuration any of whose files exists is skipped.
PreparedExport prepareConfigurationExport(const SettingsDictionary& savedSettings, const ExportConfig& config);

// Runs the generator on the prepared settings. Never throws; safe on any thread.
ConfigurationOutcome runConfigurationExport(const PreparedExport& prepared);

// The alert texts for the configurations skipped for existing files and those that failed.
QString skippedFilesText(const QList<ConfigurationOutcome>& outcomes);
QString failedExportsText(const QList<ConfigurationOutcome>& outcomes);
// The engine presets' findings, under the name of each configuration that has any.
QString exportWarningsText(const QList<ConfigurationOutcome>& outcomes);

// Runs prepared exports one after the other on a thread of its own, so that the window keeps
// repainting; a cancel stops before the next configuration. Deletes its thread when done.
class WorkspaceExporter : public QObject {
    Q_OBJECT

public:
    explicit WorkspaceExporter(QList<PreparedExport> exports, QObject* parent = nullptr);
    ~WorkspaceExporter() override;

    void start();
    void cancel() { m_cancelled = true; }
    bool isRunning() const { return m_thread != nullptr; }
    qsizetype count() const { return m_exports.size(); }

Q_SIGNALS:
    // Before configuration `index` (from 0) runs.
    void configurationStarted(qsizetype index, qsizetype count);
    // Once, on the thread that started the export; the list holds every configuration that ran
    // or was decided before it, in order.
    void finished(const QList<ConfigurationOutcome>& outcomes);

private:
    void runNext();

    QList<PreparedExport> m_exports;
    QList<ConfigurationOutcome> m_outcomes;
    QThread* m_thread = nullptr;
    std::atomic<bool> m_cancelled{false};
};

} // namespace lk

Q_DECLARE_METATYPE(lk::ConfigurationOutcome)
