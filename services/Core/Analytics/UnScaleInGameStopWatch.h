#pragma once
// Pausable stopwatches on the device's monotonic clock (game time scale never matters).
//
// UnScaleInGameStopWatch: running unless paused. Reset zeroes it and keeps it running; Pause and
// Resume do nothing when already in that state; GetTime answers the elapsed milliseconds.
//
// UnScaleInGameStopWatchManager: pools the watches. StartNew hands out a running watch at zero;
// Stop pauses it, takes it back and answers its elapsed whole milliseconds. A component on an
// object that survives scene changes: while the application is paused every active watch stands
// still, so time in the background is not counted. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device/DeviceClock.h"
#include "platform/engine/Component.h"

namespace Platform {
class Registry;
}

namespace Core::Analytics {

class UnScaleInGameStopWatch {
public:
    UnScaleInGameStopWatch();

    void Reset();
    void Pause();
    void Resume();
    std::int64_t GetTime() const;
    bool isPaused() const { return isPaused_; }

private:
    Platform::MonotonicTime::duration elapsed_{};
    Platform::MonotonicTime startedAt_;
    bool isPaused_ = false;
};

class UnScaleInGameStopWatchManager : public Platform::Component {
public:
    std::shared_ptr<UnScaleInGameStopWatch> StartNew();
    std::int64_t Stop(const std::shared_ptr<UnScaleInGameStopWatch>& watch);

    // What the engine's pause notification calls (public for tests).
    void OnPause(bool paused);

    static void Register(Platform::Registry& registry);

protected:
    void OnApplicationPause(bool paused) override { OnPause(paused); }

private:
    std::vector<std::shared_ptr<UnScaleInGameStopWatch>> pool_;
    std::vector<std::shared_ptr<UnScaleInGameStopWatch>> active_;
};

}  // namespace Core::Analytics
