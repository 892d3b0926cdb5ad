#pragma once
// Export tests open a project window on a copy of a project in a temporary folder, give it
// export configurations and an export folder, and read back what was written.

#include "project/ExportConfig.h"
#include "project/Model.h"
#include "workspace/window/ExportCommands.h"
#include "workspace/window/MainWindow.h"
#include "workspace/MyDocument.h"
#include "workspace/window/QMDocumentController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace lk::test {

inline QString defaultProjectPath()
{
    return QStringLiteral(LETTERKILN_SOURCE_DIR "/resources/defaultFont.LetterkilnProject");
}

inline ExportConfig exportConfig(const QString& filename, int type, float relativeSize = 1.0f, bool kerning = true,
                                 bool outline = false, bool overwrite = false)
{
    ExportConfig config;
    config.filename = filename;
    config.exportType = type;
    config.relativeSize = relativeSize;
    config.kerningInfo = kerning;
    config.outlineFlag = outline;
    config.overwrite = overwrite;
    return config;
}

inline MainWindow* openProjectCopy(const QString& source, const QTemporaryDir& folder)
{
    const QString copy = folder.filePath(QStringLiteral("project.LetterkilnProject"));
    QFile::remove(copy);
    if (!QFile::copy(source, copy))
        return nullptr;
    return QMDocumentController::shared().openDocument(copy);
}

// Sets the list and the folder without undo steps, as a project that arrived with them.
inline void giveExports(MainWindow& window, const QList<ExportConfig>& configs, const QString& folder)
{
    MyDocument& document = window.document();
    document.withoutUndoRegistration([&] {
        document.model().setValue(QStringLiteral("exportPath"), folder);
        document.model().setValue(QStringLiteral("exportConfigArray"), exportConfigArray(configs));
    });
}

inline ExportCommands* exportCommandsOf(MainWindow& window)
{
    return window.findChild<ExportCommands*>(QStringLiteral("exportCommands"));
}

// Runs every configuration and waits for the end; the outcomes in list order.
inline QList<ConfigurationOutcome> exportAndWait(ExportCommands& commands)
{
    QSignalSpy finished(&commands, &ExportCommands::exportFinished);
    commands.exportWithFileName();
    if (finished.isEmpty() && !finished.wait(60000))
        return {};
    return finished.first().first().value<QList<ConfigurationOutcome>>();
}

// The alerts open on a widget, newest last.
inline QList<QMessageBox*> openAlerts()
{
    QList<QMessageBox*> alerts;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            alerts.append(box);
    }
    return alerts;
}

inline void closeAlerts()
{
    for (QMessageBox* alert : openAlerts())
        alert->done(QMessageBox::Ok);
}

inline void closeAllWindows()
{
    closeAlerts();
    for (MainWindow* window : QMDocumentController::shared().windows()) {
        window->document().undoStack().setClean();
        window->close();
    }
    QTest::qWait(0);
}

} // namespace lk::test
