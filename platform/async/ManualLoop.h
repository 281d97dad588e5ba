#pragma once
// ManualLoop: a Clocks + Scheduler pair stepped frame by frame, for tests that need tasks,
// waits or tweens without the engine. It makes its scheduler current on the constructing thread
// for its lifetime, and drives a fake real-time clock that advances with the frame delta, so
// every clock kind is deterministic.
//
// Step() runs one frame the way the engine does: Clocks::BeginFrame(delta), then one
// RunFixedStep() per whole fixed step of accumulated scaled time (none at time scale 0), then
// RunUpdate(), then RunEndOfFrame(). Stage hooks let a test put its own code where the engine's
// stages would run (for example a tween update after the Tasks stage).
#include <chrono>
#include <functional>

#include "platform/async/Clocks.h"
#include "platform/async/Scheduler.h"

namespace Platform {

class ManualLoop {
public:
    explicit ManualLoop(double unscaledDelta = 1.0 / 60.0, double fixedStep = 0.02);

    Clocks& GetClocks() { return clocks_; }
    Scheduler& GetScheduler() { return scheduler_; }

    void SetDelta(double unscaledDelta);
    double Delta() const { return delta_; }
    void SetTimeScale(double scale) { clocks_.SetTimeScale(scale); }

    // Called after each fixed step's RunFixedStep, after RunUpdate, and before RunEndOfFrame.
    std::function<void()> onFixedStep;
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

    void Step(int frames = 1);
    // Steps until done() holds (checked before each frame); returns the frames stepped, or -1
    // when maxFrames passed first.
    int StepUntil(const std::function<bool()>& done, int maxFrames = 100000);
    // For worker results: steps frames, blocking for posted work while no wait is pending, until
    // done() holds (true) or the timeout passes (false).
    bool PumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    Clocks clocks_;
    Scheduler scheduler_;
    SchedulerScope scope_;
    double delta_;
    double fixedStep_;
    double fixedAccumulator_ = 0.0;
    double realTime_ = 0.0;
};

}  // namespace Platform
