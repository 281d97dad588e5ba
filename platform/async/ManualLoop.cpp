#include "platform/async/ManualLoop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Errors.h"

namespace Platform {

ManualLoop::ManualLoop(double unscaledDelta, double fixedStep)
    : scheduler_(clocks_), scope_(scheduler_), fixedStep_(fixedStep) {
    if (!std::isfinite(fixedStep) || fixedStep <= 0.0) {
        throw OutOfRangeError("The fixed step must be > 0, got " + std::to_string(fixedStep));
    }
    SetDelta(unscaledDelta);
    clocks_.SetRealTimeSource([this] { return realTime_; });
}

void ManualLoop::SetDelta(double unscaledDelta) {
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0) {
        throw OutOfRangeError("The frame delta must be >= 0, got " + std::to_string(unscaledDelta));
    }
    delta_ = unscaledDelta;
}

void ManualLoop::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        realTime_ += delta_;
        clocks_.BeginFrame(delta_);
        fixedAccumulator_ += clocks_.DeltaTime();
        // The slack keeps 0.1 s frames at a 0.02 s step at exactly five fixed steps.
        while (fixedAccumulator_ + 1e-9 >= fixedStep_) {
            fixedAccumulator_ -= fixedStep_;
            scheduler_.RunFixedStep();
            if (onFixedStep) onFixedStep();
        }
        scheduler_.RunUpdate();
        if (onUpdate) onUpdate();
        if (onLateUpdate) onLateUpdate();
        scheduler_.RunEndOfFrame();
    }
}

int ManualLoop::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int frames = 0; frames <= maxFrames; ++frames) {
        if (done()) return frames;
        if (frames < maxFrames) Step();
    }
    return -1;
}

bool ManualLoop::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // With waits pending, frames must pass anyway; otherwise wait for a post, in short slices
        // because a worker may also change the state done() looks at without posting.
        if (scheduler_.PendingWaitCount() == 0) {
            scheduler_.WaitForPosted(std::min(left, std::chrono::milliseconds(5)));
        }
        Step();
    }
    return true;
}

}  // namespace Platform
