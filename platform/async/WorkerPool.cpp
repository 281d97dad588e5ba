/*
 * Runs queued jobs on threads that share one queue, one mutex and a count of running jobs. Enqueue
 * adds at the back and wakes a thread, while Run takes from the front and calls the job with the
 * mutex released. WaitIdle watches the same queue and count.
 */
#include "platform/async/WorkerPool.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Console.h"
#include "platform/core/Errors.h"

namespace Platform {

WorkerPool::WorkerPool(int threadCount) {
    if (threadCount < 1) {
        throw OutOfRangeError("A worker pool needs at least one thread, got " +
                              std::to_string(threadCount));
    }
    threads_.reserve(static_cast<std::size_t>(threadCount));
    for (int i = 0; i < threadCount; ++i) threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
    {
        // Set under the mutex so that a thread between testing its wait condition and going to
        // sleep can't miss the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

WorkerPool& WorkerPool::Default() {
    // A core count reported as 0 (unknown) gives 2 threads, and 16 gives 4.
    static WorkerPool pool(
        static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u)));
    return pool;
}

void WorkerPool::Enqueue(std::function<void()> job) {
    if (!job) throw ArgumentMissingError("Enqueue needs a job");
    {
        std::lock_guard lock(mutex_);
        if (stopping_) throw InvalidOperationError("The worker pool has stopped");
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool WorkerPool::IsWorkerThread() const {
    const auto id = std::this_thread::get_id();
    return std::any_of(threads_.begin(), threads_.end(),
                       [id](const std::thread& thread) { return thread.get_id() == id; });
}

void WorkerPool::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // An empty queue here means the pool is stopping; while jobs remain, the thread keeps
            // taking them.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Counted under the lock that removed the job, so WaitIdle can't find the queue empty
            // and the count zero in between.
            ++running_;
        }
        try {
            job();
        } catch (const std::exception& e) {
            Console::Exception(std::string("Worker job failed: ") + e.what());
        } catch (...) {
            Console::Exception("Worker job failed with an unknown exception");
        }
        job = nullptr;  // what the job holds goes before the pool counts as idle
        std::lock_guard lock(mutex_);
        if (--running_ == 0 && jobs_.empty()) idle_.notify_all();
    }
}

void WorkerPool::WaitIdle() {
    // A job waiting here would wait for itself, since it is counted as running.
    if (IsWorkerThread()) return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return running_ == 0 && jobs_.empty(); });
}

}  // namespace Platform
