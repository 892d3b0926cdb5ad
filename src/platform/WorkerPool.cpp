#include "platform/WorkerPool.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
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
    if (count <= 0)
        return;
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        for (qsizetype i = 0; i < count; ++i)
            job(i);
        return;
    }

    const int tasks = int(std::min<qsizetype>(std::clamp(workers, 1, kMaxWorkers), count));
    std::atomic<qsizetype> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    QSemaphore finished;
    for (int t = 0; t < tasks; ++t) {
        pool->start([&] {
            try {
                for (qsizetype i = next.fetch_add(1); i < count; i = next.fetch_add(1))
                    job(i);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(failureLock);
                if (!failure)
                    failure = std::current_exception();
                next.store(count);
            }
            finished.release();
        });
    }
    finished.acquire(tasks);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace lk
