#pragma once
// Work spread over Qt's global thread pool.
//
// Qt's raster engine splits a large fill over that same pool, unless the painting thread is one of
// the pool's own workers. Painting from the pool's workers therefore keeps each worker's fills on
// its own thread: no worker waits on slices of its fills queued behind the other workers, and the
// machine runs as many painting threads as asked for, not that many times the pool's size.

#include <QtGlobal>
#include <functional>

class QThreadPool;

namespace lk {

// The environment variable that sets the number of workers.
inline constexpr char kWorkerThreadsVariable[] = "LETTERKILN_THREADS";

// LETTERKILN_THREADS when it holds a whole number from 1 up, otherwise one worker per core.
int workerThreadCount();

// Calls job(i) once for every i from 0 to count - 1 on at most `workers` workers and returns when
// all calls have returned. Which worker takes which index is not fixed, so a job writes only the
// results of its own index. Even one worker is a pool thread (the caller waits), so that the
// painter does not spread its fills. Called from a pool thread, the calls run one after another on
// that thread: the pool's threads might otherwise all wait on work queued behind them. The first
// exception a job throws is rethrown here once the running calls have returned; the indices not
// yet taken are skipped.
void forEachIndexInParallel(qsizetype count, int workers, const std::function<void(qsizetype)>& job);
// The same on a pool of the caller's. The window renders on a pool of its own, so that the fills
// its main thread paints (which Qt spreads over the global pool) never wait behind glyph renders.
void forEachIndexInParallel(QThreadPool& pool, qsizetype count, int workers, const std::function<void(qsizetype)>& job);

} // namespace lk
