/*
 * Follows single tweens from creation to removal: when the start value is read, how delay, loops,
 * pause and time scale turn time into values, and what kills, dead targets and throwing callbacks
 * leave behind. Time passes only through Update, which takes a scaled and an unscaled step, so the
 * results do not depend on the real clock. Tests make a tween, step the manager, then compare the
 * written value and the callbacks fired. Getters, setters and callbacks mostly refer to locals or
 * fixture members, which must exist for as long as the tween can call them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/tween/TweenManager.h"

namespace Platform {
namespace {

class TweenManagerTest : public ::testing::Test {
protected:
    // The getter is only stored here; the start value is read on a later update. No ease is set,
    // so the manager's default applies unless the test picks one.
    Tween FloatTo(float end, float duration) {
        return mgr.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // Scaled and unscaled steps are equal here; tests that need them to differ call Update
    // directly.
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) mgr.Update(dt, dt);
    }

    TweenManager mgr;
    float value = 0;
    std::vector<std::string> log;
};

TEST_F(TweenManagerTest, ReadsStartAtFirstUpdateAndReachesTheEnd) {
    Tween t = FloatTo(10, 1).SetEase(Ease::Linear);
    t.OnStart([&] { log.push_back("start"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    value = 2;  // changed after creation: the tween starts from here
    // A quarter of the way from 2 to 10 is 4. Reading the start at creation would give 2.5.
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 4.0f);
    Step(0.25f, 3);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete", "kill"}));
    EXPECT_EQ(mgr.ActiveCount(), 0);
    // The handle stays safe after the end.
    t.Kill(true);
    t.SetEase(Ease::InQuad).Pause();
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenManagerTest, LoopsCountCyclesInAll) {
    struct Case {
        int loops;
        LoopType type;
        // Samples lie half a cycle apart. Entries past the end of the last loop show that the
        // final value is kept.
        std::vector<float> everyHalfSecond;  // value after each 0.5 s
    };
    // On a cycle boundary a Restart tween already shows the start of the next cycle, so its row
    // has 0 at 1 s and 2 s, and 1 only when the last cycle ends at 3 s.
    const Case cases[] = {
        // 4 yoyo loops: there and back twice.
        {4, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0, 0, 0}},
        {3, LoopType::Restart, {0.5f, 0, 0.5f, 0, 0.5f, 1, 1, 1}},
        {3, LoopType::Incremental, {0.5f, 1, 1.5f, 2, 2.5f, 3, 3, 3}},
        {1, LoopType::Yoyo, {0.5f, 1, 1, 1}},
        {0, LoopType::Yoyo, {0.5f, 1, 1}},  // 0 plays once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)) + " x" + std::to_string(c.loops));
        // A manager of its own for each case, so ActiveCount speaks of this tween alone.
        TweenManager m;
        float v = 0;
        int steps = 0, completes = 0;
        m.To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        for (size_t i = 0; i < c.everyHalfSecond.size(); ++i) {
            m.Update(0.5f, 0.5f);
            EXPECT_NEAR(v, c.everyHalfSecond[i], 1e-5f) << "after " << (i + 1) * 0.5f << " s";
        }
        // A loop count of 0 still plays one cycle and so reports one step.
        EXPECT_EQ(steps, std::max(c.loops, 1));
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(m.ActiveCount(), 0);
    }
}

TEST_F(TweenManagerTest, YoyoMirrorsTheEaseInTime) {
    FloatTo(1, 1).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Step(0.25f);
    EXPECT_NEAR(value, 0.0625f, 1e-6f);
    // The total is now 1.25 s, and 0.75 squared is 0.5625. Easing the way back afresh would give 1
    // - 0.0625 = 0.9375 instead.
    Step(1.0f);  // 0.25 s into the way back: the same point of the curve as 0.75 s
    EXPECT_NEAR(value, 0.5625f, 1e-6f);
}

TEST_F(TweenManagerTest, EndlessLoopsNeverComplete) {
    int steps = 0;
    bool completed = false;
    Tween t = FloatTo(1, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { completed = true; });
    Step(0.125f, 800);  // 100 s
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(completed);
    // 100 s in cycles of 0.5 s make 200. The count is even, so the yoyo is back at its start and
    // the next cycle runs forward.
    EXPECT_EQ(steps, 200);
    EXPECT_EQ(t.CompletedLoops(), 200);
    EXPECT_NEAR(value, 0.0f, 1e-5f);
    // Completing an endless tween ends its current cycle: here a forward one, so at 1.
    Step(0.125f);
    t.Complete();
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenManagerTest, DelayWaitsBeforeReadingTheStart) {
    Tween t = FloatTo(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0.25f);
    value = 4;
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 4.0f);
    // The delay is used up exactly here, so the tween itself has not advanced and the changed
    // value is still untouched.
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.0f);
    Step(0.75f);  // 0.5 s of delay used, 0.25 s beyond it... the rest carries into the tween
    // The start was read after the delay, as 4, so three quarters of the remaining 6 are added.
    EXPECT_FLOAT_EQ(value, 4.0f + 6.0f * 0.75f);
}

TEST_F(TweenManagerTest, TimeScaleZeroFreezesScaledTweensOnly) {
    float unscaled = 0;
    FloatTo(1, 1).SetEase(Ease::Linear);
    mgr.To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    // The first argument is the scaled step and the second the unscaled one. A scaled step of 0 is
    // a paused game in which tweens set with SetUpdate(true) still move.
    for (int i = 0; i < 3; ++i) mgr.Update(0.0f, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
    mgr.Update(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
    // The unscaled tween reached its end at 1.0 and was removed; the scaled one is only half way.
    EXPECT_EQ(mgr.ActiveCount(), 1);
}

TEST_F(TweenManagerTest, TimeScaleOfOneTween) {
    FloatTo(1, 1).SetEase(Ease::Linear).SetTimeScale(2);
    Step(0.25f);
    // The tween's own scale doubles the step: 0.25 s counts as 0.5 s.
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenManagerTest, KillStopsWhereItIsKillWithCompleteJumpsToTheEnd) {
    float other = 0;
    Tween a = FloatTo(10, 1).SetEase(Ease::Linear);
    Tween b = mgr.To([&] { return other; }, [&](float v) { other = v; }, 10.0f, 1.0f)
                  .SetEase(Ease::Linear);
    a.OnComplete([&] { log.push_back("a complete"); }).OnKill([&] { log.push_back("a kill"); });
    b.OnComplete([&] { log.push_back("b complete"); }).OnKill([&] { log.push_back("b kill"); });
    Step(0.5f);
    a.Kill();
    b.Kill(true);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_FLOAT_EQ(other, 10.0f);
    // Callbacks run inside the Kill calls, in call order. The plain kill reports no completion,
    // while the completing one reports it before the kill.
    EXPECT_EQ(log, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(mgr.ActiveCount(), 0);
}

TEST_F(TweenManagerTest, KillAllCompletingEach) {
    float other = 0;
    int completes = 0;
    Tween spawned;
    // An endless tween has no last cycle, so completing it finishes the current one, at 10.
    FloatTo(10, 1).SetLoops(-1, LoopType::Restart).OnComplete([&] { ++completes; });
    mgr.To([&] { return other; }, [&](float v) { other = v; }, 3.0f, 2.0f)
        .SetDelay(5)  // not started yet: completing still reaches the end
        .OnComplete([&] {
            ++completes;
            spawned = FloatTo(-1, 1);
        });
    Step(0.25f);
    // Counts the two tweens that existed at the call. The one created meanwhile by a completion
    // callback is left for the next KillAll.
    EXPECT_EQ(mgr.KillAll(true), 2);
    EXPECT_EQ(completes, 2);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FLOAT_EQ(other, 3.0f);
    // A tween made by a completion callback is not part of the kill.
    EXPECT_TRUE(spawned.IsActive());
    EXPECT_EQ(mgr.KillAll(), 1);
    // The spawned tween was killed before its first update, so it never wrote to the value it
    // shares.
    EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(TweenManagerTest, DeadTargetStopsItsTweenWithoutTouchingIt) {
    bool alive = true;
    int reads = 0, writes = 0;
    bool completed = false, killed = false;
    Tween t = mgr.To(
                     [&] {
                         ++reads;
                         return value;
                     },
                     [&](float v) {
                         ++writes;
                         value = v;
                     },
                     1.0f, 1.0f)
                  .SetTarget({42, [&] { return alive; }})
                  .OnComplete([&] { completed = true; })
                  .OnKill([&] { killed = true; });
    EXPECT_EQ(mgr.CountTarget(42), 1);
    Step(0.25f);
    // The start is read once, on the first update, and the value is written in that same update.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(writes, 1);
    // From here on neither getter nor setter may run, as they could reach into a destroyed object.
    // The tween ends with OnKill but without OnComplete.
    alive = false;
    Step(0.25f);
    Step(1.0f);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
    // Completing a tween whose target died does not touch it either.
    bool alive2 = true;
    Tween u = FloatTo(7, 1).SetTarget({7, [&] { return alive2; }});
    Step(0.1f);
    alive2 = false;
    const float before = value;
    // Completing would normally jump to 7; with the target dead the value must stay as it was.
    u.Kill(true);
    EXPECT_FLOAT_EQ(value, before);
}

TEST_F(TweenManagerTest, PausedTweenOnADeadTargetIsRemoved) {
    bool alive = true, killed = false;
    Tween t = FloatTo(1, 1).SetTarget({3, [&] { return alive; }}).OnKill([&] { killed = true; });
    t.Pause();
    Step(0.25f);
    alive = false;
    // A paused tween does not advance, but its target is still checked. Without that check it
    // would stay in the manager until someone killed it.
    Step(0.25f);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(TweenManagerTest, UpdateFromACallbackDoesNothing) {
    // The callback runs in the middle of the manager's own update. If the nested call were
    // honoured, the tween would move on past 0.25 within the same step.
    FloatTo(1, 1).SetEase(Ease::Linear).OnUpdate([&] { mgr.Update(0.5f, 0.5f); });
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenManagerTest, KillTargetKillsOnlyThatTarget) {
    float other = 0;
    // With a null check the target has no liveness test and the id merely groups tweens.
    FloatTo(1, 1).SetTarget({1, nullptr});
    FloatTo(1, 1).SetTarget({1, nullptr});
    mgr.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetTarget({2, nullptr});
    // No tween here carries id 0, so nothing is killed.
    EXPECT_EQ(mgr.KillTarget(0), 0);
    EXPECT_EQ(mgr.KillTarget(1), 2);
    EXPECT_EQ(mgr.CountTarget(1), 0);
    EXPECT_EQ(mgr.ActiveCount(), 1);
}

TEST_F(TweenManagerTest, ZeroDurationCompletesOnTheNextUpdate) {
    bool completed = false;
    FloatTo(5, 0).OnComplete([&] { completed = true; });
    // Creating the tween writes nothing, even with no duration; the jump waits for the next
    // update.
    EXPECT_FLOAT_EQ(value, 0.0f);
    Step(0.016f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_TRUE(completed);
    // ...but not while scaled time stands still.
    FloatTo(9, 0);
    // The scaled step is 0, so the instant tween must hold back as well and the value keeps its 5.
    mgr.Update(0, 0.016f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenManagerTest, CallbacksMayKillAndCreateTweens) {
    Tween self;
    int updates = 0;
    // The callback refers to a handle that is assigned only after the chain has finished. That
    // works because callbacks run during later updates, not while the tween is being built.
    self = FloatTo(10, 1).SetEase(Ease::Linear).OnUpdate([&] {
        if (++updates == 2) self.Kill();
    });
    Tween late;
    // Lasts 0.5 s, so it completes on the second step of 0.25 s and creates the new tween in the
    // middle of that update.
    FloatTo(0, 0.5f).OnComplete([&] {
        late = mgr.To([] { return 0.0f; }, [&](float v) { log.push_back(std::to_string(v)); }, 1.0f,
                      1.0f);
    });
    Step(0.25f, 2);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(self.IsActive());
    EXPECT_TRUE(late.IsActive());
    EXPECT_TRUE(log.empty());  // created during an update: it starts on the next one
    Step(0.25f, 5);
    // The killed tween gets no further OnUpdate, although five more steps have run.
    EXPECT_EQ(updates, 2);
}

TEST_F(TweenManagerTest, ThrowingCallbackKillsOnlyItsTween) {
    ConsoleCapture console;
    float other = 0;
    Tween bad = FloatTo(1, 1).OnUpdate([] { throw std::runtime_error("boom"); });
    mgr.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(console.Contains("boom"));
    Step(0.5f);
    // Two steps of 0.5 s reach 1 only if this tween also advanced in the frame in which the other
    // one threw.
    EXPECT_FLOAT_EQ(other, 1.0f);
}

TEST_F(TweenManagerTest, PausePlayAndRestart) {
    int completes = 0;
    Tween t =
        FloatTo(1, 1).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
    Step(0.25f);
    t.Pause();
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // Together with the first 0.25 s this makes exactly 1 s, so the 0.5 s spent paused must not
    // have counted.
    Step(0.75f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_TRUE(t.IsActive());  // auto-kill off: stays around complete
    EXPECT_TRUE(t.IsComplete());
    // Puts the start value back at once, before any update runs.
    t.Restart();
    EXPECT_FLOAT_EQ(value, 0.0f);  // start value captured at the first start
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Step(0.5f);
    EXPECT_EQ(completes, 2);
    // With auto-kill off, completing never removes the tween, so it has to be killed by hand.
    t.Kill();
    EXPECT_EQ(mgr.ActiveCount(), 0);
}

TEST_F(TweenManagerTest, ValueKindsAndRelativeEnds) {
    // A local type with nothing but sum, difference and scaling by a float, which is enough for a
    // tween to interpolate it.
    struct V2 {
        float x, y;
        V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
        V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
        V2 operator*(float s) const { return {x * s, y * s}; }
    };
    V2 pos{1, 1};
    int counter = 0;
    // A relative end is added to the start: (1, 1) + (2, -4) = (3, -3). A quarter of the way there
    // is (1.5, 0).
    mgr.To([&] { return pos; }, [&](V2 v) { pos = v; }, V2{2, -4}, 1.0f)
        .SetEase(Ease::Linear)
        .SetRelative();
    mgr.FromTo([&](int v) { counter = v; }, 10, 20, 1.0f).SetEase(Ease::Linear);
    // Must have no effect: FromTo starts from the given 100, so a quarter of the way to 200 is
    // 125.
    value = 3;
    mgr.FromTo([&] { return value; }, [&](float v) { value = v; }, 100.0f, 200.0f, 1.0f)
        .SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_FLOAT_EQ(pos.x, 1.5f);
    EXPECT_FLOAT_EQ(pos.y, 0.0f);
    EXPECT_EQ(counter, 13);  // 12.5 rounds away from zero
    EXPECT_FLOAT_EQ(value, 125.0f);
    Step(0.75f);
    EXPECT_FLOAT_EQ(pos.x, 3.0f);
    EXPECT_FLOAT_EQ(pos.y, -3.0f);
    EXPECT_EQ(counter, 20);
}

TEST_F(TweenManagerTest, DefaultAndCustomEases) {
    FloatTo(1, 1);  // Unset: the manager's default (OutQuad)
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);

    TweenManager m;
    m.SetDefaultEase(Ease::InQuad);
    float a = 0, b = 0;
    m.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);
    // A function given to SetEase takes the place of the named curves and of the manager's
    // default. This one jumps at one half, so the value is already 1 there, while the other tween
    // follows InQuad to 0.25.
    m.To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).SetEase([](float t) {
        return t < 0.5f ? 0.0f : 1.0f;
    });
    m.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 1.0f);
}

TEST_F(TweenManagerTest, DestroyingTheManagerKillsWhatIsLeft) {
    // Declared outside the block so that the handle outlives the manager.
    Tween t;
    bool killed = false;
    {
        TweenManager m;
        t = m.To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).OnKill([&] { killed = true; });
        m.Update(0.1f, 0.1f);
    }
    EXPECT_TRUE(killed);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);  // safe on a handle that outlived its manager
}

}  // namespace
}  // namespace Platform
