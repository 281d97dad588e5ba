/*
 * Drives sequences with hand-fed time and checks where children and callbacks land on the
 * timeline, how loops replay them, and what stops a sequence or refuses an addition. Run advances
 * the fixture's clock and the manager together, and Mark records a callback's name with that
 * clock, so the event list shows order and time at once. Sequences are filled before their first
 * update, since later additions are refused. Tweens are linear and the frame length is a power of
 * two, so the expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"

namespace Platform {
namespace {

class SequenceTest : public ::testing::Test {
protected:
    // The tween keeps a reference to the float, so the float must live as long as the tween can
    // run. Linear easing makes the value follow the share of time passed.
    Tween To(float& v, float end, float duration) {
        return mgr.To([&v] { return v; }, [&v](float x) { v = x; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Steps the manager in equal frames and keeps the clock for the callbacks.
    void Run(float seconds, float dt = 0.125f) {
        // The small margin keeps rounding from adding a frame: 0.375 s takes exactly three frames
        // of 0.125 s. A span that is no multiple of the frame is rounded up to a whole one.
        for (float t = 0; t < seconds - 1e-6f; t += dt) {
            // Moved before the update, so a callback records the time at the end of the frame that
            // fires it.
            now += dt;
            mgr.Update(dt, dt);
        }
    }
    std::function<void()> Mark(std::string name) {
        // The name is copied because the callback runs long after this call, while the clock is
        // read through this only when it fires.
        return [this, name] { events.push_back(name + "@" + std::to_string(now)); };
    }
    // Has to format exactly as Mark does, because events are compared as text.
    static std::string At(const char* name, float t) { return name + ("@" + std::to_string(t)); }

    TweenManager mgr;
    float a = 0, b = 0, now = 0;
    std::vector<std::string> events;
};

TEST_F(SequenceTest, LayoutCallsPlaceTweensAndCallbacks) {
    Sequence s = mgr.CreateSequence();
    s.Append(To(a, 1, 1))      // 0..1
        .AppendInterval(0.5f)  // 1..1.5
        .Append(To(b, 1, 1))   // 1.5..2.5
        .Join(To(a, 3, 0.5f))  // 1.5..2
        .InsertCallback(0.25f, Mark("insert"))
        .AppendCallback(Mark("end"))     // 2.5
        .PrependCallback(Mark("first"))  // 0
        .PrependInterval(0.5f);          // everything 0.5 later
    s.OnComplete(Mark("complete"));
    // The content ends at 2.5 and the prepended interval pushes it back by 0.5.
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);

    Run(1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    Run(1.25f);  // t = 2.25: b half way, the joined tween of a half way from 1 to 3
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_FLOAT_EQ(a, 2.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(a, 3.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    // Times are those of the layout plus the 0.5 lead-in: "insert" placed at 0.25 fires at 0.75.
    // "first" was added after the others but fires first, and OnComplete comes after a callback at
    // the very end.
    EXPECT_EQ(events, (std::vector<std::string>{At("first", 0.5f), At("insert", 0.75f),
                                                At("end", 3.0f), At("complete", 3.0f)}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PrependPutsATweenFirst) {
    Sequence s = mgr.CreateSequence();
    s.Append(To(a, 2, 1)).Prepend(To(a, 1, 0.5f));  // a: 0 -> 1 in 0.5 s, then -> 2 in 1 s
    Run(0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Run(0.75f);
    // 1.0 s is 0.5 s into the appended tween. It started from the 1 that the prepended one left,
    // so it is half way from 1 to 2.
    EXPECT_FLOAT_EQ(a, 1.5f);
}

TEST_F(SequenceTest, ChildDelayIsALeadInOnTheTimeline) {
    Sequence s = mgr.CreateSequence();
    s.Append(To(a, 1, 1).SetDelay(0.5f)).Append(To(b, 1, 1));
    // The child's delay counts towards the length: 0.5 + 1 for the first child, then 1 for the
    // second.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    Run(1.25f);  // 1.75: a done, b a quarter in
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.25f);
}

TEST_F(SequenceTest, BigStepsStillPlayChainedTweensInOrder) {
    // One update jumps over the whole first tween: the second still starts from its end.
    Sequence s = mgr.CreateSequence();
    s.Append(To(a, 10, 1)).Append(To(a, 20, 1));
    mgr.Update(1.5f, 1.5f);
    // Half way from 10 to 20. Had the first tween been skipped, the second would start from 0 and
    // give 10.
    EXPECT_FLOAT_EQ(a, 15.0f);
}

TEST_F(SequenceTest, RestartLoopsRewindAndFireStartCallbacksEachCycle) {
    int starts = 0, steps = 0;
    Sequence s = mgr.CreateSequence();
    s.Append(To(a, 1, 1)).Append(To(a, 5, 1)).InsertCallback(0, [&] { ++starts; });
    s.SetLoops(3, LoopType::Restart).OnStepComplete([&] { ++steps; });
    Run(0.5f);
    EXPECT_EQ(starts, 1);
    // A cycle lasts 2 s, so cycle 2 must first put the value back from 5 to 0; without that rewind
    // the first tween would not pass through 0.5 here.
    Run(2.0f);  // 2.5 s: half of the first tween of cycle 2, from the original start
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(steps, 1);
    Run(3.5f);
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_EQ(starts, 3);
    // The last cycle counts as a step too, although the sequence ends with it.
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, IncrementalLoopsAddTheChangeEachCycle) {
    Sequence s = mgr.CreateSequence();
    s.Append(To(a, 2, 1)).SetLoops(3, LoopType::Incremental);
    Run(1.5f);
    // The first cycle adds 2 and half of the second adds 1; three full cycles give 6.
    EXPECT_FLOAT_EQ(a, 3.0f);
    Run(1.5f);
    EXPECT_FLOAT_EQ(a, 6.0f);
}

TEST_F(SequenceTest, EndlessYoyoMoveFiresItsStartCallbackEachTimeItPassesTheStart) {
    // A move up by 2 in 1 s, a 0.5 s pause, yoyo for ever, a callback at the start.
    int chained = 0;
    Sequence s = mgr.CreateSequence();
    s.Append(To(a, 2, 1)).AppendInterval(0.5f).SetLoops(-1, LoopType::Yoyo);
    // Fires once when the sequence starts and once each time the way back arrives at 0. Leaving
    // again from the same point must not fire it a second time.
    s.InsertCallback(0, [&] { ++chained; });
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_EQ(chained, 1);
    Run(1.5f);  // 2.0: 0.5 s into the way back, still in the pause
    EXPECT_FLOAT_EQ(a, 2.0f);
    Run(0.5f);  // 2.5: half way down
    EXPECT_FLOAT_EQ(a, 1.0f);
    Run(0.5f);  // 3.0: back at the start, once
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_EQ(chained, 2);
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_EQ(chained, 2);
    Run(2.5f);  // 6.0
    EXPECT_EQ(chained, 3);
    Run(30.0f);  // 36.0: 12 cycles
    // There and back takes 3 s, so 36 s hold 12 returns to the start; with the first firing that
    // makes 13.
    EXPECT_EQ(chained, 13);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, YoyoCallbacksFireInBothDirections) {
    Sequence s = mgr.CreateSequence();
    // The second cycle runs backwards from 1 s, so "mid" is passed again at 1.5. "end" lies on the
    // turning point and must fire only once there.
    s.AppendInterval(1).InsertCallback(0.5f, Mark("mid")).AppendCallback(Mark("end"));
    s.SetLoops(2, LoopType::Yoyo);
    Run(2.0f);
    EXPECT_EQ(events,
              (std::vector<std::string>{At("mid", 0.5f), At("end", 1.0f), At("mid", 1.5f)}));
}

TEST_F(SequenceTest, NestedSequencePlaysInsideItsParent) {
    Sequence inner = mgr.CreateSequence();
    inner.Append(To(b, 1, 0.5f)).AppendCallback(Mark("inner end"));
    Sequence outer = mgr.CreateSequence();
    // One outer cycle is 0.5 s of a followed by 0.5 s of the inner sequence, so the inner callback
    // falls on the end of each cycle, at 1.0 and 2.0.
    outer.Append(To(a, 1, 0.5f)).Append(inner).SetLoops(2, LoopType::Restart);
    Run(0.75f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Run(0.5f);  // 1.25: second cycle, everything rewound and a quarter in
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    Run(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{At("inner end", 1.0f), At("inner end", 2.0f)}));
    EXPECT_EQ(mgr.ActiveCount(), 0);
}

TEST_F(SequenceTest, KillWithCompleteFinishesEveryChild) {
    Tween first = To(a, 1, 1).OnComplete(Mark("a done"));
    Tween second = To(b, 1, 1).OnComplete(Mark("b done")).OnKill(Mark("b killed"));
    Sequence s = mgr.CreateSequence();
    s.Append(first).Append(second).AppendCallback(Mark("callback"));
    Run(0.5f);
    // Completing plays the rest in timeline order, the end callback included, and the kill notices
    // follow afterwards. The clock stands still meanwhile, so each event carries 0.5.
    s.Kill(true);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{At("a done", 0.5f), At("b done", 0.5f),
                                                At("callback", 0.5f), At("b killed", 0.5f)}));
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());

    // A plain kill leaves the children where they are.
    a = b = 0;
    Sequence t = mgr.CreateSequence();
    t.Append(To(a, 1, 1)).Append(To(b, 1, 1));
    Run(0.5f);
    t.Kill();
    Run(2.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
}

TEST_F(SequenceTest, ChildrenAreControlledThroughTheirSequence) {
    ConsoleCapture console;
    Tween child = To(a, 1, 1);
    Sequence s = mgr.CreateSequence();
    s.Append(child);
    EXPECT_TRUE(child.IsNested());
    // The nested child no longer counts on its own; only the sequence does.
    EXPECT_EQ(mgr.ActiveCount(), 1);
    // Both calls must be ignored with a message. Otherwise the child would stop while its parent's
    // timeline went on.
    child.Kill();
    child.Pause();
    EXPECT_TRUE(console.Contains("inside a sequence"));
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_TRUE(child.IsActive());
}

TEST_F(SequenceTest, RefusedAdditionsChangeNothing) {
    ConsoleCapture console;
    Sequence s = mgr.CreateSequence();
    // Stays outside any sequence, so the later Run starts it on its own and makes it unfit for the
    // last Append.
    Tween started = To(b, 1, 1);
    Sequence other = mgr.CreateSequence();
    Tween inOther = To(b, 1, 1);
    other.Append(inOther);
    s.Append(To(a, 1, 1));
    s.Append(s);        // itself
    s.Append(inOther);  // already nested
    s.Append(Tween());  // nothing
    // A tween belongs to the manager that made it, so a sequence of another manager must refuse
    // it.
    TweenManager foreignMgr;
    s.Append(foreignMgr.To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    // A nested sequence is frozen; one cannot take in its own parent either.
    Sequence x = mgr.CreateSequence();
    Sequence y = mgr.CreateSequence();
    y.Append(x);
    x.Append(y);
    x.AppendInterval(1);
    EXPECT_FLOAT_EQ(x.Duration(), 0.0f);
    EXPECT_FLOAT_EQ(y.Duration(), 0.0f);
    // Six refusals so far, each reported: four additions to s and two to the nested x.
    EXPECT_GE(console.Lines().size(), 6u);

    Run(0.25f);
    s.Append(To(a, 5, 1));  // the sequence has started
    s.AppendInterval(3);
    Sequence late = mgr.CreateSequence();
    late.Append(started);  // the tween has started
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(late.Duration(), 0.0f);
    EXPECT_TRUE(console.Contains("already started"));
}

TEST_F(SequenceTest, DeadTargetOfAChildStopsTheSequence) {
    bool alive = true;
    bool killed = false;
    Sequence s = mgr.CreateSequence();
    s.Append(To(a, 1, 1)).Append(To(b, 1, 1).SetTarget({5, [&] { return alive; }}));
    s.OnKill([&] { killed = true; });
    Run(1.25f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    alive = false;
    // The dead target is noticed before b is written again, and it ends the whole sequence, not
    // just the one child.
    Run(0.5f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbackKillingItsSequenceStopsThePass) {
    Sequence s = mgr.CreateSequence();
    // The zero-length tween and "after" lie at the same moment as the first callback, so the same
    // pass would reach them if the kill did not end it at once.
    s.AppendCallback([&] { s.Kill(); }).Append(To(a, 1, 0.0f)).AppendCallback(Mark("after"));
    Run(0.125f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, SequenceOfOnlyCallbacksAndDelay) {
    Sequence s = mgr.CreateSequence();
    s.AppendCallback(Mark("go")).SetDelay(0.5f).SetLoops(3);
    Run(0.375f);
    EXPECT_TRUE(events.empty());
    Run(0.125f);
    // The content has no length, so once the delay is used up the three loops all run within a
    // single frame.
    EXPECT_EQ(events.size(), 3u);
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
}  // namespace Platform
