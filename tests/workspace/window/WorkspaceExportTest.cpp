// Export from the workspace: the files equal the command line's, the skip rule protects every
// file of a configuration, hostile file names never leave the export folder, and failures are
// reported while the other configurations are still exported.
#include "workspace/window/WindowExportTestSupport.h"
#include "workspace/WorkspaceTestSupport.h"

#include "platform/FontService.h"

#include <QDirIterator>
#include <QProcess>

using namespace lk;
using namespace lk::test;

namespace {

// Lists folders as well as files, as paths relative to the folder, so a folder that an export
// merely created shows up too. QDirIterator promises no order, so the list is sorted; that lets
// two folders be compared with a plain QCOMPARE. An empty folder gives an empty list.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace

// Each test opens a copy of a project in its own temporary folder, sets configurations and an
// export folder with giveExports, and runs them through the window's ExportCommands. It then
// checks the outcomes, which come in list order, against the files on disk and the open alerts.
// The document controller and the alerts belong to the whole process, so each test relies on the
// one before having left no windows or alerts behind.
class WorkspaceExportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function, also when a failed check left it early. An
    // alert left open would be counted by the next test, since openAlerts looks at all top-level
    // widgets. The test's local temporary folders are already gone when the windows are closed
    // here.
    void cleanup() { closeAllWindows(); }

    void everyConfigurationEqualsTheCommandLinesFiles()
    {
        QTemporaryDir temp;
        MainWindow* window = openProjectCopy(defaultProjectPath(), temp);
        QVERIFY(window);
        // One folder for the window's export and one for the command line's. Both start empty and
        // get the same base names, so their listings can be compared directly.
        const QString sheetFolder = temp.filePath(QStringLiteral("sheet"));
        const QString lineFolder = temp.filePath(QStringLiteral("line"));
        QDir().mkpath(sheetFolder);
        QDir().mkpath(lineFolder);

        // A configuration and the switches that ask the command line for the same export. The two
        // halves must be changed together: type 1 at size 0.5, for instance, goes with XML-fnt and
        // "-rfs 0.5", and kerning set to false goes with "-nk".
        struct Case {
            ExportConfig config;
            QStringList switches;
        };
        const QList<Case> cases = {
            {exportConfig(QStringLiteral("text"), 0), {QStringLiteral("-fo"), QStringLiteral("PlainText-fnt")}},
            {exportConfig(QStringLiteral("xml-half"), 1, 0.5f),
             {QStringLiteral("-fo"), QStringLiteral("XML-fnt"), QStringLiteral("-rfs"), QStringLiteral("0.5")}},
            {exportConfig(QStringLiteral("text-half-outline"), 0, 0.5f, true, true),
             {QStringLiteral("-fo"), QStringLiteral("PlainText-fnt"), QStringLiteral("-rfs"), QStringLiteral("0.5"),
              QStringLiteral("-ol")}},
            {exportConfig(QStringLiteral("binary-unkerned"), 4, 1.0f, false),
             {QStringLiteral("-fo"), QStringLiteral("Binary-fnt"), QStringLiteral("-nk")}},
        };
        QList<ExportConfig> configs;
        for (const Case& c : cases)
            configs.append(c.config);
        // Sets the values without undo steps, so the document is still unedited before the export
        // and the isEdited check further down tests the export alone.
        giveExports(*window, configs, sheetFolder);

        const QList<ConfigurationOutcome> outcomes = exportAndWait(*exportCommandsOf(*window));
        // The size comes first because exportAndWait returns an empty list when the export does
        // not finish within 60 seconds; the loop below would pass over an empty list without
        // checking anything.
        QCOMPARE(outcomes.size(), cases.size());
        for (const ConfigurationOutcome& outcome : outcomes)
            QCOMPARE(outcome.kind, ConfigurationOutcome::Exported);
        QVERIFY(openAlerts().isEmpty());
        // Exporting is no edit.
        QVERIFY(!window->document().isEdited());

        for (const Case& c : cases) {
            QProcess line;
            // The command line reads the original project, not the window's copy, and takes the
            // output as a path without an ending. The file name is the configuration's own, so
            // both sides write the same relative names.
            line.start(QStringLiteral(LETTERKILN_BINARY),
                       QStringList{defaultProjectPath(), lineFolder + QLatin1Char('/') + c.config.filename} + c.switches);
            QVERIFY(line.waitForFinished(60000));
            QCOMPARE(line.exitCode(), 0);
        }
        // Names are compared before contents: a file present on one side only fails here, while
        // the byte comparison below walks just the window's list. The fixed count also rules out
        // two equal but empty listings.
        const QStringList written = filesUnder(sheetFolder);
        QCOMPARE(written, filesUnder(lineFolder));
        QCOMPARE(written.size(), 9); // four control files, four atlases, one outline picture
        for (const QString& name : written)
            QVERIFY2(fileBytes(sheetFolder + QLatin1Char('/') + name) == fileBytes(lineFolder + QLatin1Char('/') + name),
                     qPrintable(name));
    }

    // A preset's configuration writes what the command line's -en writes; what its engine cannot
    // read, and an unknown preset, are told per configuration and in one alert.
    void presetsExportAsTheCommandLineAndTellWhatTheEngineCannotRead()
    {
        QTemporaryDir temp;
        MainWindow* window = openProjectCopy(defaultProjectPath(), temp);
        QVERIFY(window);
        const QString sheetFolder = temp.filePath(QStringLiteral("sheet"));
        const QString lineFolder = temp.filePath(QStringLiteral("line"));
        QDir().mkpath(sheetFolder);
        QDir().mkpath(lineFolder);
        ExportConfig godot = exportConfig(QStringLiteral("godot"), 0);
        godot.enginePreset = QStringLiteral("godot");
        // Type 0 is chosen on purpose: plain text is a format the preset's engine does not read,
        // so this configuration must be exported and carry a warning.
        ExportConfig phaserAsText = exportConfig(QStringLiteral("phaser"), 0);
        phaserAsText.enginePreset = QStringLiteral("phaser");
        ExportConfig unknown = exportConfig(QStringLiteral("unknown"), 0);
        unknown.enginePreset = QStringLiteral("unreal-5");
        giveExports(*window, {godot, phaserAsText, unknown}, sheetFolder);

        const QList<ConfigurationOutcome> outcomes = exportAndWait(*exportCommandsOf(*window));
        QCOMPARE(outcomes.size(), 3);
        for (const ConfigurationOutcome& outcome : outcomes)
            QCOMPARE(outcome.kind, ConfigurationOutcome::Exported);
        // Warnings leave the kind at Exported, as the loop above has checked. Godot with type 0
        // has none, and the other two have exactly one each.
        QCOMPARE(outcomes[0].warnings, QStringList());
        QCOMPARE(outcomes[1].warnings,
                 QStringList{QStringLiteral("Phaser: PlainText-fnt files, Phaser reads XML-fnt or XML-xml")});
        QCOMPARE(outcomes[2].warnings,
                 QStringList{QStringLiteral("Unknown engine preset \"unreal-5\": exported as generic BMFont")});
        // Two of the three configurations have warnings, yet a single alert is expected, holding
        // both texts.
        const QList<QMessageBox*> alerts = openAlerts();
        QCOMPARE(alerts.size(), 1);
        QVERIFY(alerts.first()->text().contains(QStringLiteral("unreal-5")));
        QVERIFY(alerts.first()->text().contains(QStringLiteral("Phaser reads")));

        // Only godot is run with "-en". The other two are compared with a plain PlainText-fnt run,
        // which pins down that their presets add a warning but leave the written files unchanged.
        const struct {
            const char* name;
            QStringList switches;
        } lines[] = {
            {"godot", {QStringLiteral("-en"), QStringLiteral("godot")}},
            {"phaser", {QStringLiteral("-fo"), QStringLiteral("PlainText-fnt")}},
            {"unknown", {QStringLiteral("-fo"), QStringLiteral("PlainText-fnt")}},
        };
        for (const auto& line : lines) {
            QProcess run;
            run.start(QStringLiteral(LETTERKILN_BINARY),
                      QStringList{defaultProjectPath(), lineFolder + QLatin1Char('/') + QLatin1String(line.name)}
                          + line.switches);
            QVERIFY(run.waitForFinished(60000));
            QCOMPARE(run.exitCode(), 0);
            for (const char* ending : {".fnt", ".png"}) {
                const QString name = QLatin1String(line.name) + QLatin1String(ending);
                QVERIFY2(fileBytes(sheetFolder + QLatin1Char('/') + name) == fileBytes(lineFolder + QLatin1Char('/') + name),
                         qPrintable(name));
            }
        }
    }

    void configurationsWithAnyExistingFileAreSkippedAndListed()
    {
        QTemporaryDir temp;
        MainWindow* window = openProjectCopy(defaultProjectPath(), temp);
        QVERIFY(window);
        const QString folder = temp.filePath(QStringLiteral("out"));
        // Makes the export folder and, inside it, an empty sprites.atlas folder. Being there is
        // enough to protect the type 6 configuration; it needs no content.
        QDir().mkpath(folder + QStringLiteral("/sprites.atlas"));
        const QByteArray mine("mine");
        // Only the atlas, only the control file, only the glyph folder: each protects its export.
        for (const QString& name : {QStringLiteral("atlas-only.png"), QStringLiteral("control-only.fnt")}) {
            // The file is closed when it goes out of scope at the end of each round, so its bytes
            // are on disk before the export looks at the folder.
            QFile file(folder + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(mine);
        }
        // None of these sets overwrite, which exportConfig leaves false, so the skip rule applies
        // to them all. "fresh" comes last to show that three skipped configurations do not stop
        // the one after them.
        giveExports(*window,
                    {exportConfig(QStringLiteral("atlas-only"), 0), exportConfig(QStringLiteral("control-only"), 0),
                     exportConfig(QStringLiteral("sprites"), 6), exportConfig(QStringLiteral("fresh"), 0)},
                    folder);

        const QList<ConfigurationOutcome> outcomes = exportAndWait(*exportCommandsOf(*window));
        QCOMPARE(outcomes.size(), 4);
        QCOMPARE(outcomes[0].kind, ConfigurationOutcome::Skipped);
        QCOMPARE(outcomes[1].kind, ConfigurationOutcome::Skipped);
        QCOMPARE(outcomes[2].kind, ConfigurationOutcome::Skipped);
        QCOMPARE(outcomes[3].kind, ConfigurationOutcome::Exported);
        QCOMPARE(fileBytes(folder + QStringLiteral("/atlas-only.png")), mine);
        QCOMPARE(fileBytes(folder + QStringLiteral("/control-only.fnt")), mine);
        // The missing partner files matter as much as the untouched ones: atlas-only.png alone
        // existed, and atlas-only.fnt must still not be written beside it.
        QVERIFY(!QFile::exists(folder + QStringLiteral("/atlas-only.fnt")));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/sprites.skf")));
        QVERIFY(QFile::exists(folder + QStringLiteral("/fresh.fnt")));

        const QList<QMessageBox*> alerts = openAlerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts[0]->windowTitle(), QStringLiteral("Files already exist"));
        QCOMPARE(alerts[0]->text(), QStringLiteral("The following files were not exported as they already existed at the "
                                                   "chosen location and overwrite was not selected:\n\n"
                                                   "atlas-only\ncontrol-only\nsprites\n"));
    }

    void hostileFileNamesAreRefusedAndNothingLeavesTheFolder()
    {
        const QStringList hostile = {
            QStringLiteral("../escape"),
            QStringLiteral("sub/../../escape"),
            QStringLiteral("/tmp/absolute"),
            QStringLiteral("..\\escape"),
            QStringLiteral("C:escape"),
            QStringLiteral("name\u0000tail"),
            QStringLiteral("line\nbreak"),
            QStringLiteral("quote\"d"),
            QStringLiteral("sub//name"),
            QStringLiteral("sub/."),
            QString(300, QLatin1Char('n')),
            QString(245, QLatin1Char('n')), // fits alone, not with "@2x~iphone.skf"
        };
        // Every name is validated in a list of its own, so the reported index must be 0. An empty
        // optional means that the list was accepted.
        for (const QString& name : hostile) {
            const std::optional<ExportConfigProblem> problem = validateExportConfigs({exportConfig(name, 0)});
            QVERIFY2(problem, qPrintable(name));
            QCOMPARE(problem->title, QStringLiteral("Invalid Filename"));
            QCOMPARE(problem->index, 0);
        }
        // A sub-folder inside the export folder is fine, and so is a long name that fits.
        QVERIFY(!validateExportConfigs({exportConfig(QStringLiteral("fonts/title"), 0)}));
        // The longest name that fits: 241 characters plus the 14 of "@2x~iphone.skf" make 255, the
        // usual limit for one file name. The 245 in the list above would make 259, and it is
        // refused even for type 0.
        QVERIFY(!validateExportConfigs({exportConfig(QString(241, QLatin1Char('n')), 8)}));

        // A project that arrives with such names exports none of them.
        QTemporaryDir temp;
        MainWindow* window = openProjectCopy(defaultProjectPath(), temp);
        QVERIFY(window);
        // The folder lies three levels deep so that a climbing name would still land inside the
        // temporary folder, where the listing sees it: from a/b/out, both "../escape" and
        // "sub/../../escape" lead to a/b/escape.
        const QString folder = temp.filePath(QStringLiteral("a/b/out"));
        QDir().mkpath(folder);
        QList<ExportConfig> configs;
        // Overwrite is on for these, so the skip rule cannot be the reason why nothing is written.
        // The model is set directly, without validateExportConfigs, so the export itself has to
        // refuse the names.
        for (const QString& name : hostile)
            configs.append(exportConfig(name, 0, 1.0f, true, false, true));
        configs.append(exportConfig(QStringLiteral("fonts/title"), 0));
        giveExports(*window, configs, folder);
        const QStringList before = filesUnder(temp.path());

        const QList<ConfigurationOutcome> outcomes = exportAndWait(*exportCommandsOf(*window));
        QCOMPARE(outcomes.size(), configs.size());
        for (qsizetype i = 0; i < hostile.size(); ++i)
            QCOMPARE(outcomes[i].kind, ConfigurationOutcome::Failed);
        QCOMPARE(outcomes.last().kind, ConfigurationOutcome::Exported);
        // Taking away what was there before leaves just what the export added, still in sorted
        // order. The sub-folder is listed too, as filesUnder includes folders.
        QStringList after = filesUnder(temp.path());
        for (const QString& name : before)
            after.removeOne(name);
        QCOMPARE(after, (QStringList{QStringLiteral("a/b/out/fonts"), QStringLiteral("a/b/out/fonts/title.fnt"),
                                     QStringLiteral("a/b/out/fonts/title.png")}));
    }

    void aRelativeExportFolderIsTheProjectsNeighbourWhereverTheProgramStarted()
    {
        QTemporaryDir temp;
        QTemporaryDir elsewhere;
        MainWindow* window = openProjectCopy(defaultProjectPath(), temp);
        QVERIFY(window);
        // Both places get a "fonts" folder. If the path were resolved against the current folder,
        // the export would find one there and its files would show up in the wrong listing.
        QVERIFY(QDir(temp.path()).mkpath(QStringLiteral("fonts")));
        QVERIFY(QDir(elsewhere.path()).mkpath(QStringLiteral("fonts")));
        giveExports(*window, {exportConfig(QStringLiteral("beside"), 0)}, QStringLiteral("fonts"));
        const QString started = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));

        // The menu names the folder; the sheet shows it whole.
        QCOMPARE(window->actions().exportFiles->text(), QStringLiteral("&Export into \"fonts\"..."));
        QCOMPARE(window->actions().exportFiles->toolTip(), temp.filePath(QStringLiteral("fonts")));
        const QList<ConfigurationOutcome> outcomes = exportAndWait(*exportCommandsOf(*window));
        QDir::setCurrent(started);
        QCOMPARE(outcomes.size(), 1);
        QCOMPARE(outcomes[0].kind, ConfigurationOutcome::Exported);
        QCOMPARE(filesUnder(temp.filePath(QStringLiteral("fonts"))),
                 (QStringList{QStringLiteral("beside.fnt"), QStringLiteral("beside.png")}));
        QVERIFY(filesUnder(elsewhere.filePath(QStringLiteral("fonts"))).isEmpty());

        // Untitled, a relative folder has nothing to start from: the export says so and writes nothing.
        MainWindow* untitled = QMDocumentController::shared().newDocument();
        giveExports(*untitled, {exportConfig(QStringLiteral("nowhere"), 0)}, QStringLiteral("fonts"));
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        // Started directly instead of through exportAndWait, which could wait up to 60 seconds for
        // exportFinished; the alert is the result awaited here.
        exportCommandsOf(*untitled)->exportWithFileName();
        // The current folder belongs to the whole process, so it is put back before the next
        // check, as a failing check leaves the function at once.
        QDir::setCurrent(started);
        QTRY_COMPARE(openAlerts().size(), 1);
        QVERIFY(openAlerts()[0]->text().contains(QStringLiteral("not been saved")));
        QVERIFY(filesUnder(elsewhere.filePath(QStringLiteral("fonts"))).isEmpty());
    }

    void failuresAreReportedAndTheOtherConfigurationsStillExport()
    {
        QTemporaryDir temp;
        MainWindow* window = openProjectCopy(defaultProjectPath(), temp);
        QVERIFY(window);
        const QString folder = temp.filePath(QStringLiteral("out"));
        QDir().mkpath(folder);
        // A plain file where the configuration's sub-folder should be.
        QFile blocker(folder + QStringLiteral("/blocked"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The configuration that must fail stands first, so the second one's files prove that the
        // export went on after a failure.
        giveExports(*window, {exportConfig(QStringLiteral("blocked/font"), 0), exportConfig(QStringLiteral("good"), 0)},
                    folder);

        const QList<ConfigurationOutcome> outcomes = exportAndWait(*exportCommandsOf(*window));
        QCOMPARE(outcomes.size(), 2);
        QCOMPARE(outcomes[0].kind, ConfigurationOutcome::Failed);
        QCOMPARE(outcomes[1].kind, ConfigurationOutcome::Exported);
        QVERIFY(QFile::exists(folder + QStringLiteral("/good.fnt")));
        const QList<QMessageBox*> alerts = openAlerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts[0]->windowTitle(), QStringLiteral("Export Failed"));
        QVERIFY(alerts[0]->text().contains(QStringLiteral("blocked/font: ")));

        // A folder that is gone fails every configuration, each one named.
        closeAlerts();
        // Replaces both the list and the folder of the first run. The alert of that run had to be
        // closed first, or the count below would be two. The "missing" folder is never created.
        giveExports(*window, {exportConfig(QStringLiteral("one"), 0), exportConfig(QStringLiteral("two"), 0)},
                    temp.filePath(QStringLiteral("missing")));
        const QList<ConfigurationOutcome> missing = exportAndWait(*exportCommandsOf(*window));
        QCOMPARE(missing.size(), 2);
        QVERIFY(openAlerts().size() == 1);
        QVERIFY(openAlerts()[0]->text().contains(QStringLiteral("one: The export folder")));
        QVERIFY(openAlerts()[0]->text().contains(QStringLiteral("two: The export folder")));
    }

    void aMissingFontFailsTheConfigurationAndTheApplicationGoesOn()
    {
        QTemporaryDir temp;
        // The default project with a font no machine has; it does not substitute glyphs.
        QVERIFY(fileBytes(defaultProjectPath()).contains("\"substituteGlyphs\": false"));
        const QString missingFontProject =
            test::copyWithFontMissingHere(defaultProjectPath(), temp.path(), QStringLiteral("No Such Font Anywhere"));
        QVERIFY(!missingFontProject.isEmpty());

        // Opening said that the font is missing and took the stand-in: the export uses it.
        MainWindow* window = QMDocumentController::shared().openDocument(missingFontProject);
        QVERIFY(window);
        // The alert about the missing font may appear a little after the window does, hence the
        // wait. It is closed so that the count at the end of the test covers the failed export
        // only.
        QVERIFY(QTest::qWaitFor([&] { return !openAlerts().isEmpty(); }, 2000));
        closeAlerts();
        const QString folder = temp.filePath(QStringLiteral("out"));
        QDir().mkpath(folder);
        giveExports(*window, {exportConfig(QStringLiteral("font"), 0)}, folder);
        QCOMPARE(exportAndWait(*exportCommandsOf(*window)).value(0).kind, ConfigurationOutcome::Exported);
        // The expected name is asked of the font service instead of being written as "Arial",
        // since a machine may answer that request with another family.
        const Font standIn = FontService::fontWithFamily(QStringLiteral("Arial"), 48);
        QVERIFY(fileBytes(folder + QStringLiteral("/font.fnt")).contains("face=\"" + standIn.familyName().toUtf8() + '"'));

        // A font name that names nothing here (the command line's test) fails the configuration alone.
        QDir(folder).removeRecursively();
        // The folder was removed with everything in it and has to exist again for the export. Had
        // font.fnt stayed, the configuration, which does not overwrite, would be skipped instead
        // of failing.
        QDir().mkpath(folder);
        // Set in the open document, this name does not go through the replacement made on opening,
        // so the export meets a font that does not exist.
        window->document().model().setValue(QStringLiteral("currentFontName"), QStringLiteral("No Such Font Anywhere"));
        const QList<ConfigurationOutcome> outcomes = exportAndWait(*exportCommandsOf(*window));
        QCOMPARE(outcomes.size(), 1);
        QCOMPARE(outcomes[0].kind, ConfigurationOutcome::Failed);
        QVERIFY(filesUnder(folder).isEmpty());
        QCOMPARE(openAlerts().size(), 1);
        QVERIFY(QMDocumentController::shared().windows().contains(window));
    }
};

LK_REGISTER_QT_TEST(WorkspaceExportTest);

#include "WorkspaceExportTest.moc"
