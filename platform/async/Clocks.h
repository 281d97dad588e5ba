#pragma once
// Clocks: the game-time sources every wait reads.
//
// - Scaled time advances by unscaledDelta * TimeScale() at each BeginFrame; a time scale of 0
//   holds it (and every scaled wait) still.
// - Unscaled time advances by the frame's delta whatever the time scale.
// - Real time comes from a time source (the steady clock by default, seconds since the Clocks
//   were made); tests replace it with SetRealTimeSource so nothing depends on the wall clock.
// - FrameCount is 0 before the first frame and goes up by one at each BeginFrame.
//
// Main thread only. The frame loop calls BeginFrame(unscaledDelta) once at the start of each
// frame; a negative or non-finite delta, or a negative time scale, throws OutOfRangeError.
#include <cstdint>
#include <functional>

namespace Platform {

enum class ClockKind { Scaled, Unscaled, Realtime };

class Clocks {
public:
    Clocks();

    // Starts a frame: frame count + 1, unscaled time + delta, scaled time + delta * time scale.
    void BeginFrame(double unscaledDelta);

    double Time() const { return time_; }
    double UnscaledTime() const { return unscaledTime_; }
    double RealTime() const;
    double DeltaTime() const { return deltaTime_; }
    double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    std::int64_t FrameCount() const { return frameCount_; }

    double TimeScale() const { return timeScale_; }
    // Takes effect from the next BeginFrame.
    void SetTimeScale(double scale);

    // The current reading of one clock.
    double Now(ClockKind kind) const;

    // Replaces the real-time source (seconds, monotonic). An empty function restores the
    // steady clock.
    void SetRealTimeSource(std::function<double()> source);

private:
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double timeScale_ = 1.0;
    std::int64_t frameCount_ = 0;
    std::function<double()> realTimeSource_;
};

}  // namespace Platform
