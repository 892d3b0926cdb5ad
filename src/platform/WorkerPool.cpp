#include "platform/WorkerPool.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace lk {

namespace {

// More workers than this only queue behind each other.
constexpr int kMaxWorkers = 1024;

} // namespace

int workerThreadCount()
{
    bool ok = false;
    const int requested = qEnvironmentVariableIntValue(kWorkerThreadsVariable, &ok);
    if (ok && requested >= 1)
        return std::min(requested, kMaxWorkers);
    return std::max(QThread::idealThreadCount(), 1);
}

void forEachIndexInParallel(qsizetype count, int workers, const std::function<void(qsizetype)>& job)
{
    forEachIndexInParallel(*QThreadPool::globalInstance(), count, workers, job);
}

void forEachIndexInParallel(QThreadPool& threads, qsizetype count, int workers, const std::function<void(qsizetype)>& job)
{
    if (count <= 0)
        return;
    QThreadPool* pool = &threads;
    if (pool->contains(QThread::currentThread())) {
        for (qsizetype i = 0; i < count; ++i)
            job(i);
        return;
    }

    const int tasks = int(std::min<qsizetype>(std::clamp(workers, 1, kMaxWorkers), count));
    // The standard library's atomics and locks, which thread checkers see through, hand the work
    // over: everything written before the counter's release is seen by the workers that take
    // indices from it, and everything the workers wrote is seen once the last one has signalled.
    std::atomic<qsizetype> next;
    next.store(0, std::memory_order_release);
    std::mutex lock;
    std::condition_variable allDone;
    int running = tasks;
    std::exception_ptr failure;
    for (int t = 0; t < tasks; ++t) {
        pool->start([&] {
            std::exception_ptr thrown;
            try {
                for (qsizetype i = next.fetch_add(1, std::memory_order_acq_rel); i < count;
                     i = next.fetch_add(1, std::memory_order_acq_rel))
                    job(i);
            } catch (...) {
                thrown = std::current_exception();
                next.store(count, std::memory_order_release);
            }
            const std::lock_guard<std::mutex> hold(lock);
            if (thrown && !failure)
                failure = thrown;
            if (--running == 0)
                allDone.notify_one();
        });
    }
    std::unique_lock<std::mutex> wait(lock);
    allDone.wait(wait, [&] { return running == 0; });
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace lk
