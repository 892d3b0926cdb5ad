// The command line as a build pipeline runs it: a whole process, start-up, font look-up, file
// writing and exit included, on the bundled default project and on the large workloads. Peak
// memory is the child process's own.

#include "BenchSupport.h"

#include "project/ProjectFile.h"

#include <QFile>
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

// Runs the command once per iteration and reports the glyphs and the largest peak of the runs.
void timeProcess(benchmark::State& state, const std::vector<std::string>& arguments, qint64 glyphs)
{
    double peak = 0;
    for (auto _ : state) {
        const Finished finished = runToEnd(arguments);
        if (finished.status != 0) {
            state.SkipWithError("the command line did not finish with status 0");
            return;
        }
        peak = std::max(peak, finished.peakMegabytes);
    }
    reportGlyphsAndMemory(state, glyphs);
    state.counters["peak_MB"] = peak;
}

void DefaultProjectProcess(benchmark::State& state)
{
    useWorkerThreads(int(state.range(0)));
    const std::vector<std::string> arguments{LETTERKILN_BINARY, kDefaultProject.toStdString(),
                                             (outputFolder() + QStringLiteral("/defaultFont")).toStdString(), "-v"};
    timeProcess(state, arguments, glyphsInDefaultProject());
}

// The large sets, written as projects the process reads:
// W2 every character of the Basic Multilingual Plane DejaVu Sans has (5,370), 32 points, plain fill;
// W4 W2 with a 2-pixel outside outline (round joins) and a drop shadow of blur 3;
// W3 the CJK Unified Ideographs U+4E00 to U+9FA5 of WenQuanYi Zen Hei (20,902), 32 points, plain
//    fill (the font comes with Debian's fonts-wqy-zenhei, which the benchmark needs installed).
struct ProcessWorkload {
    QString fontFile;
    char32_t first = 1, last = 0xFFFF;
    bool outlineAndShadow = false;
};

const QString kWenQuanYiZenHeiFile = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");

void runWorkloadProcess(benchmark::State& state, const ProcessWorkload& workload)
{
    if (!QFile::exists(workload.fontFile)) {
        state.SkipWithError("the workload's font is not installed");
        return;
    }
    useWorkerThreads(int(state.range(0)));
    QString characters;
    for (const QChar c : fontRepertoire(workload.fontFile)) {
        if (c.unicode() >= workload.first && c.unicode() <= workload.last)
            characters += c;
    }
    const QString folder = outputFolder();
    SettingsDictionary settings = plainProject(workload.fontFile, 32, characters, folder + QStringLiteral("/font"));
    if (workload.outlineAndShadow) {
        settings.setBoolValue(true, QStringLiteral("outline"));
        settings.setIntValue(2, QStringLiteral("outlineStyle"));
        settings.setDoubleValue(2, QStringLiteral("outlineWidth"));
        settings.setIntValue(1, QStringLiteral("outlineJoinStyle"));
        settings.setBoolValue(true, QStringLiteral("shadow"));
        settings.setDoubleValue(3, QStringLiteral("shadowBlurRadius"));
        settings.setDoubleValue(2, QStringLiteral("shadowOffsetX"));
        settings.setDoubleValue(-2, QStringLiteral("shadowOffsetY"));
    }
    const QString project = folder + QStringLiteral("/workload.LetterkilnProject");
    if (writeProjectFile(project, settings)) {
        state.SkipWithError("the project could not be written");
        return;
    }
    const std::vector<std::string> arguments{LETTERKILN_BINARY, project.toStdString(),
                                             (folder + QStringLiteral("/font")).toStdString(), "-v"};
    timeProcess(state, arguments, characters.size());
}

void W2_RepertoireProcess(benchmark::State& state)
{
    runWorkloadProcess(state, ProcessWorkload{kDejaVuSansFile});
}

void W4_RepertoireOutlineShadowProcess(benchmark::State& state)
{
    runWorkloadProcess(state, ProcessWorkload{kDejaVuSansFile, 1, 0xFFFF, true});
}

void W3_CjkIdeographsProcess(benchmark::State& state)
{
    runWorkloadProcess(state, ProcessWorkload{kWenQuanYiZenHeiFile, 0x4E00, 0x9FA5});
}

void processThreadCounts(benchmark::internal::Benchmark* b)
{
    b->ArgName("threads")->Arg(1)->Arg(allCores())->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(W2_RepertoireProcess)->Apply(processThreadCounts);
BENCHMARK(W4_RepertoireOutlineShadowProcess)->Apply(processThreadCounts);
BENCHMARK(W3_CjkIdeographsProcess)->Apply(processThreadCounts);

BENCHMARK(DefaultProjectProcess)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(allCores())
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

} // namespace lk::bench
