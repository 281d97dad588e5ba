#pragma once
// TaskCompletionSource<T>: a Task<T> completed from code (SDK callbacks, signals, worker
// results) rather than by a coroutine body.
//
// Copies share one task. Only the first completion wins: the Try... calls return false
// afterwards and the Set... calls throw InvalidOperationError. Completion may happen on any
// thread; awaiters resume on their main thread (inline when completed there). When the last
// copy of a source goes away without completing, its task is cancelled, so awaiters never hang
// on a source nobody can complete.
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/async/Task.h"
#include "platform/core/Errors.h"

namespace Platform {

template <typename T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : core_(std::make_shared<Core>()) {}

    Task<T> GetTask() const { return Task<T>(core_->state); }

    template <typename U>
    requires(!std::is_void_v<T> && std::convertible_to<U&&, T>) bool TrySetResult(U&& value) const {
        if (!core_->state->TryClaim()) return false;
        core_->state->value.emplace(std::forward<U>(value));
        core_->state->Finish(nullptr);
        return true;
    }
    bool TrySetResult() const requires std::is_void_v<T> {
        if (!core_->state->TryClaim()) return false;
        core_->state->Finish(nullptr);
        return true;
    }
    bool TrySetException(std::exception_ptr error) const {
        if (!error) throw ArgumentMissingError("TrySetException needs an exception");
        if (!core_->state->TryClaim()) return false;
        core_->state->Finish(std::move(error));
        return true;
    }
    bool TrySetCanceled() const { return TrySetException(Detail::MakeCanceled()); }

    template <typename U>
    requires(!std::is_void_v<T> && std::convertible_to<U&&, T>) void SetResult(U&& value) const {
        if (!TrySetResult(std::forward<U>(value))) ThrowCompleted();
    }
    void SetResult() const requires std::is_void_v<T> {
        if (!TrySetResult()) ThrowCompleted();
    }
    void SetException(std::exception_ptr error) const {
        if (!TrySetException(std::move(error))) ThrowCompleted();
    }
    void SetCanceled() const {
        if (!TrySetCanceled()) ThrowCompleted();
    }

private:
    struct Core {
        std::shared_ptr<Detail::TaskState<T>> state = std::make_shared<Detail::TaskState<T>>();
        Core() = default;
        Core(const Core&) = delete;
        Core& operator=(const Core&) = delete;
        ~Core() {
            if (state->TryClaim()) state->Finish(Detail::MakeCanceled());
        }
    };

    [[noreturn]] static void ThrowCompleted() {
        throw InvalidOperationError("The task has already been completed");
    }

    std::shared_ptr<Core> core_;
};

}  // namespace Platform
