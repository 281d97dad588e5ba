#pragma once
// Combinators over tasks that are already running (tasks are hot, so these only wait).
//
// WhenAll completes once every task has completed. When some failed, it rethrows the first
// failure in argument order that is not a cancellation, else the first cancellation; the other
// failures count as observed. The vector form of Task<T> yields the results in input order.
//
// WhenAny completes as soon as one task completes and yields its index (the lowest index when
// several were already complete). When that task failed, WhenAny rethrows its failure. The
// other tasks keep running. An empty list fails with ArgumentMissingError.
//
// WithCancellation(task, token) completes like the task, or with OperationCanceledError in the
// next RunUpdate pass after the token is cancelled (the task itself keeps running).
#include <cstddef>
#include <exception>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Scheduler.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"

namespace Platform {

namespace Detail {

struct FailureCollector {
    std::exception_ptr fault;
    std::exception_ptr cancel;

    void Add(const TaskStateBase& state) {
        if (state.Status() == TaskStatus::Faulted && !fault) fault = state.Error();
        if (state.Status() == TaskStatus::Canceled && !cancel) cancel = state.Error();
    }
    void Rethrow() const {
        if (fault) std::rethrow_exception(fault);
        if (cancel) std::rethrow_exception(cancel);
    }
};

template <typename T>
Task<> AwaitQuietly(const Task<T>& task) {
    try {
        co_await task;
    } catch (...) {
    }
}

}  // namespace Detail

template <typename T>
Task<> AsVoid(Task<T> task) {
    co_await task;
}

inline Task<> WhenAll(std::vector<Task<>> tasks) {
    Detail::FailureCollector failures;
    for (const auto& task : tasks) co_await Detail::AwaitQuietly(task);
    for (const auto& task : tasks) failures.Add(*task.State());
    failures.Rethrow();
}

template <typename T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    Detail::FailureCollector failures;
    for (const auto& task : tasks) co_await Detail::AwaitQuietly(task);
    for (const auto& task : tasks) failures.Add(*task.State());
    failures.Rethrow();
    std::vector<T> results;
    results.reserve(tasks.size());
    for (const auto& task : tasks) results.push_back(task.GetResult());
    co_return results;
}

template <typename... Ts>
Task<> WhenAll(Task<Ts>... tasks) {
    return WhenAll(std::vector<Task<>>{AsVoid(std::move(tasks))...});
}

template <typename T>
Task<std::size_t> WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty()) throw ArgumentMissingError("WhenAny needs at least one task");
    std::size_t winner = tasks.size();
    for (std::size_t i = 0; i < tasks.size() && winner == tasks.size(); ++i) {
        if (tasks[i].IsCompleted()) winner = i;
    }
    if (winner == tasks.size()) {
        TaskCompletionSource<std::size_t> first;
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            tasks[i].OnCompleted([first, i] { first.TrySetResult(i); });
        }
        winner = co_await first.GetTask();
    }
    co_await AsVoid(tasks[winner]);
    co_return winner;
}

template <typename... Ts>
Task<std::size_t> WhenAny(Task<Ts>... tasks) {
    return WhenAny(std::vector<Task<>>{AsVoid(std::move(tasks))...});
}

template <typename T>
Task<T> WithCancellation(Task<T> task, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    if (!task.IsCompleted() && token.CanBeCanceled()) {
        TaskCompletionSource<> canceled;
        // Cancelling resumes in the next scheduler pass, like every cancelled wait.
        auto registration = token.Register([canceled, queue = Detail::CurrentQueue()] {
            auto cancel = [canceled] { canceled.TrySetCanceled(); };
            if (!queue || !queue->Post(cancel)) cancel();
        });
        // No braced list here: g++ 12 miscompiles initializer lists inside coroutines.
        std::vector<Task<>> race;
        race.push_back(AsVoid(task));
        race.push_back(canceled.GetTask());
        co_await WhenAny(std::move(race));
    }
    co_return co_await task;
}

}  // namespace Platform
