#pragma once
// Scheduler: the main-thread queue that resumes coroutines.
//
// The frame loop drives it once per frame, in this order:
//   Clocks::BeginFrame(delta) -> RunFixedStep() after each fixed step's hooks (0..n a frame)
//   -> RunUpdate() in the Tasks stage -> RunEndOfFrame() in the EndOfFrame stage.
// RunUpdate runs posted work and resumes the frame, time and predicate waits that are due, all
// in the order they were posted or started; predicates are checked once per pass. A wait or a
// post made during a pass is looked at in the next pass, never the one that is running, so a
// coroutine that loops on NextFrame cannot starve the frame. RunFixedStep and RunEndOfFrame
// resume NextFixedStep and EndOfFrame waits started before the call, in start order.
//
// A cancelled wait is resumed with OperationCanceledError in the next RunUpdate pass, not inside
// Cancel(), so destroying objects never re-enters their coroutines.
//
// Current() is thread-local: set it with a SchedulerScope on the main thread (the application
// or a test fixture). Post() is the only call that is safe from other threads.
//
// Stopping (Stop(), and destruction) is how a waiting task learns that the run is over: posted
// work still runs and every pending wait is resumed with OperationCanceledError, so coroutine
// frames unwind (their catch blocks and destructors run) instead of leaking. While stopping,
// waits started fail at once with the same error, and a task completed on this thread resumes
// its awaiters from the scheduler's drain, never inline inside the call that completed it (so
// a source cancelled by a destructor does not re-enter code while that destructor runs).
// Stop() may be called again to drain what later teardown cancels; destruction closes the
// queue, after which posted work is dropped with a console warning and a continuation that
// arrives then never resumes. Worker jobs that must come back should be finished (or their
// pool destroyed) before that.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/async/Clocks.h"
#include "platform/async/MainQueue.h"
#include "platform/async/WaitNode.h"

namespace Platform {

class Scheduler {
public:
    explicit Scheduler(Clocks& clocks);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The scheduler of the calling thread (null on workers and before a SchedulerScope).
    static Scheduler* Current();

    Clocks& GetClocks() const { return clocks_; }

    // Thread-safe. Runs fn in the next RunUpdate pass. An exception from fn is logged.
    void Post(std::function<void()> fn);

    void RunUpdate();
    void RunFixedStep();
    void RunEndOfFrame();

    // Blocks the calling thread until work is posted (true) or the timeout passes (false); lets a
    // test wait for a worker without sleeping.
    bool WaitForPosted(std::chrono::milliseconds timeout);

    // Waits not yet resumed (all kinds).
    std::size_t PendingWaitCount() const;
    bool IsStopping() const { return stopping_; }
    // Cancels every pending wait and runs posted work until nothing is left; from then on the
    // scheduler is stopping. Safe to call again (the destructor does, then closes the queue).
    void Stop();

    // Used by the awaitables.
    void AddWait(std::shared_ptr<Detail::WaitNode> node);
    const std::shared_ptr<Detail::MainQueue>& Queue() const { return queue_; }

private:
    bool IsDue(const Detail::WaitNode& node) const;
    void RunStage(std::vector<std::shared_ptr<Detail::WaitNode>>& waits);

    Clocks& clocks_;
    std::shared_ptr<Detail::MainQueue> queue_;
    std::vector<std::shared_ptr<Detail::WaitNode>> updateWaits_;
    std::vector<std::shared_ptr<Detail::WaitNode>> fixedWaits_;
    std::vector<std::shared_ptr<Detail::WaitNode>> endOfFrameWaits_;
    bool running_ = false;
    bool stopping_ = false;
};

// Makes a scheduler current on this thread for the guard's lifetime; restores the previous one.
class SchedulerScope {
public:
    explicit SchedulerScope(Scheduler& scheduler);
    ~SchedulerScope();
    SchedulerScope(const SchedulerScope&) = delete;
    SchedulerScope& operator=(const SchedulerScope&) = delete;

private:
    Scheduler* previous_;
};

}  // namespace Platform
