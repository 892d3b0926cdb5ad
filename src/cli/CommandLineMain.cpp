#include "cli/CommandLine.h"

#include "platform/ApplicationInfo.h"
#include "cli/CommandLineSwitches.h"
#include "cli/CommandLineTexts.h"
#include "generator/GlyphGenerator.h"
#include "generator/StandardOutput.h"
#include "platform/Files.h"
#include "project/OutputBaseName.h"
#include "project/ProjectFile.h"
#include "project/SettingCatalogue.h"

#include <QStringList>
#include <cstdio>
#include <cstring>
#include <memory>

namespace lk {

namespace {

constexpr const char* kSwitches[] = {"-fs", "-rfs", "-fo", "-en", "-fnt", "-fntfile", "-v", "-ol",
                                     "-su", "-sfnt", "-in", "-inf", "-nk", "-h"};

void printUsage()
{
    std::fputs(kUsageText, stdout);
}

// The refusal of a switch in place of a file name.
bool refuseSwitchAsFileName(const QString& argument)
{
    if (!argument.startsWith(QLatin1Char('-')))
        return false;
    printToStandardOutput(QStringLiteral("Error: '%1' is not a filename.\n").arg(argument));
    printUsage();
    return true;
}

int run(const QStringList& arguments)
{
    printToStandardOutput(QStringLiteral("Letterkiln Command Line (LKCL) - %1\n").arg(longVersion()));
    printToStandardOutput(QStringLiteral("%1\n\n").arg(noticeLine()));

    if (arguments.size() < 3) {
        printUsage();
        return 1;
    }
    if (refuseSwitchAsFileName(arguments.at(1)) || refuseSwitchAsFileName(arguments.at(2)))
        return 1;

    // Whatever extension the first argument carries, the project file is the one beside it with
    // the project extension.
    const QString projectPath = deletingPathExtension(arguments.at(1)) + QStringLiteral(".LetterkilnProject");
    const QString standardizedProjectPath = standardizePath(projectPath);
    if (!fileExists(standardizedProjectPath)) {
        printToStandardOutput(QStringLiteral("Letterkiln project file '%1' not found!\n").arg(projectPath));
        return 1;
    }
    ProjectReadResult project = readProjectFile(standardizedProjectPath);
    if (!project.settings) {
        printToStandardOutput(project.error.trimmed() + QLatin1Char('\n'));
        return 1;
    }
    // Changed in place for this run only; the project file is never written back.
    SettingsDictionary& settings = *project.settings;

    const QString outputPath = standardizePath(arguments.at(2));
    settings.setValue(settingKey::exportPath, outputPath);
    if (!isDirectory(deletingLastPathComponent(absolutePath(outputPath)))) {
        printToStandardOutput(QStringLiteral("Destination folder '%1' does not exist!\n").arg(deletingLastPathComponent(outputPath)));
        return 1;
    }

    // Refused before anything is read or written: the names the files would get surprise.
    if (const std::optional<QString> refusal = outputBaseRefusal(arguments.at(2))) {
        printToStandardOutput(*refusal + QLatin1Char('\n'));
        return 1;
    }

    // Only the switches decide these two in this mode.
    settings.setBoolValue(false, settingKey::pngOutline);
    settings.setBoolValue(false, settingKey::verbose);

    SwitchState state;
    if (const std::optional<QString> refusal = readSwitches(arguments, settings, state)) {
        printToStandardOutput(*refusal);
        return 1;
    }
    settings.setBoolValue(state.kerningWanted, settingKey::exportKerningInfo);

    auto generation = std::make_unique<GlyphGenerator>(settings);
    generation->generateGlyphOutput();
    // The process ends with this run: its thousands of records go with the process instead of
    // going back to the allocator one by one, which took longer than composing the atlas. Held
    // here, they stay reachable, so a leak check counts them as in use.
    static const GlyphGenerator* const finishedRun = generation.release();
    const GlyphGenerator& generator = *finishedRun;
    // Nothing of this run was written; the files of an earlier run are as they were.
    if (generator.exportFailure) {
        printToStandardOutput(*generator.exportFailure + QLatin1Char('\n'));
        return 1;
    }

    if (state.verboseRequested)
        printToStandardOutput(QStringLiteral("Finished\n"));
    return 0;
}

} // namespace

bool isCommandLineSwitch(const char* argument)
{
    for (const char* name : kSwitches) {
        if (std::strcmp(argument, name) == 0)
            return true;
    }
    return false;
}

int commandLineMain(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const int status = run(arguments);
    std::fflush(stdout);
    return status;
}

} // namespace lk
