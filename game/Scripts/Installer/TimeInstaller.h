#pragma once
// The play-time counter. TimeInstaller::Install declares the daily quests' signals, binds the
// PlayTimer and starts it (its first part runs during installation): when "GameTimer" starts a
// new day the mark is dropped and every main quest reset; then, one frame later, the mark's live
// elapsed-seconds value drives PlayTimer::OnTimerChange for the rest of the run.
//
// PlayTimer counts whole minutes of that span, each once: a "play_minutes" TrackingQuestSignal
// of 1 and an OnQuestUpdateSignal for every 60 s of span time the timer sees. The daily quests'
// opening takes the span's minutes not counted yet through TakeUncountedMinutes, so neither of
// them counts a minute the other counted. A span that starts again (a reset mark) counts from
// its new value. Main thread only.
#include <memory>

#include "platform/di/SignalBus.h"

namespace Platform {
class DiContainer;
}

namespace Game::Scripts::Installer {

class PlayTimer {
public:
    explicit PlayTimer(std::shared_ptr<Platform::SignalBus> signalBus)
        : signalBus_(std::move(signalBus)) {}

    // A notification of the span's value (seconds).
    void OnTimerChange(float seconds);
    // The whole minutes of the span not counted yet, now counted.
    int TakeUncountedMinutes(float seconds);
    int CountedMinutes() const { return countedMinutes_; }

private:
    std::shared_ptr<Platform::SignalBus> signalBus_;
    int countedMinutes_ = 0;
};

class TimeInstaller {
public:
    static void Install(Platform::DiContainer& container);
};

}  // namespace Game::Scripts::Installer
