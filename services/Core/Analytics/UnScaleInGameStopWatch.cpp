/*
 * Keeps time as a banked sum plus the run since the last start, so a pause only has to bank the
 * current run. The manager moves watches between an active list, which application pauses reach,
 * and a pool for reuse.
 */
#include "services/Core/Analytics/UnScaleInGameStopWatch.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Registry.h"

namespace Core::Analytics {

UnScaleInGameStopWatch::UnScaleInGameStopWatch() : startedAt_(Platform::DeviceClock::Monotonic()) {}

void UnScaleInGameStopWatch::Reset() {
    elapsed_ = {};
    startedAt_ = Platform::DeviceClock::Monotonic();
    isPaused_ = false;
}

void UnScaleInGameStopWatch::Pause() {
    if (isPaused_) return;
    // Banks the run just ended; the early return above keeps a second Pause from adding the paused
    // stretch as well.
    elapsed_ += Platform::DeviceClock::Monotonic() - startedAt_;
    isPaused_ = true;
}

void UnScaleInGameStopWatch::Resume() {
    if (!isPaused_) return;
    startedAt_ = Platform::DeviceClock::Monotonic();
    isPaused_ = false;
}

std::int64_t UnScaleInGameStopWatch::GetTime() const {
    auto total = elapsed_;
    if (!isPaused_) total += Platform::DeviceClock::Monotonic() - startedAt_;
    // Rounds down once, after summing in the clock's own unit: runs of 1.6 ms and 1.6 ms give 3,
    // not 1 + 1.
    return std::chrono::duration_cast<std::chrono::milliseconds>(total).count();
}

std::shared_ptr<UnScaleInGameStopWatch> UnScaleInGameStopWatchManager::StartNew() {
    std::shared_ptr<UnScaleInGameStopWatch> watch;
    if (!pool_.empty()) {
        watch = std::move(pool_.back());
        pool_.pop_back();
    } else {
        watch = std::make_shared<UnScaleInGameStopWatch>();
    }
    // A pooled watch comes back paused with its old sum, so it is zeroed and restarted here.
    watch->Reset();
    active_.push_back(watch);
    return watch;
}

std::int64_t UnScaleInGameStopWatchManager::Stop(
    const std::shared_ptr<UnScaleInGameStopWatch>& watch) {
    if (!watch) return 0;
    watch->Pause();
    auto it = std::find(active_.begin(), active_.end(), watch);
    // A watch already stopped is no longer active, so a second Stop cannot pool it twice.
    if (it != active_.end()) {
        active_.erase(it);
        pool_.push_back(watch);
    }
    return watch->GetTime();
}

void UnScaleInGameStopWatchManager::OnPause(bool paused) {
    for (auto& watch : active_) {
        if (paused) {
            watch->Pause();
        } else {
            watch->Resume();
        }
    }
}

void UnScaleInGameStopWatchManager::Register(Platform::Registry& registry) {
    registry
        .Add<UnScaleInGameStopWatchManager>("UnScaleInGameStopWatchManager",
                                            "Core.Analytics.UnScaleInGameStopWatchManager")
        .Base<Platform::Component>();
}

}  // namespace Core::Analytics
