// The window's live atlas: how long a settings change takes to reach the screen, how long the
// main thread is ever busy meanwhile, how a slider drag's burst of changes folds, and the memory
// an open repertoire takes. The atlas view is shown (offscreen) and repainted for real.

#include "BenchSupport.h"

#include "platform/Color.h"
#include "platform/Image.h"
#include "render/widgets/TextureAtlasView.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/controls/MagnifyingScrollView.h"
#include "workspace/MyDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace lk::bench {

namespace {

enum class Project { Default, Repertoire };

// One open project with its atlas view on screen.
struct OpenProject {
    std::unique_ptr<MyDocument> document = std::make_unique<MyDocument>();
    std::unique_ptr<MagnifyingScrollView> scrollView;
    TextureAtlasView* view = nullptr;

    explicit OpenProject(Project project)
    {
        if (project == Project::Repertoire) {
            SettingsDictionary settings = plainProject(kDejaVuSansFile, 32, fontRepertoire(kDejaVuSansFile),
                                                       outputFolder() + QStringLiteral("/font"));
            document->model().setModelDictionary(settings);
        }
        view = new TextureAtlasView(*document);
        scrollView = std::make_unique<MagnifyingScrollView>(view);
        view->setScrollView(scrollView.get());
        scrollView->resize(900, 700);
        scrollView->show();
        document->windowDidLoad();
        runUntilIdle();
    }

    struct Stall {
        double wallMs = 0; // the longest time the event loop was kept from turning
        double cpuMs = 0;  // the most main-thread processor time spent between two turns
    };

    // Runs the event loop until the cache has nothing left to do. A timer that fires on every turn
    // measures the gaps, in wall time (which includes the thread waiting for a core on a busy
    // machine) and in the main thread's own processor time.
    Stall runUntilIdle()
    {
        DocumentGlyphCache& cache = document->glyphCache();
        QEventLoop loop;
        QElapsedTimer sinceLastTurn;
        sinceLastTurn.start();
        double cpuAtLastTurn = threadCpuMilliseconds();
        Stall longest;
        QTimer turn;
        turn.setInterval(0);
        QObject::connect(&turn, &QTimer::timeout, &loop, [&] {
            const double cpu = threadCpuMilliseconds();
            longest.wallMs = std::max(longest.wallMs, sinceLastTurn.nsecsElapsed() / 1e6);
            longest.cpuMs = std::max(longest.cpuMs, cpu - cpuAtLastTurn);
            sinceLastTurn.restart();
            cpuAtLastTurn = cpu;
            if (cache.isIdle())
                loop.quit();
        });
        turn.start();
        loop.exec();
        return longest;
    }

    void setFillColor(double red)
    {
        document->model().setValue(QStringLiteral("fillColor"), QVariant::fromValue(Color{red, 0.8, 0.3, 1}));
    }
};

// One change of the fill colour, rendered, laid out and painted.
void changeToRepaint(benchmark::State& state, Project project)
{
    useWorkerThreads(int(state.range(0)));
    resetPeakMemory();
    OpenProject open(project);
    OpenProject::Stall longest;
    int change = 0;
    for (auto _ : state) {
        open.setFillColor((++change % 2) ? 0.2 : 0.9);
        const OpenProject::Stall stall = open.runUntilIdle();
        longest.wallMs = std::max(longest.wallMs, stall.wallMs);
        longest.cpuMs = std::max(longest.cpuMs, stall.cpuMs);
        open.view->repaint();
    }
    state.counters["glyphs"] = double(open.document->glyphCache().glyphArray().size());
    state.counters["stall_wall_ms"] = longest.wallMs;
    state.counters["stall_cpu_ms"] = longest.cpuMs;
    state.counters["peak_MB"] = peakMemoryMegabytes();
}

// Fifty changes as a slider drag makes them, one every event-loop turn with a millisecond
// between; counts the renders they cost.
void burstOfFifty(benchmark::State& state, Project project)
{
    useWorkerThreads(int(state.range(0)));
    OpenProject open(project);
    DocumentGlyphCache& cache = open.document->glyphCache();
    double renders = 0;
    for (auto _ : state) {
        const int before = cache.activity().renders;
        for (int i = 1; i <= 50; ++i) {
            open.setFillColor(i / 50.0);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        open.runUntilIdle();
        open.view->repaint();
        renders = cache.activity().renders - before;
    }
    state.counters["renders_per_50_changes"] = renders;
}

// A change of the font size: the glyphs are resolved from the font again (a cache fill), then
// rendered, laid out and painted.
void BM_FontSizeChangeRepertoire32(benchmark::State& state)
{
    useWorkerThreads(int(state.range(0)));
    OpenProject open(Project::Repertoire);
    OpenProject::Stall longest;
    int change = 0;
    for (auto _ : state) {
        open.document->model().setValue(QStringLiteral("currentFontSize"), (++change % 2) ? 33 : 32);
        const OpenProject::Stall stall = open.runUntilIdle();
        longest.wallMs = std::max(longest.wallMs, stall.wallMs);
        longest.cpuMs = std::max(longest.cpuMs, stall.cpuMs);
        open.view->repaint();
    }
    state.counters["stall_wall_ms"] = longest.wallMs;
    state.counters["stall_cpu_ms"] = longest.cpuMs;
}

// "Reset All Glyph Metrics" over the repertoire with a stored delta on every glyph, then its
// undo: one stored change per glyph and key, each followed by the document.
void BM_ResetAllGlyphMetricsRepertoire32(benchmark::State& state)
{
    useWorkerThreads(int(state.range(0)));
    OpenProject open(Project::Repertoire);
    DocumentGlyphCache& cache = open.document->glyphCache();
    double undoMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const DocumentGlyphCache::Record& record : cache.glyphArray())
            cache.setGlyphMetric(record->source.character, QStringLiteral("xAdvanceDelta"), 2.0);
        open.runUntilIdle();
        state.ResumeTiming();
        cache.resetAllGlyphMetrics();
        open.runUntilIdle();
        state.PauseTiming();
        QElapsedTimer undo;
        undo.start();
        open.document->undoStack().undo();
        open.runUntilIdle();
        undoMs = undo.nsecsElapsed() / 1e6;
        state.ResumeTiming();
    }
    state.counters["glyphs"] = double(cache.glyphArray().size());
    state.counters["undo_ms"] = undoMs;
}

// Autosave of a project of about 26 MB (a fill picture of noise, which PNG cannot shrink): the
// longest the main thread is kept from turning between the edit and the file being written.
void BM_AutosaveOf26MBProject(benchmark::State& state)
{
    MyDocument document;
    QImage noise(2200, 2200, QImage::Format_RGBA8888);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        random.fillRange(reinterpret_cast<quint32*>(noise.scanLine(y)), noise.width());
    document.model().setValue(QStringLiteral("fillImage"), QVariant::fromValue(Image(noise)));
    const QString path = outputFolder() + QStringLiteral("/autosaved.LetterkilnProject");
    if (document.saveAs(path)) {
        state.SkipWithError("the project could not be written");
        return;
    }
    document.windowDidLoad();
    double longestMs = 0;
    qint64 padding = 0;
    for (auto _ : state) {
        document.model().setValue(QStringLiteral("glyphPadding"), ++padding % 5);
        QElapsedTimer sinceLastTurn;
        sinceLastTurn.start();
        document.autosave();
        double longest = sinceLastTurn.nsecsElapsed() / 1e6;
        while (document.isEdited()) {
            sinceLastTurn.restart();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            longest = std::max(longest, sinceLastTurn.nsecsElapsed() / 1e6);
        }
        longestMs = std::max(longestMs, longest);
    }
    state.counters["file_MB"] = QFileInfo(path).size() / 1e6;
    state.counters["main_thread_ms"] = longestMs;
}

void BM_ChangeToRepaintDefaultProject(benchmark::State& state) { changeToRepaint(state, Project::Default); }
void BM_ChangeToRepaintRepertoire32(benchmark::State& state) { changeToRepaint(state, Project::Repertoire); }
void BM_BurstOfFiftyDefaultProject(benchmark::State& state) { burstOfFifty(state, Project::Default); }
void BM_BurstOfFiftyRepertoire32(benchmark::State& state) { burstOfFifty(state, Project::Repertoire); }

} // namespace

BENCHMARK(BM_AutosaveOf26MBProject)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ChangeToRepaintDefaultProject)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChangeToRepaintRepertoire32)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BurstOfFiftyDefaultProject)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BurstOfFiftyRepertoire32)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FontSizeChangeRepertoire32)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);
BENCHMARK(BM_ResetAllGlyphMetricsRepertoire32)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace lk::bench
