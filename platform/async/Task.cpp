/*
 * Completes tasks and routes their continuations to the right thread. Finish publishes the
 * outcome, takes the stored continuations and hands each to Dispatch, which either runs it inline
 * or posts it to its target queue. The observed flag is shared by Finish, Forget and the
 * destructor so that a failure nobody looked at is reported once.
 */
#include "platform/async/Task.h"

#include "platform/async/Scheduler.h"
#include "platform/core/Console.h"

namespace Platform::Detail {

namespace {

void ReportUnobserved(const std::exception_ptr& error) {
    Console::Exception("Unobserved task exception: " + DescribeException(error));
}

void RunInline(std::coroutine_handle<> handle, std::function<void()>& callback) {
    if (handle) {
        handle.resume();
        return;
    }
    try {
        callback();
    } catch (const std::exception& e) {
        Console::Exception(std::string("Task continuation failed: ") + e.what());
    } catch (...) {
        Console::Exception("Task continuation failed with an unknown exception");
    }
}

}  // namespace

std::shared_ptr<MainQueue> CurrentQueue() {
    Scheduler* current = Scheduler::Current();
    return current ? current->Queue() : nullptr;
}

void Dispatch(const std::shared_ptr<MainQueue>& target, std::coroutine_handle<> handle,
              std::function<void()> callback) {
    Scheduler* current = Scheduler::Current();
    const bool onTarget = current && current->Queue() == target;
    // Inline running needs no target at all, or the target's own thread while its scheduler is not
    // stopping. In other cases the continuation goes through the queue, even on the right thread
    // during a stop.
    if (!target || (onTarget && !current->IsStopping())) {
        RunInline(handle, callback);
        return;
    }
    std::function<void()> work;
    if (handle) {
        work = [handle] { handle.resume(); };
    } else {
        work = std::move(callback);
    }
    if (!target->Post(std::move(work))) {
        Console::Warning("A task continuation was dropped: its scheduler has stopped");
    }
}

std::string DescribeException(const std::exception_ptr& error) {
    if (!error) return "no exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::exception_ptr MakeCanceled() {
    return std::make_exception_ptr(OperationCanceledError("The operation was canceled."));
}

TaskStateBase::~TaskStateBase() {
    if (Status() == TaskStatus::Faulted && !observed_.load(std::memory_order_relaxed)) {
        ReportUnobserved(error_);
    }
}

void TaskStateBase::Finish(std::exception_ptr error) {
    TaskStatus status = TaskStatus::Succeeded;
    if (error) {
        status = TaskStatus::Faulted;
        try {
            // Rethrowing is how the stored exception's type is found: OperationCanceledError gives
            // Canceled, anything else stays Faulted. The error is kept in both cases.
            std::rethrow_exception(error);
        } catch (const OperationCanceledError&) {
            status = TaskStatus::Canceled;
        } catch (...) {
        }
    }
    // Written before the release store of the status, so a thread that reads a finished status
    // with acquire ordering also sees the error.
    error_ = std::move(error);
    std::vector<Continuation> continuations;
    bool forgotten = false;
    {
        std::lock_guard lock(mutex_);
        status_.store(status, std::memory_order_release);
        continuations.swap(continuations_);
        forgotten = forgotten_;
    }
    if (forgotten && status == TaskStatus::Faulted &&
        !observed_.exchange(true, std::memory_order_relaxed)) {
        ReportUnobserved(error_);
    }
    // Runs after the lock is released, because a continuation resumed inline may call back into
    // this state and would deadlock on the mutex.
    for (auto& continuation : continuations) {
        Dispatch(continuation.target, continuation.handle, std::move(continuation.callback));
    }
}

bool TaskStateBase::AddContinuation(Continuation continuation) {
    std::lock_guard lock(mutex_);
    // False means the task has already finished and the continuation was not stored, so the caller
    // has to carry on by itself.
    if (status_.load(std::memory_order_relaxed) != TaskStatus::Pending) return false;
    continuations_.push_back(std::move(continuation));
    return true;
}

void TaskStateBase::Forget() {
    {
        // The lock settles the race with Finish: either the flag is set in time for Finish to
        // report a fault, or the task is seen as finished and the fault is reported below.
        std::lock_guard lock(mutex_);
        if (status_.load(std::memory_order_relaxed) == TaskStatus::Pending) {
            forgotten_ = true;
            return;
        }
    }
    if (Status() == TaskStatus::Faulted && !observed_.exchange(true, std::memory_order_relaxed)) {
        ReportUnobserved(error_);
    }
}

}  // namespace Platform::Detail
