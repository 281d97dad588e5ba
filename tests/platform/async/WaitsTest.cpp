/*
 * Checks when waits end: by frames, by one of three clocks, by a condition or at a stage of the
 * frame, and what cancellation or a stopping scheduler does to them. A coroutine starts at the
 * call and registers its wait with the current scheduler, which the ManualLoop provides; each Step
 * then advances the clocks and resumes what is due. Cancelling a token does not resume anything by
 * itself, since the waiting coroutine unwinds in the next pass. The frame numbers expected here
 * follow from the frame length given to the loop.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/Awaitables.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/ManualLoop.h"
#include "platform/async/Scheduler.h"
#include "platform/core/Console.h"

namespace Platform {
namespace {

// Records the frame at which a wait ended, or -1 when it was cancelled.
Task<> Record(WaitAwaiter wait, Clocks& clocks, std::int64_t& frame) {
    // In the tests below, a variable that starts at 0 and is still 0 means that the wait has not
    // ended, except where a wait ends in frame 0.
    try {
        co_await std::move(wait);
        frame = clocks.FrameCount();
    } catch (const OperationCanceledError&) {
        frame = -1;
    }
}

TEST(WaitsTest, FrameWaitsResumeInTheRightFrame) {
    ManualLoop loop;
    Clocks& clocks = loop.GetClocks();
    std::int64_t next = 0, three = 0, zero = 0;
    Task<> a = Record(NextFrame(), clocks, next);
    Task<> b = Record(DelayFrame(3), clocks, three);
    Task<> c = Record(DelayFrame(0), clocks, zero);
    // The recorded frame would be 0 with or without the wait ending, so completion is checked
    // separately and before the first step.
    EXPECT_TRUE(c.IsCompleted());  // no suspension
    loop.Step(5);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(three, 3);
    EXPECT_EQ(zero, 0);
    EXPECT_TRUE(a.IsCompleted() && b.IsCompleted());
}

TEST(WaitsTest, TimeScaleZeroHoldsScaledWaitsOnly) {
    // Frames last 0.1 s. At time scale 0 the scaled clock stands still while the unscaled and
    // realtime clocks go on.
    ManualLoop loop(0.1);
    Clocks& clocks = loop.GetClocks();
    loop.SetTimeScale(0.0);
    std::int64_t scaled = 0, unscaled = 0, real = 0;
    Task<> s = Record(Delay(1.0), clocks, scaled);
    Task<> u = Record(Delay(1.0, ClockKind::Unscaled), clocks, unscaled);
    Task<> r = Record(Delay(0.5, ClockKind::Realtime), clocks, real);
    loop.Step(20);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 10);  // ten 0.1 s frames reach 1 s exactly, despite rounding
    // 0.5 s at 0.1 s a frame is frame 5.
    EXPECT_EQ(real, 5);
    EXPECT_DOUBLE_EQ(clocks.Time(), 0.0);

    // From here each frame adds 0.2 s of scaled time, so the waiting 1 s delay ends after five
    // more frames, in frame 25. The unscaled clock has then seen 25 * 0.1 = 2.5 s.
    loop.SetTimeScale(2.0);
    loop.Step(5);
    EXPECT_EQ(scaled, 25);
    EXPECT_NEAR(clocks.Time(), 1.0, 1e-9);
    EXPECT_NEAR(clocks.UnscaledTime(), 2.5, 1e-9);
}

TEST(WaitsTest, WaitsDueInTheSameFrameResumeInStartOrder) {
    ManualLoop loop(0.1);
    std::vector<std::string> order;
    bool flag = false;
    auto waitOn = [](WaitAwaiter wait, std::string name,
                     std::vector<std::string>& order) -> Task<> {
        co_await std::move(wait);
        order.push_back(name);
    };
    // All of these become due in frame 2; registration order is the expected order.
    Task<> t1 = waitOn(Delay(0.2, ClockKind::Unscaled), "delay", order);
    Task<> t2 = waitOn(DelayFrame(2), "frames", order);
    Task<> t3 = waitOn(WaitUntil([&] { return flag; }), "until", order);
    loop.GetScheduler().Post([&] { order.push_back("posted"); });
    // Registered last but due in frame 1, which shows that start order counts only among waits
    // that are due together.
    Task<> t4 = waitOn(Delay(0.1), "short delay", order);
    loop.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "short delay"}));
    order.clear();
    // Set between the steps, so the condition turns true exactly for frame 2.
    flag = true;
    loop.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"delay", "frames", "until"}));
}

TEST(WaitsTest, WaitUntilChecksOncePerFrameAndSkipsWhenAlreadyTrue) {
    ManualLoop loop;
    int checks = 0;
    int value = 0;
    auto waiter = [](int& checks, int& value) -> Task<> {
        // The predicate captures the coroutine's own parameters by reference, which is sound
        // because the frame stays alive while it is suspended here.
        co_await WaitUntil([&] {
            ++checks;
            return value >= 3;
        });
        co_await WaitWhile([&] { return value < 3; });  // already false: no suspension
    };
    Task<> task = waiter(checks, value);
    // The await tests its condition once before suspending. The three frames below add one check
    // each, which makes 4, and the last of them sees the value 3.
    EXPECT_EQ(checks, 1);
    for (int i = 0; i < 3; ++i) {
        ++value;
        loop.Step();
    }
    EXPECT_EQ(checks, 4);
    EXPECT_TRUE(task.IsCompleted());
}

TEST(WaitsTest, OneWaitObjectCanBeAwaitedAgain) {
    ManualLoop loop;
    CancellationSource source;
    std::vector<std::int64_t> frames;
    auto waiter = [](Clocks& clocks, CancellationToken token,
                     std::vector<std::int64_t>& frames) -> Task<> {
        // The wait is kept in a variable and awaited as it stands. Each await counts two frames
        // afresh from its own start, which gives frames 2, 4 and 6.
        WaitAwaiter twoFrames = DelayFrame(2, token);
        for (int i = 0; i < 3; ++i) {
            co_await twoFrames;
            frames.push_back(clocks.FrameCount());
        }
        co_await twoFrames;  // cancelled below
    };
    Task<> task = waiter(loop.GetClocks(), source.Token(), frames);
    loop.Step(6);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{2, 4, 6}));
    // The fourth wait began in frame 6 and would end in frame 8; the cancellation ends it in frame
    // 7.
    source.Cancel();
    loop.Step();
    EXPECT_TRUE(task.IsCanceled());
}

TEST(WaitsTest, PredicateExceptionIsThrownIntoTheCoroutine) {
    ManualLoop loop;
    bool armed = false;
    auto waiter = [](bool& armed) -> Task<> {
        // The predicate is called from the scheduler's pass, not from the coroutine. Its exception
        // is carried to the await, so it faults this task and does not escape from Step.
        co_await WaitUntil([&]() -> bool {
            if (armed) throw std::runtime_error("bad predicate");
            return false;
        });
    };
    Task<> task = waiter(armed);
    loop.Step();
    EXPECT_FALSE(task.IsCompleted());
    armed = true;
    loop.Step();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), std::runtime_error);
}

TEST(WaitsTest, StageWaitsFollowTheFrameOrder) {
    // 0.05 s holds two steps of 0.02 s and leaves 0.01 s over. The second frame then has 0.06 s to
    // spend and runs three.
    ManualLoop loop(0.05, 0.02);  // two fixed steps in the first frame
    std::vector<std::string> order;
    loop.onFixedStep = [&] { order.push_back("fixed hooks"); };
    loop.onUpdate = [&] { order.push_back("update"); };
    auto waiter = [](std::vector<std::string>& order) -> Task<> {
        // The first fixed step resumes this wait before its hooks. The next wait is registered
        // during that step and so belongs to the second one.
        co_await NextFixedStep();
        order.push_back("after fixed");
        co_await NextFixedStep();
        order.push_back("after second fixed");
        co_await EndOfFrame();
        order.push_back("end of frame");
        // Registered at the end of frame 1, so it resumes in frame 2, after the fixed steps and
        // before the update hook.
        co_await Yield();
        order.push_back("yield");
    };
    Task<> task = waiter(order);
    loop.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"after fixed", "fixed hooks", "after second fixed",
                                               "fixed hooks", "update", "end of frame"}));
    order.clear();
    loop.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"fixed hooks", "fixed hooks", "fixed hooks", "yield",
                                               "update"}));
    EXPECT_TRUE(task.IsCompleted());
}

TEST(WaitsTest, NoFixedStepsAtTimeScaleZero) {
    ManualLoop loop;
    loop.SetTimeScale(0.0);
    std::int64_t frame = 0;
    Task<> task = Record(NextFixedStep(), loop.GetClocks(), frame);
    // Ten frames at time scale 0 add no fixed time, so the count towards the first fixed step
    // starts only with the two frames below.
    loop.Step(10);
    EXPECT_FALSE(task.IsCompleted());
    loop.SetTimeScale(1.0);
    loop.Step(2);  // 1/60 s frames: the first 0.02 s step falls in frame 12
    EXPECT_EQ(frame, 12);
}

TEST(WaitsTest, CancellationEndsWaitsWithOperationCanceled) {
    ManualLoop loop;
    Clocks& clocks = loop.GetClocks();
    CancellationSource owner;  // stands for an object or scene being destroyed
    std::int64_t delay = 0, until = 0, endOfFrame = 0, fixed = 0, unrelated = 0;
    Task<> a = Record(Delay(10.0, ClockKind::Scaled, owner.Token()), clocks, delay);
    Task<> b = Record(WaitUntil([] { return false; }, owner.Token()), clocks, until);
    Task<> c = Record(EndOfFrame(owner.Token()), clocks, endOfFrame);
    Task<> d = Record(NextFixedStep(owner.Token()), clocks, fixed);
    Task<> e = Record(DelayFrame(3), clocks, unrelated);
    // At time scale 0 no fixed step runs, so the fixed wait can only end through the cancellation
    // and not because its stage came round.
    loop.SetTimeScale(0.0);

    owner.Cancel();
    // Cancel does not re-enter the coroutines; they unwind in the next pass.
    EXPECT_EQ(delay, 0);
    loop.Step();
    EXPECT_EQ(delay, -1);
    EXPECT_EQ(until, -1);
    EXPECT_EQ(endOfFrame, -1);
    EXPECT_EQ(fixed, -1);
    // The wait without the token is untouched by the cancellation: still open in frame 1, it ends
    // in frame 3 as asked.
    EXPECT_EQ(unrelated, 0);
    loop.Step(2);
    EXPECT_EQ(unrelated, 3);

    // Already cancelled: fails at once without suspending.
    std::int64_t late = 0;
    // The coroutine ends within this call, and the catch in Record writes -1 without a step of the
    // loop.
    Task<> f = Record(NextFrame(owner.Token()), clocks, late);
    EXPECT_EQ(late, -1);
}

TEST(WaitsTest, AWaitDueInThePassItsTokenIsCancelledInEndsCancelled) {
    // A scene reload cancels its objects' waits; one that falls due in the same pass must not
    // resume into an object that is gone.
    ManualLoop loop(0.5);
    Clocks& clocks = loop.GetClocks();
    CancellationSource owner;
    std::int64_t delay = 0, frame = 0, fixed = 0;
    // With frames of 0.5 s, the delay, the frame wait and the fixed wait would all be due in the
    // first step. The cancellation is pending by then and takes precedence over each of them.
    Task<> a = Record(Delay(0.5, ClockKind::Scaled, owner.Token()), clocks, delay);
    Task<> b = Record(NextFrame(owner.Token()), clocks, frame);
    Task<> c = Record(NextFixedStep(owner.Token()), clocks, fixed);
    owner.Cancel();
    loop.Step();
    EXPECT_EQ(delay, -1);
    EXPECT_EQ(frame, -1);
    EXPECT_EQ(fixed, -1);
}

TEST(WaitsTest, CancellingAfterTheWaitEndedChangesNothing) {
    ManualLoop loop;
    CancellationSource source;
    int resumed = 0;
    auto waiter = [](CancellationToken token, int& resumed) -> Task<> {
        // The token covers this wait alone. It is cancelled after the wait has ended, so the
        // second wait, which has no token, runs on normally.
        co_await NextFrame(token);
        ++resumed;
        co_await NextFrame();
        ++resumed;
    };
    Task<> task = waiter(source.Token(), resumed);
    loop.Step();
    source.Cancel();
    loop.Step();
    EXPECT_EQ(resumed, 2);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST(WaitsTest, LinkedSourceFollowsItsParents) {
    CancellationSource scene, object;
    // Either parent cancels the linked source. Cancellation does not travel the other way or
    // sideways, so the scene stays active when the object is cancelled.
    CancellationSource linked = CancellationSource::CreateLinked({scene.Token(), object.Token()});
    int calls = 0;
    auto registration = linked.Token().Register([&] { ++calls; });
    object.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_FALSE(scene.IsCancellationRequested());
    // The linked source is already cancelled through its other parent, so a second cancellation
    // must not run the callback again.
    scene.Cancel();
    EXPECT_EQ(calls, 1);

    CancellationSource disposed;
    int disposedCalls = 0;
    auto reg = disposed.Token().Register([&] { ++disposedCalls; });
    // Disposing the registration before the cancellation removes the callback. The token itself is
    // still cancelled, as the throwing check at the end shows.
    reg.Dispose();
    disposed.Cancel();
    EXPECT_EQ(disposedCalls, 0);
    EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
    EXPECT_THROW(disposed.Token().ThrowIfCancellationRequested(), OperationCanceledError);
}

TEST(WaitsTest, BadArgumentsAndMissingScheduler) {
    // Arguments are checked when the wait is made, not when it is awaited, so these throw with no
    // coroutine and no scheduler.
    EXPECT_THROW((void)DelayFrame(-1), OutOfRangeError);
    EXPECT_THROW((void)Delay(-0.5), OutOfRangeError);
    // A NaN is false in every ordered comparison, so a plain test for less than zero would let it
    // through.
    EXPECT_THROW((void)Delay(std::numeric_limits<double>::quiet_NaN()), OutOfRangeError);
    EXPECT_THROW((void)WaitUntil(nullptr), ArgumentMissingError);
    Clocks clocks;
    EXPECT_THROW(clocks.BeginFrame(-1.0), OutOfRangeError);
    EXPECT_THROW(clocks.SetTimeScale(-1.0), OutOfRangeError);

    // The check below has meaning only if no scheduler is current, so the loops of earlier tests
    // must have taken theirs down with them.
    ASSERT_EQ(Scheduler::Current(), nullptr);
    auto waiter = []() -> Task<> { co_await NextFrame(); };
    // The missing scheduler is noticed at the await, inside the coroutine, so the error is kept in
    // the returned task.
    EXPECT_THROW(waiter().GetResult(), InvalidOperationError);
}

TEST(WaitsTest, DestroyingTheSchedulerUnwindsPendingWaits) {
    std::vector<std::string> log;
    // Declared outside the scope so that the task can still be asked for its status after the loop
    // is gone.
    Task<> task;
    {
        ManualLoop loop;
        auto waiter = [](std::vector<std::string>& log) -> Task<> {
            struct Guard {
                std::vector<std::string>& log;
                // Logs when the coroutine's locals are destroyed, which proves that the frame is
                // unwound and not leaked.
                ~Guard() { log.push_back("unwound"); }
            } guard{log};
            try {
                co_await WaitUntil([] { return false; });
            } catch (const OperationCanceledError&) {
                log.push_back("canceled");
            }
            co_await NextFrame();  // fails at once: the scheduler is stopping
            log.push_back("not reached");
        };
        task = waiter(log);
        // The condition is checked in this frame and stays false, so the wait is still pending
        // when the loop is destroyed at the end of the scope.
        loop.Step();
    }
    // The first line comes from the catch. The exception of the second wait is not caught, so it
    // destroys the guard and ends the task as canceled.
    EXPECT_EQ(log, (std::vector<std::string>{"canceled", "unwound"}));
    EXPECT_TRUE(task.IsCanceled());
}

TEST(WaitsTest, PostedWorkRunsInOrderAndFailuresAreLogged) {
    ManualLoop loop;
    std::vector<int> order;
    loop.GetScheduler().Post([&] { order.push_back(1); });
    // A job that throws is logged and the pass goes on, so the job posted after it still runs.
    loop.GetScheduler().Post([] { throw std::runtime_error("bad job"); });
    loop.GetScheduler().Post([&] {
        order.push_back(2);
        // Work posted during a pass is left for the next one, so a job that keeps posting itself
        // cannot hold up a frame.
        loop.GetScheduler().Post([&] { order.push_back(3); });  // next pass
    });
    ConsoleCapture capture;
    loop.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(capture.Contains("bad job"));
    loop.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace Platform
