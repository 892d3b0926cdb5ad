#pragma once
// The workloads the benchmarks measure, and the figures every benchmark reports beside its time:
// time per glyph and the peak resident memory of the run.

#include "project/SettingsDictionary.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace lk::bench {

// The fixture fonts of the test suite, opened from their files.
inline const QString kDejaVuSansFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// Every character of the Basic Multilingual Plane the font has a glyph for, in code order.
// `step` keeps every step-th of them (2 gives half the repertoire).
QString fontRepertoire(const QString& fontFile, int step = 1);
// Printable ASCII, the blank included.
QString printableAscii();

// A project on the font file at the size, with a solid white fill and nothing else: auto-sized
// atlas, kerning exported, output under `basePath`.
SettingsDictionary plainProject(const QString& fontFile, int pointSize, const QString& characters,
                                const QString& basePath);
// Adds the styled look: gradient fill, 3-pixel outside gradient outline, drop shadow with blur 6,
// inner shadow with blur 3.
void addStyledEffects(SettingsDictionary& settings);

// A fresh folder for one benchmark's files, removed when the process ends.
QString outputFolder();

// Glyph workers for the runs that follow (LETTERKILN_THREADS); 0 means all cores.
void useWorkerThreads(int count);
int allCores();

// Peak resident memory: reset before the timed loop, read after it.
void resetPeakMemory();
double peakMemoryMegabytes();

// The processor time the calling thread has used, in milliseconds: a stall's own cost, whatever
// else the machine is running.
double threadCpuMilliseconds();

// Wall time is what a build pipeline waits for; the counters add time per glyph and peak memory.
void reportGlyphsAndMemory(benchmark::State& state, qint64 glyphsPerIteration);

} // namespace lk::bench
