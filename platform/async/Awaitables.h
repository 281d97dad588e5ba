#pragma once
// Frame, time and predicate waits for coroutines on the main thread.
//
// Each call returns an awaitable that registers with Scheduler::Current() when it is awaited
// (the start of the wait, for due times and start order); awaiting without a current scheduler
// throws InvalidOperationError. The token, when given, ends the wait with OperationCanceledError
// thrown into the coroutine: at once if it is already cancelled, else in the next RunUpdate
// pass after Cancel(). Waiting on a stopping scheduler fails at once with the same error.
//
//   NextFrame()          resumes in the next frame's RunUpdate.
//   DelayFrame(n)        resumes in the RunUpdate of the frame n frames later; 0 does not
//                        suspend; n < 0 throws OutOfRangeError.
//   Delay(s, clock)      resumes in the first RunUpdate at which the clock has advanced by s
//                        seconds (scaled time by default, so a time scale of 0 holds it);
//                        s < 0 or not finite throws OutOfRangeError. Delay(0) resumes in the
//                        next pass.
//   WaitUntil(pred)      does not suspend when pred() already holds; else checks it once per
//                        RunUpdate. An exception from pred is thrown into the coroutine.
//   WaitWhile(pred)      the same, waiting for pred() to become false.
//   EndOfFrame()         resumes in the next RunEndOfFrame.
//   NextFixedStep()      resumes in the next RunFixedStep (after a fixed step's hooks).
//   Yield()              resumes in the next RunUpdate pass (this frame's when awaited before
//                        the Tasks stage).
// AsTask(awaitable) wraps any of them in a Task<> for WhenAll/WhenAny.
//
// Compiler note (g++ 12): a temporary with a non-trivial destructor made inside a co_await
// expression can be destroyed twice. `co_await WaitUntil([p = sharedPtr] { ... })` therefore
// drops one reference too many. Name the predicate first:
//   std::function<bool()> ready = [p] { return p->done; };
//   co_await WaitUntil(ready);
// Lambdas capturing only trivially destructible values (pointers, handles, numbers) are safe.
#include <coroutine>
#include <functional>
#include <memory>

#include "platform/async/CancellationToken.h"
#include "platform/async/Clocks.h"
#include "platform/async/Task.h"
#include "platform/async/WaitNode.h"

namespace Platform {

class [[nodiscard]] WaitAwaiter {
public:
    WaitAwaiter(std::shared_ptr<Detail::WaitNode> node, CancellationToken token, int frames,
                double seconds);

    bool await_ready();
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume();

private:
    std::shared_ptr<Detail::WaitNode> node_;
    CancellationToken token_;
    int frames_;
    double seconds_;
    bool canceledAtStart_ = false;
};

WaitAwaiter NextFrame(CancellationToken token = {});
WaitAwaiter DelayFrame(int frames, CancellationToken token = {});
WaitAwaiter Delay(double seconds, ClockKind clock = ClockKind::Scaled,
                  CancellationToken token = {});
WaitAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
WaitAwaiter WaitWhile(std::function<bool()> predicate, CancellationToken token = {});
WaitAwaiter EndOfFrame(CancellationToken token = {});
WaitAwaiter NextFixedStep(CancellationToken token = {});
WaitAwaiter Yield(CancellationToken token = {});

template <typename Awaitable>
Task<> AsTask(Awaitable awaitable) {
    co_await std::move(awaitable);
}

}  // namespace Platform
