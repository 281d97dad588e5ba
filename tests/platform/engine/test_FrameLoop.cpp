/*
 * Pins down what one frame does and in which order: zero or more fixed steps, the update stages,
 * tasks, late update, rendering and deferred destruction. Stage handlers, component callbacks and
 * awaiting tasks all write to one log, so their relative order can be compared exactly. Frame
 * times are mostly passed in by hand to make the number of fixed steps predictable.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/async/Async.h"
#include "platform/engine/Time.h"

using namespace Platform;
using namespace EngineTest;

namespace {

class FrameLoopTest : public EngineTestBase {};

TEST_F(FrameLoopTest, StagesRunInFrameOrderWithFixedStepsFromScaledTime) {
    // Registers a marker for each stage, so a stage that is skipped, repeated or moved changes the
    // log.
    for (int s = 0; s < FrameStageCount; ++s) {
        auto stage = static_cast<FrameStage>(s);
        app->AddStageHandler(stage, [this, stage] { log.push_back(ToString(stage)); });
    }
    GameObject::Create("c")->AddComponent<Recorder>(&log);
    app->RunFrame(0.0);  // warm-up: Start
    log.clear();

    app->RunFrame(0.045);  // two fixed steps of 0.02, 0.005 carried over
    // The four fixed stages repeat as a group for each step. Handlers of FixedCallbacks run before
    // the component's FixedUpdate, while handlers of Update run after the component's Update.
    EXPECT_EQ(log, (Log{"Input",      "FixedPhysics", "FixedCallbacks", "c.FixedUpdate",
                        "FixedHooks", "FixedPhysics", "FixedCallbacks", "c.FixedUpdate",
                        "FixedHooks", "Tick",         "c.Update",       "Update",
                        "Tasks",      "Tweens",       "c.LateUpdate",   "LateUpdate",
                        "LateTick",   "Render",       "EndOfFrame",     "DeferredDestroy"}));
    log.clear();
    app->RunFrame(0.015);  // 0.005 + 0.015 makes one more step
    EXPECT_EQ(std::count(log.begin(), log.end(), "FixedPhysics"), 1);
    log.clear();
    app->SetTimeScale(0.0);
    // Half a second at scale 0 adds nothing to the fixed-step time, so no step runs however long
    // the frame is.
    app->RunFrame(0.5);
    EXPECT_EQ(std::count(log.begin(), log.end(), "FixedPhysics"), 0);
}

TEST_F(FrameLoopTest, HeadlessClockIsSixtyHertzAndTimeReadsTheFrame) {
    float fixedDelta = 0;
    // Inside a fixed stage DeltaTime reads the fixed step, not the frame's delta; the value is
    // kept here because it changes back afterwards.
    app->AddStageHandler(FrameStage::FixedHooks, [&] { fixedDelta = Time::DeltaTime(); });
    app->SetTimeScale(0.5);
    app->RunFrames(60);
    EXPECT_EQ(Time::FrameCount(), 60);
    // 60 frames of 1/60 s give 1 s unscaled and, at scale 0.5, 0.5 s scaled. Each frame's scaled
    // delta is 0.5/60, about 0.0083.
    EXPECT_NEAR(Time::UnscaledTime(), 1.0, 1e-9);
    EXPECT_NEAR(Time::TimeSinceStart(), 0.5, 1e-6);
    EXPECT_NEAR(Time::DeltaTime(), 0.5 / 60, 1e-6);
    EXPECT_FLOAT_EQ(fixedDelta, 0.02f);
    EXPECT_THROW(Time::SetTimeScale(-1), OutOfRangeError);
}

TEST_F(FrameLoopTest, HandlersAddedOrRemovedDuringAStage) {
    int second = 0, removedRuns = 0;
    int removable = 0;
    app->AddStageHandler(FrameStage::Update, [&] {
        // The id is captured by reference because it is known only after the second handler is
        // registered below. Removal must take effect in the same pass, before that handler's turn.
        app->RemoveStageHandler(removable);
        app->AddStageHandler(FrameStage::Update, [&] { ++second; });
    });
    removable = app->AddStageHandler(FrameStage::Update, [&] { ++removedRuns; });
    app->RunFrame(0.0);
    EXPECT_EQ(removedRuns, 0);
    EXPECT_EQ(second, 0);  // runs from the next frame
    app->RunFrame(0.0);
    // The second frame adds another counting handler, but only the one from the first frame runs,
    // hence 1 and not 2.
    EXPECT_EQ(second, 1);
}

Task<> TaskSteps(Log* log) {
    log->push_back("task start");
    co_await NextFrame();
    log->push_back("task next frame");
    co_await EndOfFrame();
    log->push_back("task end of frame");
    co_await NextFixedStep();
    log->push_back("task fixed step");
}

TEST_F(FrameLoopTest, TaskContinuationsResumeInTheirStages) {
    app->AddStageHandler(FrameStage::Tasks, [&] { log.push_back("Tasks"); });
    app->AddStageHandler(FrameStage::Render, [&] { log.push_back("Render"); });
    app->AddStageHandler(FrameStage::FixedHooks, [&] { log.push_back("FixedHooks"); });
    TaskSteps(&log).Forget();
    app->RunFrame(0.0);
    app->RunFrame(0.02);
    // The first frame has no delta and so no fixed step: the task resumes ahead of the Tasks
    // handlers, then again after Render. Its last wait carries over to the second frame, where
    // 0.02 gives one step and the task resumes after the FixedHooks handlers.
    EXPECT_EQ(log, (Log{"task start", "task next frame", "Tasks", "Render", "task end of frame",
                        "FixedHooks", "task fixed step", "Tasks", "Render"}));
}

class Pausable : public Component {
public:
    // Must be set right after AddComponent, as the callbacks use it unchecked.
    Log* log = nullptr;

protected:
    void OnApplicationPause(bool p) override { log->push_back(p ? "paused" : "resumed"); }
    void OnApplicationFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
};

TEST_F(FrameLoopTest, PauseFocusAndQuitReachComponentsAndListeners) {
    auto* p = GameObject::Create("p")->AddComponent<Pausable>();
    p->log = &log;
    app->Paused().Add([&](bool v) { log.push_back(v ? "event paused" : "event resumed"); });
    app->SetPaused(true);
    app->SetPaused(true);  // no change, no notice
    app->SetFocused(false);
    app->SetPaused(false);
    // Quit is requested in the middle of the first frame. Run then stops after that frame instead
    // of going on to 100, and returns the code 3.
    app->AddStageHandler(FrameStage::Update, [&] { app->Quit(3); });
    EXPECT_EQ(app->Run(100), 3);
    EXPECT_EQ(app->FrameCount(), 1);
    // Components hear of a pause before the event's listeners do, and the repeated SetPaused
    // leaves no entry.
    EXPECT_EQ(log, (Log{"paused", "event paused", "blur", "resumed", "event resumed", "quit"}));
}

}  // namespace
