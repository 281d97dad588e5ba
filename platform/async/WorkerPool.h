#pragma once
// WorkerPool: a fixed set of threads for the work that may leave the main thread (table reading,
// network I/O), and the awaitables that move a coroutine there and back.
//
// Jobs run in the order they were queued, several at a time. A throwing job is logged to the
// console. Destroying a pool runs the jobs already queued, then joins its threads; queuing on a
// stopped pool throws InvalidOperationError. Default() is one process-wide pool (2..4 threads),
// made on first use. WaitIdle() blocks until no job is queued or running (an engine host waits so
// before it resets the globals a table read on a worker still uses).
//
//   co_await SwitchToWorker()   continues the coroutine on a pool thread.
//   co_await SwitchToMain()     continues it on the scheduler that was current when the coroutine
//                               started, in that scheduler's next RunUpdate pass; no suspension
//                               when already on a thread with a scheduler. Throws
//                               OperationCanceledError on the worker when that scheduler stopped.
//   RunOnWorker(fn)             a Task of fn's result run on a pool thread; awaiters resume on
//                               the main thread.
// A wait that suspends on a worker resumes on the coroutine's main thread, like every
// continuation (awaiting an already finished task there simply goes on, on the worker).
#include <condition_variable>
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/async/MainQueue.h"
#include "platform/async/Task.h"

namespace Platform {

class WorkerPool {
public:
    explicit WorkerPool(int threadCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    static WorkerPool& Default();

    void Enqueue(std::function<void()> job);
    int ThreadCount() const { return static_cast<int>(threads_.size()); }
    // True on one of this pool's threads.
    bool IsWorkerThread() const;
    // Blocks until the queue is empty and no job runs; returns at once on a pool thread.
    void WaitIdle();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    int running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

struct SwitchToWorkerAwaiter {
    WorkerPool* pool;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        pool->Enqueue([handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

inline SwitchToWorkerAwaiter SwitchToWorker(WorkerPool& pool = WorkerPool::Default()) {
    return {&pool};
}

struct SwitchToMainAwaiter {
    bool await_ready() const noexcept { return Detail::CurrentQueue() != nullptr; }
    template <typename P>
    requires std::is_base_of_v<Detail::PromiseBase, P>
    void await_suspend(std::coroutine_handle<P> handle) const {
        // A copy: once posted, the main thread may finish the coroutine and free its frame
        // while this thread is still inside Post.
        std::shared_ptr<Detail::MainQueue> home = handle.promise().home;
        if (!home) throw InvalidOperationError("The coroutine did not start on a main thread");
        if (!home->Post([handle] { handle.resume(); })) {
            throw OperationCanceledError("The main thread scheduler has stopped");
        }
    }
    void await_resume() const noexcept {}
};

inline SwitchToMainAwaiter SwitchToMain() {
    return {};
}

namespace Detail {

template <typename R, typename F>
Task<R> RunOnWorkerImpl(F fn, WorkerPool* pool) {
    co_await SwitchToWorker(*pool);
    if constexpr (std::is_void_v<R>) {
        fn();
    } else {
        co_return fn();
    }
}

}  // namespace Detail

template <typename F, typename R = std::invoke_result_t<F&>>
Task<R> RunOnWorker(F fn, WorkerPool& pool = WorkerPool::Default()) {
    return Detail::RunOnWorkerImpl<R>(std::move(fn), &pool);
}

}  // namespace Platform
