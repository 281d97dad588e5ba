/*
 * Accumulates scaled and unscaled time once per frame and reads real time on demand from a
 * replaceable function. Both setters of numeric input validate before they change a member, so a
 * throw leaves the earlier readings intact.
 */
#include "platform/async/Clocks.h"

#include <chrono>
#include <cmath>
#include <string>

#include "platform/core/Errors.h"

namespace Platform {

namespace {

std::function<double()> SteadySource() {
    const auto origin = std::chrono::steady_clock::now();
    return [origin] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
    };
}

}  // namespace

Clocks::Clocks() : realTimeSource_(SteadySource()) {}

void Clocks::BeginFrame(double unscaledDelta) {
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0) {
        throw OutOfRangeError("Frame delta must be a finite number >= 0, got " +
                              std::to_string(unscaledDelta));
    }
    ++frameCount_;
    unscaledDeltaTime_ = unscaledDelta;
    // The scale is applied to this delta only, never to time already summed: at scale 0.5 a 0.02 s
    // frame adds 0.01 to scaled time and 0.02 to unscaled time.
    deltaTime_ = unscaledDelta * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
}

double Clocks::RealTime() const {
    return realTimeSource_();
}

void Clocks::SetTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0.0) {
        throw OutOfRangeError("Time scale must be a finite number >= 0, got " +
                              std::to_string(scale));
    }
    timeScale_ = scale;
}

double Clocks::Now(ClockKind kind) const {
    switch (kind) {
        case ClockKind::Scaled:
            return time_;
        case ClockKind::Unscaled:
            return unscaledTime_;
        case ClockKind::Realtime:
            return RealTime();
    }
    return time_;
}

void Clocks::SetRealTimeSource(std::function<double()> source) {
    // A restored steady clock takes a new origin, so its readings start again near zero.
    realTimeSource_ = source ? std::move(source) : SteadySource();
}

}  // namespace Platform
