/*
 * Checks the life of a single task: coroutines run at the call up to their first real suspension,
 * and completing a source resumes those who await it inside the completing call. Results, faults
 * and cancellations travel along chains of awaits. A fault that nobody looks at is reported to the
 * console, while an observed fault or a cancellation is not. Most cases are driven by a
 * TaskCompletionSource alone and need no scheduler; those that wait for frames create a
 * ManualLoop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/Awaitables.h"
#include "platform/async/ManualLoop.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Console.h"

namespace Platform {
namespace {

Task<int> Immediate(std::vector<std::string>& log, int value) {
    log.push_back("body");
    co_return value;
}

// The source is taken by value, and copies share one state: the test completes its own copy and
// the coroutine waiting on this one resumes.
Task<int> Suspending(std::vector<std::string>& log, TaskCompletionSource<int> source) {
    log.push_back("before");
    int value = co_await source.GetTask();
    log.push_back("after " + std::to_string(value));
    co_return value * 2;
}

Task<> Thrower() {
    throw std::runtime_error("boom");
    // Never reached, but it makes the function a coroutine. Without it the exception would leave
    // the call directly instead of being stored in the returned task.
    co_return;
}

TEST(TaskTest, StartsEagerlyAndRunsToFirstSuspension) {
    std::vector<std::string> log;
    TaskCompletionSource<int> source;
    Task<int> task = Suspending(log, source);
    EXPECT_EQ(log, std::vector<std::string>{"before"});
    EXPECT_FALSE(task.IsCompleted());

    // Completing on the main thread resumes the awaiter inline, inside the call.
    source.SetResult(21);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after 21"}));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult(), 42);
}

TEST(TaskTest, AwaitingAFinishedTaskDoesNotSuspend) {
    ManualLoop loop;
    std::vector<std::string> log;
    Task<int> done = Immediate(log, 5);
    ASSERT_TRUE(done.IsCompleted());

    // The lambda captures nothing and gets what it needs as parameters. Parameters are kept in the
    // coroutine frame, while captures live in the lambda object, which may be gone when the
    // coroutine resumes.
    auto outer = [](Task<int> inner, std::vector<std::string>& log) -> Task<int> {
        int a = co_await inner;
        int b = co_await inner;  // a second await of the same finished task
        int c = co_await Task<int>::FromResult(7);
        log.push_back("sum");
        co_return a + b + c;
    };
    Task<int> sum = outer(done, log);
    // Nothing was left for the scheduler: the whole chain ran inside the call.
    EXPECT_TRUE(sum.IsCompleted());
    // 5 + 5 + 7 = 17: both awaits of the same finished task give its value, so reading it once
    // does not use it up.
    EXPECT_EQ(sum.GetResult(), 17);
    EXPECT_EQ(log, (std::vector<std::string>{"body", "sum"}));
    EXPECT_EQ(loop.GetScheduler().PendingWaitCount(), 0u);
}

TEST(TaskTest, SeveralAwaitersAndLateAwaitersGetTheResult) {
    TaskCompletionSource<std::string> source;
    Task<std::string> shared = source.GetTask();
    std::vector<std::string> seen;
    // The task handle is taken by value, so several coroutines can hold the same shared task.
    auto awaiter = [](Task<std::string> t, std::vector<std::string>& seen) -> Task<> {
        seen.push_back(co_await t);
    };
    Task<> first = awaiter(shared, seen);
    Task<> second = awaiter(shared, seen);
    // Both suspended awaiters run inside this call, each receiving its own copy of the string.
    source.SetResult("ready");
    Task<> late = awaiter(shared, seen);  // stored task awaited after completion
    EXPECT_EQ(seen, (std::vector<std::string>{"ready", "ready", "ready"}));
    EXPECT_TRUE(first.IsCompleted() && second.IsCompleted() && late.IsCompleted());
}

TEST(TaskTest, MoveOnlyResultReachesTheAwaiter) {
    TaskCompletionSource<std::unique_ptr<int>> source;
    auto take = [](Task<std::unique_ptr<int>> t) -> Task<int> {
        // A unique_ptr cannot be copied, so this compiles only if the await can move the result
        // out to the awaiter.
        std::unique_ptr<int> p = co_await t;
        co_return *p;
    };
    Task<int> value = take(source.GetTask());
    source.SetResult(std::make_unique<int>(9));
    EXPECT_EQ(value.GetResult(), 9);
}

TEST(TaskTest, ExceptionsPropagateThroughAwaitChains) {
    auto middle = []() -> Task<int> {
        // The stored exception is thrown again at this await, so the return below is skipped and
        // middle itself becomes faulted with the same error.
        co_await Thrower();
        co_return 1;
    };
    auto top = [&]() -> Task<std::string> {
        try {
            co_await middle();
        } catch (const std::runtime_error& e) {
            co_return std::string("caught ") + e.what();
        }
        co_return std::string("missed");
    };
    EXPECT_EQ(top().GetResult(), "caught boom");

    Task<int> failed = middle();
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.GetResult(), std::runtime_error);
}

TEST(TaskTest, CancellationCompletesAsCanceledNotFaulted) {
    auto canceled = []() -> Task<> {
        // The exception type decides the outcome: OperationCanceledError leaving a coroutine makes
        // its task canceled, where a runtime_error makes it faulted.
        throw OperationCanceledError("stop");
        co_return;
    };
    Task<> task = canceled();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), OperationCanceledError);
    EXPECT_TRUE(Task<int>::FromCanceled().IsCanceled());
}

TEST(TaskTest, StatusQueriesAndMisuse) {
    TaskCompletionSource<int> source;
    Task<int> task = source.GetTask();
    EXPECT_EQ(task.Status(), TaskStatus::Pending);
    // Reading a pending task throws at once; it does not block until a result arrives.
    EXPECT_THROW(task.GetResult(), InvalidOperationError);
    EXPECT_EQ(task.Exception(), nullptr);

    // The first completion wins. Later Try calls return false and leave the value at 1, while the
    // plain SetResult treats a second completion as an error.
    EXPECT_TRUE(source.TrySetResult(1));
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_THROW(source.SetResult(3), InvalidOperationError);
    EXPECT_EQ(task.GetResult(), 1);

    // A default-constructed task has no state behind it. Awaiting it throws inside the coroutine,
    // so the error is found in the task that the coroutine returns.
    Task<> empty;
    EXPECT_FALSE(empty.IsValid());
    auto awaitEmpty = [](Task<> t) -> Task<> { co_await t; };
    EXPECT_THROW(awaitEmpty(empty).GetResult(), InvalidOperationError);
    EXPECT_THROW((void)Task<>::FromException(nullptr), ArgumentMissingError);
}

TEST(TaskTest, AbandonedSourceCancelsItsAwaiters) {
    Task<int> awaiting;
    {
        // This is the last handle that could complete the task. When it leaves the scope the
        // waiting coroutine is resumed with a cancellation rather than left suspended for good.
        TaskCompletionSource<int> source;
        auto wait = [](Task<int> t) -> Task<int> { co_return co_await t; };
        awaiting = wait(source.GetTask());
        EXPECT_FALSE(awaiting.IsCompleted());
    }
    EXPECT_TRUE(awaiting.IsCanceled());
}

TEST(TaskTest, FailureReporting) {
    struct Case {
        const char* name;
        bool forget;
        bool cancel;
        bool reported;
    };
    // Each row gives a name, whether the task is forgotten, whether it is canceled instead of
    // failed, and whether a report is expected. The two flags cover all four combinations.
    const Case cases[] = {
        {"forgotten fault", true, false, true},
        {"dropped unobserved fault", false, false, true},
        {"forgotten cancellation", true, true, false},
        {"dropped cancellation", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture capture;
        {
            // The source and the task live in an inner scope because a fault that was not
            // forgotten is reported when its last handle goes away, which must happen before the
            // checks below.
            TaskCompletionSource<> source;
            Task<> task = source.GetTask();
            // Forget comes before the completion, so the failure is reported from inside
            // SetException.
            if (c.forget) task.Forget();
            if (c.cancel) {
                source.SetCanceled();
            } else {
                source.SetException(std::make_exception_ptr(std::runtime_error("lost save")));
            }
            // Forget reports when the failure happens, not later.
            if (c.forget) {
                EXPECT_EQ(capture.Contains("lost save"), c.reported);
            }
        }
        EXPECT_EQ(capture.Contains("Unobserved task exception: lost save"), c.reported);
        if (c.reported) {
            ASSERT_EQ(capture.Lines().size(), 1u);  // reported once, not again on destruction
            EXPECT_EQ(capture.Lines()[0].level, ConsoleLevel::Exception);
        } else {
            EXPECT_TRUE(capture.Lines().empty());
        }
    }
}

TEST(TaskTest, ObservedFailureIsNotReported) {
    ConsoleCapture capture;
    {
        Task<> task = Thrower();
        // Awaiting the faulted task counts as observing it, even though the handler does nothing
        // with the error. The scope then drops the handles, which is when a report would appear.
        auto handle = [](Task<> t) -> Task<> {
            try {
                co_await t;
            } catch (const std::runtime_error&) {
            }
        };
        handle(task).Forget();
    }
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(TaskTest, ForgottenTaskRunsToTheEndWithoutAnyHandle) {
    ManualLoop loop;
    int steps = 0;
    // The counter is a reference parameter, so the frame holds a reference to the test's variable,
    // which must outlive the coroutine.
    auto body = [](int& steps) -> Task<> {
        ++steps;
        co_await NextFrame();
        ++steps;
        co_await NextFrame();
        ++steps;
    };
    // The temporary handle is gone after this statement, yet the suspended coroutine stays alive
    // for its two frame waits, one for each step below.
    body(steps).Forget();
    EXPECT_EQ(steps, 1);
    loop.Step(2);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(loop.GetScheduler().PendingWaitCount(), 0u);
}

TEST(TaskTest, OnCompletedRunsAtOnceOrAtCompletion) {
    TaskCompletionSource<> source;
    int calls = 0;
    // On a pending task the callback is stored and runs within SetResult; on a finished one it
    // runs before OnCompleted returns.
    source.GetTask().OnCompleted([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    source.SetResult();
    EXPECT_EQ(calls, 1);
    source.GetTask().OnCompleted([&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace Platform
