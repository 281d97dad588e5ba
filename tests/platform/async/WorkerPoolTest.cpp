/*
 * Checks how coroutines, the worker pool and the main-thread loop hand work to each other. A job
 * runs on a pool thread, its result or exception is posted to the loop's scheduler, and the
 * waiting coroutine continues once the test runs the loop. Latches and joins fix the order of
 * events between threads, so the tests need no sleeps. The last two tests use a pool without a
 * loop and cover its size check, draining on destruction and idle waiting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/async/Awaitables.h"
#include "platform/async/ManualLoop.h"
#include "platform/async/TaskCombinators.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/WorkerPool.h"

namespace Platform {
namespace {

class WorkerPoolTest : public ::testing::Test {
protected:
    WorkerPool pool{2};  // destroyed after the loop: no job can outlive the scheduler it posts to
    ManualLoop loop;
    const std::thread::id mainId = std::this_thread::get_id();
};

TEST_F(WorkerPoolTest, WorkerResultResumesOnTheMainThreadInTheNextPass) {
    std::thread::id workerId, resumedId;
    std::latch awaiting(1);  // the worker finishes only once the main thread has suspended
    auto flow = [&]() -> Task<int> {
        int value = co_await RunOnWorker(
            [&] {
                awaiting.wait();
                workerId = std::this_thread::get_id();
                return 40;
            },
            pool);
        resumedId = std::this_thread::get_id();
        co_return value + 2;
    };
    Task<int> task = flow();
    // flow() has returned, so the coroutine is already suspended on the worker result. Releasing
    // the job only now guarantees that the completion finds a waiter and has to be posted.
    awaiting.count_down();
    ASSERT_TRUE(loop.GetScheduler().WaitForPosted(std::chrono::seconds(10)));
    // Posted, not resumed inline on the worker.
    EXPECT_FALSE(task.IsCompleted());
    loop.GetScheduler().RunUpdate();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 42);
    EXPECT_NE(workerId, mainId);
    EXPECT_EQ(resumedId, mainId);
}

TEST_F(WorkerPoolTest, SwitchingThreadsInsideOneCoroutine) {
    WorkerPool single(1);  // jobs run one after another: a later job means the coroutine suspended
    TaskCompletionSource<int> reply;
    std::thread::id onWorker, afterAwait, back;
    bool workerFlag = false;
    auto flow = [&]() -> Task<std::string> {
        co_await SwitchToWorker(single);
        onWorker = std::this_thread::get_id();
        workerFlag = single.IsWorkerThread();
        // A wait begun on a worker resumes on the coroutine's main thread.
        int n = co_await reply.GetTask();
        afterAwait = std::this_thread::get_id();
        co_await SwitchToWorker(pool);
        co_await SwitchToMain();
        back = std::this_thread::get_id();
        co_await SwitchToMain();  // already there: no suspension
        co_return std::to_string(n);
    };
    Task<std::string> task = flow();
    std::latch suspended(1);
    // The only worker reaches this job after the one that resumed the coroutine has returned, so
    // by then the coroutine is suspended on reply. The latch also makes the plain variables
    // written on the worker readable here.
    single.Enqueue([&] { suspended.count_down(); });
    suspended.wait();
    EXPECT_TRUE(workerFlag);
    EXPECT_NE(onWorker, mainId);
    // The coroutine resumes inside this call, which is why afterAwait can be checked before any
    // pumping. It then moves to the other pool, so finishing still needs the loop.
    reply.SetResult(3);
    EXPECT_EQ(afterAwait, mainId);
    ASSERT_TRUE(loop.PumpUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.GetResult(), "3");
    EXPECT_EQ(back, mainId);
}

TEST_F(WorkerPoolTest, WorkerExceptionsReachTheAwaiter) {
    auto flow = [&]() -> Task<std::string> {
        try {
            // The lambda only throws, so int is spelled out to make this a job with a value. The
            // exception is rethrown at the co_await, inside flow's own try block.
            co_await RunOnWorker([]() -> int { throw std::runtime_error("parse failed"); }, pool);
        } catch (const std::runtime_error& e) {
            co_return std::string(e.what());
        }
        co_return std::string("no error");
    };
    Task<std::string> task = flow();
    ASSERT_TRUE(loop.PumpUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.GetResult(), "parse failed");
}

TEST_F(WorkerPoolTest, SourceCompletedOnAnotherThreadIsPosted) {
    TaskCompletionSource<int> source;
    std::thread::id resumedId;
    auto flow = [&]() -> Task<int> {
        int value = co_await source.GetTask();
        resumedId = std::this_thread::get_id();
        co_return value;
    };
    Task<int> task = flow();
    // The thread works on a copy of source, and completing the copy completes the task the
    // coroutine got from the original.
    std::thread sdk([source] { source.SetResult(7); });
    sdk.join();
    EXPECT_FALSE(task.IsCompleted());
    loop.Step();
    EXPECT_EQ(task.GetResult(), 7);
    EXPECT_EQ(resumedId, mainId);
}

TEST_F(WorkerPoolTest, ManyJobsAllComplete) {
    std::atomic<int> sum{0};
    std::vector<Task<>> tasks;
    for (int i = 1; i <= 100; ++i) tasks.push_back(RunOnWorker([&sum, i] { sum += i; }, pool));
    Task<> all = WhenAll(tasks);
    ASSERT_TRUE(loop.PumpUntil([&] { return all.IsCompleted(); }));
    EXPECT_TRUE(all.IsCompletedSuccessfully());
    // 1 + 2 + ... + 100 = 100 * 101 / 2 = 5050, so a lost or repeated job would show.
    EXPECT_EQ(sum.load(), 5050);
}

TEST(WorkerPoolLifetimeTest, BadSizesAndStoppedPools) {
    EXPECT_THROW(WorkerPool(0), OutOfRangeError);
    std::atomic<int> ran{0};
    {
        WorkerPool pool(1);
        for (int i = 0; i < 10; ++i) pool.Enqueue([&] { ++ran; });
    }  // queued jobs still run before the threads join
    EXPECT_EQ(ran.load(), 10);
}

TEST(WorkerPoolLifetimeTest, WaitIdleReturnsOnceQueuedAndRunningJobsAreDone) {
    WorkerPool pool(2);
    std::latch started(1);
    std::atomic<bool> release{false};
    std::atomic<int> ran{0};
    // Occupies one of the two workers until release is set, so WaitIdle has to count running jobs
    // and not just an empty queue.
    pool.Enqueue([&] {
        started.count_down();
        while (!release) std::this_thread::yield();
        ++ran;
    });
    for (int i = 0; i < 20; ++i) pool.Enqueue([&] { ++ran; });
    started.wait();
    // Another thread opens the gate because this one is about to block in WaitIdle.
    std::thread opener([&] { release = true; });
    pool.WaitIdle();
    // 20 short jobs plus the gated one.
    EXPECT_EQ(ran.load(), 21);
    opener.join();
    pool.WaitIdle();  // an idle pool returns at once

    // On a pool thread it does not wait for itself.
    std::atomic<bool> done{false};
    pool.Enqueue([&] {
        pool.WaitIdle();
        done = true;
    });
    pool.WaitIdle();
    EXPECT_TRUE(done.load());
}

}  // namespace
}  // namespace Platform
