#pragma once
// Task<T> / Task<>: hot coroutines on the main-thread scheduler.
//
// Start and completion
// - A coroutine returning Task<T> starts at once and runs synchronously, inside the call, up to
//   its first real suspension; one that never suspends is already complete when the call
//   returns.
// - `co_await task` on a finished task does not suspend: the result (or exception) comes back
//   inline. Otherwise the awaiter resumes when the task completes: inline when it completes on
//   the awaiter's main thread, else posted to that thread's Scheduler and run in its next
//   RunUpdate pass. A completion on a worker thread is never resumed inline, nor one while the
//   scheduler is stopping (it runs in the scheduler's drain).
// - At shutdown a task still waiting is cancelled, not dropped: stopping the scheduler resumes
//   its wait with OperationCanceledError (Scheduler.h; the application's order is in
//   Application.h). Code after a wait must expect that error whenever the run can end first.
// - A Task is a shared handle: copies refer to the same operation, it may be awaited by several
//   awaiters (each gets a copy of the result; a move-only result goes to the first awaiter) or
//   stored and awaited later. The coroutine frame owns itself and is freed as soon as the body
//   ends, so dropping every Task does not stop or destroy a running coroutine.
//
// Failure
// - An exception leaving the body completes the task as Faulted and is rethrown into every
//   awaiter and by GetResult(). OperationCanceledError completes it as Canceled instead.
// - A faulted task whose failure nobody observed (await, GetResult, Exception) is reported to the
//   engine console when its last handle goes away; Forget() reports a failure as soon as it
//   happens. Cancellation is never reported. Nothing terminates the program.
//
// Thread rules: status queries are thread-safe; completion may happen on any thread; everything
// else is for the main thread (or a coroutine that moved itself to a worker).
#include <atomic>
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Errors.h"

namespace Platform {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

template <typename T = void>
class Task;

namespace Detail {

class MainQueue;

// The queue of the scheduler current on the calling thread, or null.
std::shared_ptr<MainQueue> CurrentQueue();
// Runs the continuation now when target is null or is the calling thread's scheduler, else posts
// it to target.
void Dispatch(const std::shared_ptr<MainQueue>& target, std::coroutine_handle<> handle,
              std::function<void()> callback);
std::string DescribeException(const std::exception_ptr& error);
std::exception_ptr MakeCanceled();

struct Continuation {
    std::coroutine_handle<> handle;
    std::function<void()> callback;
    std::shared_ptr<MainQueue> target;
};

class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase();

    TaskStatus Status() const noexcept { return status_.load(std::memory_order_acquire); }
    bool IsDone() const noexcept { return Status() != TaskStatus::Pending; }

    // Only the first caller may complete the state.
    bool TryClaim() noexcept { return !claimed_.exchange(true, std::memory_order_acq_rel); }
    // Publishes the outcome (value already stored) and runs or posts the continuations.
    void Finish(std::exception_ptr error);
    // Returns false, keeping nothing, when the task is already done.
    bool AddContinuation(Continuation continuation);

    void Observe() noexcept { observed_.store(true, std::memory_order_relaxed); }
    const std::exception_ptr& Error() const noexcept { return error_; }
    void RethrowIfFailed() {
        Observe();
        if (error_) std::rethrow_exception(error_);
    }
    void Forget();

private:
    std::mutex mutex_;
    std::atomic<TaskStatus> status_{TaskStatus::Pending};
    std::atomic<bool> claimed_{false};
    std::atomic<bool> observed_{false};
    bool forgotten_ = false;
    std::exception_ptr error_;
    std::vector<Continuation> continuations_;
};

template <typename T>
class TaskState : public TaskStateBase {
public:
    std::optional<T> value;
};

template <>
class TaskState<void> : public TaskStateBase {};

struct PromiseBase {
    // The scheduler that was current when the coroutine started; SwitchToMain returns here.
    std::shared_ptr<MainQueue> home = CurrentQueue();
    std::exception_ptr error;

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <typename P>
std::shared_ptr<MainQueue> ContinuationTarget(std::coroutine_handle<P> handle) {
    auto current = CurrentQueue();
    if constexpr (std::is_base_of_v<PromiseBase, P>) {
        if (!current) return handle.promise().home;
    }
    return current;
}

template <typename T>
struct TaskPromise;

template <typename T>
struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<TaskPromise<T>> handle) noexcept {
        // Free the frame before the continuations run, so a long chain never keeps dead frames.
        auto state = std::move(handle.promise().state);
        auto error = std::move(handle.promise().error);
        handle.destroy();
        state->TryClaim();
        state->Finish(std::move(error));
    }
    void await_resume() const noexcept {}
};

template <typename T>
struct TaskPromiseStorage : PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    TaskPromiseStorage() = default;
    TaskPromiseStorage(const TaskPromiseStorage&) = delete;
    TaskPromiseStorage& operator=(const TaskPromiseStorage&) = delete;
    // A frame destroyed before its body ended (its resumption was dropped) cancels its task,
    // so awaiters are not left hanging.
    ~TaskPromiseStorage() {
        if (state && state->TryClaim()) state->Finish(MakeCanceled());
    }

    Task<T> get_return_object() noexcept;
    FinalAwaiter<T> final_suspend() noexcept { return {}; }
};

template <typename T>
struct TaskPromise : TaskPromiseStorage<T> {
    template <typename U>
    requires std::convertible_to<U&&, T>
    void return_value(U&& value) { this->state->value.emplace(std::forward<U>(value)); }
};

template <>
struct TaskPromise<void> : TaskPromiseStorage<void> {
    void return_void() noexcept {}
};

}  // namespace Detail

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::TaskPromise<T>;
    using ValueType = T;

    // An empty task: IsValid() is false and awaiting it throws InvalidOperationError.
    Task() = default;
    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : state_(std::move(state)) {}

    bool IsValid() const noexcept { return state_ != nullptr; }
    TaskStatus Status() const noexcept { return state_ ? state_->Status() : TaskStatus::Pending; }
    bool IsCompleted() const noexcept { return Status() != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const noexcept { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const noexcept { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const noexcept { return Status() == TaskStatus::Canceled; }

    // The failure of a faulted or cancelled task (null otherwise); counts as observing it.
    std::exception_ptr Exception() const {
        if (!state_ || !state_->IsDone()) return nullptr;
        state_->Observe();
        return state_->Error();
    }

    // The result of a completed task; rethrows its failure. Throws InvalidOperationError while
    // the task is still running.
    decltype(auto) GetResult() const {
        if (!state_ || !state_->IsDone()) {
            throw InvalidOperationError("The task has not completed yet");
        }
        state_->RethrowIfFailed();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
    }

    // Nobody will await this task: a failure is logged to the console when it happens.
    void Forget() const {
        if (state_) state_->Forget();
    }

    // Runs callback once the task is done (at once when it already is), on the main thread by
    // the same rule as an awaiter.
    void OnCompleted(std::function<void()> callback) const {
        CheckValid();
        if (!state_->AddContinuation({{}, callback, Detail::CurrentQueue()})) callback();
    }

    template <typename U>
    requires(!std::is_void_v<T> && std::convertible_to<U&&, T>) static Task FromResult(U&& value) {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->value.emplace(std::forward<U>(value));
        state->TryClaim();
        state->Finish(nullptr);
        return Task(std::move(state));
    }
    static Task CompletedTask() requires std::is_void_v<T> {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->TryClaim();
        state->Finish(nullptr);
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr error) {
        if (!error) throw ArgumentMissingError("FromException needs an exception");
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->TryClaim();
        state->Finish(std::move(error));
        return Task(std::move(state));
    }
    static Task FromCanceled() { return FromException(Detail::MakeCanceled()); }

    struct Awaiter {
        const std::shared_ptr<Detail::TaskState<T>>* task;
        // Taken only when suspending: the awaited Task may be reassigned meanwhile.
        std::shared_ptr<Detail::TaskState<T>> keep;

        bool await_ready() const noexcept { return (*task)->IsDone(); }
        template <typename P>
        bool await_suspend(std::coroutine_handle<P> handle) {
            keep = *task;
            return keep->AddContinuation({handle, {}, Detail::ContinuationTarget(handle)});
        }
        T await_resume() {
            Detail::TaskState<T>& state = keep ? *keep : **task;
            state.RethrowIfFailed();
            if constexpr (std::is_void_v<T>) {
                return;
            } else if constexpr (std::is_copy_constructible_v<T>) {
                return *state.value;
            } else {
                return std::move(*state.value);
            }
        }
    };

    Awaiter operator co_await() const {
        CheckValid();
        return Awaiter{&state_, nullptr};
    }

    const std::shared_ptr<Detail::TaskState<T>>& State() const noexcept { return state_; }

private:
    void CheckValid() const {
        if (!state_) throw InvalidOperationError("The task is empty");
    }

    std::shared_ptr<Detail::TaskState<T>> state_;
};

namespace Detail {

template <typename T>
Task<T> TaskPromiseStorage<T>::get_return_object() noexcept {
    return Task<T>(state);
}

}  // namespace Detail

}  // namespace Platform
