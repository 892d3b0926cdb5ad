// The command line as a build pipeline runs it: a whole process on the bundled default project,
// start-up, font look-up and file writing included. Peak memory is the child process's own.

#include "BenchSupport.h"

#include "project/ProjectFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace lk::bench {

namespace {

const QString kDefaultProject = QStringLiteral(LETTERKILN_SOURCE_DIR "/resources/defaultFont.LetterkilnProject");

qint64 glyphsInDefaultProject()
{
    const ProjectReadResult project = readProjectFile(kDefaultProject);
    return project.settings ? project.settings->stringForKey(QStringLiteral("includedGlyphs")).size() : 0;
}

// Runs the program to the end; its exit status and peak resident memory in megabytes.
struct Finished {
    int status = -1;
    double peakMegabytes = 0;
};

Finished runToEnd(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Finished finished;
    if (spawned != 0)
        return finished;
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    finished.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    return finished;
}

void DefaultProjectProcess(benchmark::State& state)
{
    useWorkerThreads(int(state.range(0)));
    const std::vector<std::string> arguments{LETTERKILN_BINARY, kDefaultProject.toStdString(),
                                             (outputFolder() + QStringLiteral("/defaultFont")).toStdString(), "-v"};
    double peak = 0;
    for (auto _ : state) {
        const Finished finished = runToEnd(arguments);
        if (finished.status != 0) {
            state.SkipWithError("the command line did not finish with status 0");
            return;
        }
        peak = std::max(peak, finished.peakMegabytes);
    }
    reportGlyphsAndMemory(state, glyphsInDefaultProject());
    state.counters["peak_MB"] = peak;
}

BENCHMARK(DefaultProjectProcess)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(allCores())
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

} // namespace lk::bench
