/*
 * Builds the settings the benchmarks hand to the generator and takes the process-wide figures they
 * report. A workload begins with plainProject, given characters from fontRepertoire or
 * printableAscii, and addStyledEffects then changes that same dictionary in place. The worker
 * count and the memory peak belong to the whole process: one travels through an environment
 * variable, the other through the kernel's files under /proc. So useWorkerThreads and
 * resetPeakMemory must run before the work they are to affect, and peakMemoryMegabytes after it.
 */
#include "BenchSupport.h"

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/FontService.h"
#include "platform/Gradient.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <string>

namespace lk::bench {

namespace {

// A file that yields no font gives a default-constructed Font, not an error; a collection gives
// the first font in the list.
Font fontFromFile(const QString& path, double pointSize)
{
    FontService::registerFontFile(path);
    const QList<Font> fonts = FontService::fontsFromFile(path, pointSize);
    return fonts.isEmpty() ? Font() : fonts.first();
}

QVariant gradient(Color from, Color to)
{
    return QVariant::fromValue(Gradient({{0.0, from}, {1.0, to}}));
}

// Kilobytes on the status line of /proc/self/status that starts with the field name.
double statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The colon makes the whole field name match. For "VmHWM: 20480 kB" the rest is trimmed to
    // "20480 kB", and its first word gives 20480. A missing field or an unreadable file gives 0.
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble();
    }
    return 0;
}

} // namespace

QString fontRepertoire(const QString& fontFile, int step)
{
    const Font font = fontFromFile(fontFile, 32);
    QString characters;
    int covered = 0;
    // The counter is wider than 16 bits because the bound is included: a char16_t would wrap from
    // 0xFFFF to 0 and the loop would not end.
    for (char32_t code = 1; code <= 0xFFFF; ++code) {
        const char16_t unit = char16_t(code);
        // Half of a surrogate pair is no character by itself, and glyph 0 is the font's
        // missing-glyph shape.
        if (QChar::isSurrogate(unit) || font.glyphIndexForCharacter(unit) == 0)
            continue;
        // Counts covered characters, not code points, so 5,370 covered with step 2 give 2,685. The
        // step must not be 0; charactersOf handles its 0 before calling.
        if (covered++ % step == 0)
            characters += QChar(unit);
    }
    return characters;
}

QString printableAscii()
{
    QString characters;
    for (char16_t unit = 0x20; unit <= 0x7E; ++unit)
        characters += QChar(unit);
    return characters;
}

SettingsDictionary plainProject(const QString& fontFile, int pointSize, const QString& characters,
                                const QString& basePath)
{
    const Font font = fontFromFile(fontFile, pointSize);
    SettingsDictionary settings;
    settings.setValue(QStringLiteral("currentFont"), QVariant::fromValue(font));
    settings.setValue(QStringLiteral("currentFontName"), font.familyName());
    settings.setIntValue(pointSize, QStringLiteral("currentFontSize"));
    settings.setValue(QStringLiteral("includedGlyphs"), characters);
    settings.setBoolValue(true, QStringLiteral("fill"));
    settings.setIntValue(0, QStringLiteral("fillType"));
    settings.setValue(QStringLiteral("fillColor"), QVariant::fromValue(Color::white()));
    // Stored although outline and shadow are not switched on here: runWorkloadProcess later turns
    // both on without setting colours of its own.
    settings.setValue(QStringLiteral("outlineColor"), QVariant::fromValue(Color::black()));
    settings.setValue(QStringLiteral("shadowColor"), QVariant::fromValue(Color{0, 0, 0, 0.5}));
    settings.setValue(QStringLiteral("textureAtlasBackgroundColor"), QVariant::fromValue(Color::clear()));
    settings.setBoolValue(true, QStringLiteral("textureAntiAliasing"));
    settings.setIntValue(1, QStringLiteral("glyphPadding"));
    settings.setIntValue(2, QStringLiteral("textureAtlasSpacing"));
    settings.setBoolValue(true, QStringLiteral("autoSizeTextureAtlas"));
    // The setting's name reads the other way round: on, the auto-sized sides double.
    settings.setBoolValue(false, QStringLiteral("npotTexture"));
    settings.setIntValue(4, QStringLiteral("exportType"));
    settings.setBoolValue(true, QStringLiteral("exportKerningInfo"));
    settings.setValue(QStringLiteral("exportPath"), basePath);
    return settings;
}

void addStyledEffects(SettingsDictionary& settings)
{
    settings.setIntValue(1, QStringLiteral("fillType"));
    settings.setValue(QStringLiteral("fillGradient"), gradient(Color{1, 1, 1, 1}, Color{0.72, 0.82, 0.95, 1}));
    settings.setIntValue(90, QStringLiteral("fillAngle"));
    settings.setBoolValue(true, QStringLiteral("outline"));
    settings.setIntValue(2, QStringLiteral("outlineStyle"));
    settings.setIntValue(1, QStringLiteral("outlineFillType"));
    settings.setDoubleValue(3, QStringLiteral("outlineWidth"));
    settings.setIntValue(1, QStringLiteral("outlineJoinStyle"));
    settings.setIntValue(4, QStringLiteral("outlineMitreLimit"));
    settings.setValue(QStringLiteral("outlineGradient"), gradient(Color{0.25, 0.28, 0.4, 1}, Color{0.05, 0.06, 0.1, 1}));
    // The drop shadow sets no colour, so it relies on the shadowColor from plainProject.
    settings.setBoolValue(true, QStringLiteral("shadow"));
    settings.setDoubleValue(6, QStringLiteral("shadowBlurRadius"));
    settings.setDoubleValue(3, QStringLiteral("shadowOffsetX"));
    settings.setDoubleValue(-3, QStringLiteral("shadowOffsetY"));
    settings.setBoolValue(true, QStringLiteral("innerShadow"));
    settings.setDoubleValue(3, QStringLiteral("innerShadowBlurRadius"));
    settings.setDoubleValue(1, QStringLiteral("innerShadowOffsetX"));
    settings.setDoubleValue(-1, QStringLiteral("innerShadowOffsetY"));
    settings.setValue(QStringLiteral("innerShadowColor"), QVariant::fromValue(Color{0, 0, 0, 0.5}));
}

QString outputFolder()
{
    // Created on the first call and shared by later ones, which number their subfolders run1, run2
    // and so on. Destroying the static object at exit deletes the whole tree.
    static const auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/letterkiln-bench-XXXXXX"));
    static int runs = 0;
    const QString path = folder->path() + QStringLiteral("/run") + QString::number(++runs);
    QDir().mkpath(path);
    return path;
}

void useWorkerThreads(int count)
{
    // Child processes started by runToEnd inherit this too, as it passes environ on.
    if (count > 0)
        qputenv("LETTERKILN_THREADS", QByteArray::number(count));
    else
        qunsetenv("LETTERKILN_THREADS");
}

int allCores()
{
    return QThread::idealThreadCount();
}

void resetPeakMemory()
{
    // Memory the allocator kept from earlier runs goes back first, so that it does not count; then
    // writing 5 resets the kernel's high-water mark of this process's resident set.
    malloc_trim(0);
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    // The write is buffered and reaches the kernel when clearRefs is destroyed on return. If the
    // file cannot be opened, the old peak stands.
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

double peakMemoryMegabytes()
{
    return statusKilobytes("VmHWM") / 1024.0;
}

void reportGlyphsAndMemory(benchmark::State& state, qint64 glyphsPerIteration)
{
    state.counters["glyphs"] = double(glyphsPerIteration);
    // The rate multiplies by the iterations and divides by the time; inverting gives seconds per
    // glyph. 5,000 glyphs over 10 iterations in 20 s are 2,500 per second, shown as 0.0004 s.
    state.counters["per_glyph"] = benchmark::Counter(double(glyphsPerIteration),
                                                     benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
    // This is the calling process's own peak, so timeProcess overwrites it with the child's.
    state.counters["peak_MB"] = peakMemoryMegabytes();
}

double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // 2 s and 500,000 ns give 2000.5. Callers use differences between two readings on the same
    // thread.
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace lk::bench
