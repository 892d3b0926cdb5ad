// Whole generations, from the settings to the files on disk: the generator reads the settings,
// builds the glyph set and the kerning table, renders, lays out the atlas and exports the control
// file and the PNG. Each workload runs on one glyph worker and on all cores.

#include "BenchSupport.h"

#include "generator/GlyphGenerator.h"

#include <QDir>

namespace lk::bench {

namespace {

struct Workload {
    int pointSize;
    bool styled;
    int exportType;
    bool powerOfTwo;
    // Every step-th character of the font's repertoire; 0 for printable ASCII.
    int repertoireStep;
    // Kerning read from GPOS instead of the kern table.
    bool gposKerning = false;
    // A distance field in place of the plain glyphs ("msdf", range 4); empty for none.
    const char* distanceField = "";
};

QString charactersOf(const Workload& w)
{
    return w.repertoireStep == 0 ? printableAscii() : fontRepertoire(kDejaVuSansFile, w.repertoireStep);
}

void runGeneration(benchmark::State& state, const Workload& workload)
{
    useWorkerThreads(int(state.range(0)));
    const QString characters = charactersOf(workload);
    SettingsDictionary settings = plainProject(kDejaVuSansFile, workload.pointSize, characters,
                                               outputFolder() + QStringLiteral("/font"));
    if (workload.styled)
        addStyledEffects(settings);
    settings.setIntValue(workload.exportType, QStringLiteral("exportType"));
    settings.setBoolValue(workload.powerOfTwo, QStringLiteral("npotTexture"));
    if (workload.gposKerning)
        settings.setBoolValue(true, QStringLiteral("gposKerning"));
    if (*workload.distanceField) {
        settings.setValue(QStringLiteral("distanceFieldType"), QString::fromLatin1(workload.distanceField));
        settings.setIntValue(4, QStringLiteral("distanceFieldRange"));
    }

    qint64 glyphs = 0;
    resetPeakMemory();
    for (auto _ : state) {
        GlyphGenerator generator(settings);
        generator.generateGlyphOutput();
        glyphs = qint64(generator.glyphArray.size());
    }
    reportGlyphsAndMemory(state, glyphs);
}

constexpr int kPlainText = 0;
constexpr int kBinary = 4;

// W1: a styled HUD font.
void W1_StyledAscii(benchmark::State& state)
{
    runGeneration(state, Workload{64, true, kPlainText, true, 0});
}

// W2: the whole repertoire, plain.
void W2_Repertoire(benchmark::State& state)
{
    runGeneration(state, Workload{32, false, kBinary, false, 1});
}

// W2 kerned from DejaVu Sans's GPOS table instead of its kern table.
void W2_RepertoireGposKerning(benchmark::State& state)
{
    runGeneration(state, Workload{32, false, kBinary, false, 1, true});
}

// W2 as an msdf atlas with range 4: the fields in place of the plain glyphs.
void W2_RepertoireMsdf(benchmark::State& state)
{
    runGeneration(state, Workload{32, false, kBinary, false, 1, false, "msdf"});
}

// W3: the whole repertoire with W1's effects.
void W3_StyledRepertoire(benchmark::State& state)
{
    runGeneration(state, Workload{64, true, kBinary, false, 1});
}

// Growth: W2 with half the characters, and W2 at 1.41 times the size (twice the pixels).
void W2_HalfRepertoire(benchmark::State& state)
{
    runGeneration(state, Workload{32, false, kBinary, false, 2});
}

void W2_Repertoire45pt(benchmark::State& state)
{
    runGeneration(state, Workload{45, false, kBinary, false, 1});
}

void threadCounts(benchmark::internal::Benchmark* b)
{
    b->ArgName("threads")->Arg(1)->Arg(allCores())->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(W1_StyledAscii)->Apply(threadCounts)->MinTime(2.0);
BENCHMARK(W2_Repertoire)->Apply(threadCounts);
BENCHMARK(W2_RepertoireGposKerning)->Apply(threadCounts);
BENCHMARK(W2_RepertoireMsdf)->Apply(threadCounts);
BENCHMARK(W3_StyledRepertoire)->Apply(threadCounts);
BENCHMARK(W2_HalfRepertoire)->Apply(threadCounts);
BENCHMARK(W2_Repertoire45pt)->Apply(threadCounts);

} // namespace

} // namespace lk::bench
