/*
 * Checks how many workers an environment variable yields and how forEachIndexInParallel spreads
 * indices over Qt's global thread pool. The first test changes a process-wide variable, so its
 * fixture puts the old state back afterwards. The others count calls through variables captured by
 * reference and read them right after the call, which relies on the call returning only when its
 * work is done.
 */
#include "platform/WorkerPool.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <vector>

namespace lk {
namespace {

class WorkerThreadsVariable : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsSet(kWorkerThreadsVariable))
            m_previous = qgetenv(kWorkerThreadsVariable);
    }
    void TearDown() override
    {
        if (m_previous)
            qputenv(kWorkerThreadsVariable, *m_previous);
        else
            qunsetenv(kWorkerThreadsVariable);
    }

private:
    // Empty means the variable was not set at all, which is not the same as set to an empty
    // string; TearDown restores either state.
    std::optional<QByteArray> m_previous;
};

TEST_F(WorkerThreadsVariable, SetsTheCountAndAnythingElseMeansEveryCore)
{
    const int cores = std::max(QThread::idealThreadCount(), 1);
    qunsetenv(kWorkerThreadsVariable);
    EXPECT_EQ(workerThreadCount(), cores);
    // Zero, negative numbers, text, an empty string and a number too large for a 32-bit int fall
    // back to the core count. 100000 fits an int and is cut to 1024 instead.
    const struct {
        const char* value;
        int workers;
    } cases[] = {{"1", 1}, {"8", 8}, {"0", cores}, {"-2", cores}, {"many", cores}, {"", cores},
                 {"99999999999", cores}, {"100000", 1024}};
    for (const auto& c : cases) {
        qputenv(kWorkerThreadsVariable, c.value);
        EXPECT_EQ(workerThreadCount(), c.workers) << '"' << c.value << '"';
    }
}

TEST(WorkerPool, EveryIndexRunsOnceOnThePoolsThreads)
{
    for (const int workers : {1, 2, 8}) {
        // One counter for each index: a skipped index shows as 0 and a repeated one as 2, while a
        // single total could hide one behind the other.
        std::vector<std::atomic<int>> runs(1000);
        std::atomic<int> onPool{0};
        forEachIndexInParallel(qsizetype(runs.size()), workers, [&](qsizetype i) {
            runs[size_t(i)].fetch_add(1);
            if (QThreadPool::globalInstance()->contains(QThread::currentThread()))
                onPool.fetch_add(1);
        });
        for (size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i].load(), 1) << "index " << i << " with " << workers << " workers";
        // Even one worker paints on a pool thread, where Qt keeps its fills on that thread.
        EXPECT_EQ(onPool.load(), 1000);
    }
    int calls = 0;
    forEachIndexInParallel(0, 4, [&](qsizetype) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(WorkerPool, WorkInsideWorkRunsInPlaceInsteadOfWaitingForTheBusyPool)
{
    // As many outer jobs as the pool has threads, each waiting on inner jobs: queued behind the
    // outer ones, the inner jobs would never start.
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    std::atomic<int> inner{0};
    forEachIndexInParallel(threads, threads, [&](qsizetype) {
        const QThread* outer = QThread::currentThread();
        forEachIndexInParallel(50, 8, [&](qsizetype) {
            EXPECT_EQ(QThread::currentThread(), outer);
            inner.fetch_add(1);
        });
    });
    EXPECT_EQ(inner.load(), threads * 50);
}

TEST(WorkerPool, TheFirstFailureReachesTheCallerAndTheRestIsSkipped)
{
    std::atomic<int> runs{0};
    EXPECT_THROW(forEachIndexInParallel(100000, 4,
                                        [&](qsizetype i) {
                                            runs.fetch_add(1);
                                            // Thrown early so that nearly all indices are still to
                                            // come. Jobs already under way may finish, so the test
                                            // asks for fewer than 100000 runs, not for an exact
                                            // number.
                                            if (i == 10)
                                                throw std::runtime_error("broken glyph");
                                        }),
                 std::runtime_error);
    EXPECT_LT(runs.load(), 100000);
}

} // namespace
} // namespace lk
