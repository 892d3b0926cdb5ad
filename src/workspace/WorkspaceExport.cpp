/*
 * Exports the configurations of a project in two stages. prepareConfigurationExport() checks a
 * configuration and either decides it at once or fills in the settings for its run;
 * runConfigurationExport() makes the folder and runs the generator. WorkspaceExporter takes a list
 * of prepared exports through the second stage, one worker thread at a time, and collects the
 * results in m_outcomes. The text functions turn those results into messages and return an empty
 * string when there is nothing to tell.
 */
#include "workspace/WorkspaceExport.h"

#include "generator/ExportOutputs.h"
#include "generator/GlyphGenerator.h"
#include "platform/Files.h"
#include "project/ProjectFile.h"
#include "project/SettingCatalogue.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace lk {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("WorkspaceExport", text);
}

ConfigurationOutcome failed(const QString& filename, const QString& reason)
{
    return ConfigurationOutcome{ConfigurationOutcome::Failed, filename, reason, {}};
}

// The folder the base path's file name lives in, which the file name may name below the export
// folder; made when missing.
std::optional<QString> makeParentFolder(const QString& basePath)
{
    const QString parent = deletingLastPathComponent(basePath);
    if (isDirectory(parent) || createFolderWithParents(parent))
        return std::nullopt;
    return tr("The folder %1 could not be created.").arg(parent);
}

} // namespace

// The first check that fails fills in decided and ends the work, and the settings then stay unset.
// Nothing is written and no folder is made at this stage; that waits for runConfigurationExport().
PreparedExport prepareConfigurationExport(const SettingsDictionary& savedSettings, const ExportConfig& config)
{
    PreparedExport prepared;
    prepared.filename = config.filename;
    const QString folder = savedSettings.stringForKey(settingKey::exportPath);
    if (folder.isEmpty()) {
        prepared.decided = failed(config.filename, tr("No export folder has been chosen."));
        return prepared;
    }
    if (!isDirectory(standardizePath(folder))) {
        prepared.decided = failed(config.filename, tr("The export folder %1 does not exist.").arg(folder));
        return prepared;
    }
    // The project may come from someone else: its file names must stay inside the export folder.
    if (config.filename.isEmpty()) {
        prepared.decided = failed(config.filename, tr("The file name is blank."));
        return prepared;
    }
    if (const std::optional<QString> problem = exportFilenameProblem(config.filename)) {
        prepared.decided = failed(config.filename, *problem);
        return prepared;
    }
    // One arg call fills both places, so a %2 within the folder's name is not taken for the second
    // place.
    prepared.basePath = standardizePath(QStringLiteral("%1/%2").arg(folder, config.filename));

    if (!config.overwrite) {
        // The paths depend on the export type and the outline flag, so a file that this
        // configuration would not write does not count.
        for (const QString& path : exportOutputPaths(prepared.basePath, config.exportType, config.outlineFlag)) {
            if (fileExists(path)) {
                prepared.decided = ConfigurationOutcome{ConfigurationOutcome::Skipped, config.filename, {}, {}};
                return prepared;
            }
        }
    }

    // The values below go into a copy, so those of one configuration do not reach the next.
    SettingsDictionary settings = deepCopyOfSettings(savedSettings);
    settings.setValue(settingKey::verbose, false);
    settings.setValue(settingKey::pngOutline, config.outlineFlag);
    settings.setValue(settingKey::relativeFontSize, double(config.relativeSize));
    settings.setValue(settingKey::exportType, config.exportType);
    settings.setValue(settingKey::exportKerningInfo, config.kerningInfo);
    settings.setValue(settingKey::enginePreset, config.enginePreset);
    // The key changes its meaning here: in the saved settings it holds the folder, for the
    // generator the folder with the file name, as in out/Title instead of out.
    settings.setValue(settingKey::exportPath, prepared.basePath);
    prepared.settings = std::move(settings);
    return prepared;
}

ConfigurationOutcome runConfigurationExport(const PreparedExport& prepared)
{
    if (prepared.decided)
        return *prepared.decided;
    if (const std::optional<QString> problem = makeParentFolder(prepared.basePath))
        return failed(prepared.filename, *problem);
    try {
        // A missing font or a refused run ends this configuration only, never the application.
        GlyphGenerator generator(prepared.settings);
        // The generator reports trouble in two ways, by an exception or through exportFailure, and
        // both end as a Failed outcome. Its warnings are passed on only when the export succeeded.
        generator.generateGlyphOutput();
        // Nothing of this configuration was written; its earlier files are as they were.
        if (generator.exportFailure)
            return failed(prepared.filename, *generator.exportFailure);
        return ConfigurationOutcome{ConfigurationOutcome::Exported, prepared.filename, {}, generator.exportWarnings};
    } catch (const std::exception& error) {
        return failed(prepared.filename, QString::fromStdString(error.what()));
    }
}

QString skippedFilesText(const QList<ConfigurationOutcome>& outcomes)
{
    QString skipped;
    for (const ConfigurationOutcome& outcome : outcomes) {
        if (outcome.kind == ConfigurationOutcome::Skipped)
            skipped += QStringLiteral("%1\n").arg(outcome.filename);
    }
    if (skipped.isEmpty())
        return {};
    return tr("The following files were not exported as they already existed at the chosen location and overwrite "
              "was not selected:\n\n%1")
        .arg(skipped);
}

QString failedExportsText(const QList<ConfigurationOutcome>& outcomes)
{
    QString failures;
    for (const ConfigurationOutcome& outcome : outcomes) {
        if (outcome.kind == ConfigurationOutcome::Failed)
            failures += QStringLiteral("%1: %2\n").arg(outcome.filename, outcome.reason);
    }
    if (failures.isEmpty())
        return {};
    return tr("The following configurations could not be exported:\n\n%1").arg(failures);
}

QString exportWarningsText(const QList<ConfigurationOutcome>& outcomes)
{
    QString text;
    for (const ConfigurationOutcome& outcome : outcomes) {
        if (outcome.warnings.isEmpty())
            continue;
        text += QStringLiteral("%1:\n").arg(outcome.filename);
        for (const QString& warning : outcome.warnings)
            text += QStringLiteral("  %1\n").arg(warning);
    }
    return text;
}

WorkspaceExporter::WorkspaceExporter(QList<PreparedExport> exports, QObject* parent)
    : QObject(parent)
    , m_exports(std::move(exports))
{
}

WorkspaceExporter::~WorkspaceExporter()
{
    // A configuration that has begun is written whole; the next one never starts.
    m_cancelled = true;
    // Blocks until the running configuration is done, because a QThread must not be deleted while
    // it runs. The handler for its finished signal can no longer be called once this object is
    // gone, so the thread is deleted here instead.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void WorkspaceExporter::start()
{
    // Call this only when no run is under way, as m_outcomes and m_thread describe a single run.
    // Connect to the signals first: the first configurationStarted, or finished for an empty list,
    // is emitted before this returns.
    m_outcomes.clear();
    m_cancelled = false;
    runNext();
}

void WorkspaceExporter::runNext()
{
    // Each configuration adds exactly one outcome, so the number of outcomes is the index of the
    // next: with 3 exports and 1 outcome, index 1 is due. After a cancel the list passed to
    // finished may be shorter than the list of exports.
    const qsizetype index = m_outcomes.size();
    if (m_cancelled || index == m_exports.size()) {
        Q_EMIT finished(m_outcomes);
        return;
    }
    Q_EMIT configurationStarted(index, m_exports.size());
    const PreparedExport& prepared = m_exports.at(index);
    if (prepared.decided) {
        m_outcomes.append(*prepared.decided);
        // Through the event loop, so that a long list of decided ones still lets the window paint.
        QTimer::singleShot(0, this, &WorkspaceExporter::runNext);
        return;
    }
    // The worker writes the outcome and the handler below reads it after the thread has ended, so
    // no lock is needed. Both hold a share of it, and prepared is captured as a copy, so the
    // worker uses no member of this object.
    auto outcome = std::make_shared<ConfigurationOutcome>();
    m_thread = QThread::create([outcome, prepared] { *outcome = runConfigurationExport(prepared); });
    // With this object as the context, the handler runs in this object's thread and not in the
    // worker.
    connect(m_thread, &QThread::finished, this, [this, outcome] {
        // The signal is emitted shortly before the thread has fully ended, so wait for the end
        // before deleting it.
        m_thread->wait();
        delete m_thread;
        // Cleared before runNext(), which may put the next thread here or emit finished, when
        // isRunning() has to be false.
        m_thread = nullptr;
        m_outcomes.append(*outcome);
        runNext();
    });
    m_thread->start();
}

} // namespace lk
