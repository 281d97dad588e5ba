/*
 * Checks how several tasks are joined into one, and how a wait can be given up without touching
 * the task behind it. The helper coroutines end after a set number of frames, with a value or a
 * fault, and a ManualLoop stepped by hand decides when that is. The order in which tasks finish is
 * therefore fixed, and differs from their order in the list where the two could be confused.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/Awaitables.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/ManualLoop.h"
#include "platform/async/TaskCombinators.h"
#include "platform/core/Console.h"

namespace Platform {
namespace {

// Starts at the call and suspends at once for a positive frame count, so the frames are counted
// from the moment the task is created.
Task<int> AfterFrames(int frames, int value) {
    co_await DelayFrame(frames);
    co_return value;
}

Task<int> FailAfter(int frames, std::string message) {
    co_await DelayFrame(frames);
    throw std::runtime_error(message);
}

TEST(TaskCombinatorsTest, WhenAllWaitsForEveryTaskAndKeepsInputOrder) {
    ManualLoop loop;
    Task<std::vector<int>> all = WhenAll(
        std::vector<Task<int>>{AfterFrames(3, 1), AfterFrames(1, 2), Task<int>::FromResult(3)});
    // After two frames the second and third tasks are done and the three-frame one is not, so the
    // joined task must still be pending.
    loop.Step(2);
    EXPECT_FALSE(all.IsCompleted());
    loop.Step();
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.GetResult(), (std::vector<int>{1, 2, 3}));

    // Tasks of different result types can be joined as arguments. Their values are dropped and
    // only completion is passed on.
    Task<> mixed = WhenAll(AfterFrames(2, 0), AsTask(NextFrame()), Task<>::CompletedTask());
    loop.Step(2);
    EXPECT_TRUE(mixed.IsCompletedSuccessfully());
}

TEST(TaskCombinatorsTest, WhenAllReportsTheFirstFailureAfterAllEnd) {
    ManualLoop loop;
    ConsoleCapture capture;
    TaskCompletionSource<int> canceled;
    canceled.SetCanceled();
    // The list holds a cancellation that is already there, a success in frame 4 and faults in
    // frames 3 and 1, so finishing order and list order disagree.
    Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{
        canceled.GetTask(), AfterFrames(4, 1), FailAfter(3, "second"), FailAfter(1, "third")});
    loop.Step(3);
    EXPECT_FALSE(all.IsCompleted());  // still waiting for the slow one
    loop.Step();
    ASSERT_TRUE(all.IsFaulted());
    try {
        (void)all.GetResult();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "second");  // a fault wins over a cancellation, then list order
    }
    // The failures it gathered count as observed.
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(TaskCombinatorsTest, WhenAnyYieldsTheFirstToFinish) {
    ManualLoop loop;
    // The second task ends first, in frame 2, so the result is its index 1 and not its value.
    Task<std::size_t> any = WhenAny(std::vector<Task<int>>{AfterFrames(5, 0), AfterFrames(2, 1)});
    loop.Step(2);
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.GetResult(), 1u);

    // Several already done: lowest index.
    EXPECT_EQ(
        WhenAny(AfterFrames(9, 0), Task<>::CompletedTask(), Task<int>::FromResult(1)).GetResult(),
        1u);

    // The first task to end decides even when it fails: its fault in the next frame becomes the
    // fault of the combined task.
    Task<std::size_t> failing = WhenAny(AfterFrames(5, 0), FailAfter(1, "ad failed"));
    loop.Step();
    EXPECT_THROW(failing.GetResult(), std::runtime_error);

    // An empty list has no first task. The error is stored in the returned task and surfaces at
    // GetResult.
    EXPECT_THROW(WhenAny(std::vector<Task<>>{}).GetResult(), ArgumentMissingError);
    // Lets the losing tasks run out while the loop still exists; the longest of them needs 9
    // frames.
    loop.Step(10);
}

TEST(TaskCombinatorsTest, WithCancellationStopsTheWaitNotTheTask) {
    ManualLoop loop;
    CancellationSource owner;
    TaskCompletionSource<int> reply;
    Task<int> guarded = WithCancellation(reply.GetTask(), owner.Token());
    owner.Cancel();
    EXPECT_FALSE(guarded.IsCompleted());  // resumes in the next pass
    loop.Step();
    EXPECT_TRUE(guarded.IsCanceled());
    reply.SetResult(1);  // late reply is harmless
    EXPECT_EQ(reply.GetTask().GetResult(), 1);

    CancellationSource unused;
    TaskCompletionSource<int> quick;
    Task<int> passed = WithCancellation(quick.GetTask(), unused.Token());
    // The reply comes before any cancellation, so the guarded task completes inside this call
    // without a step. The later Cancel cannot change its result.
    quick.SetResult(5);
    EXPECT_EQ(passed.GetResult(), 5);
    unused.Cancel();
    loop.Step();
    EXPECT_EQ(passed.GetResult(), 5);
}

}  // namespace
}  // namespace Platform
