#pragma once
// AutoCooldownTimer: a countdown in seconds that ticks in coarse steps while much time is left
// and in seconds at the end: a tick a day above minDays days, an hour above minHours hours, a
// minute above minMinutes minutes, else a second (strict comparisons of fractional totals).
//
// CountDown(time, onEveryCycle, onComplete): every tick reports the seconds left before the
// tick's step; at 0 or less it completes (onComplete, then Dispose). When the coarse cycle no
// longer fits the time left the interval restarts with the finer cycle, without subtracting at
// that tick. Ticks run on unscaled game time (a paused game still counts down).
// While spawned from a pool, a return from the background (UpdateTimeAfterFocusSignal)
// subtracts the whole seconds spent away and restarts the countdown, or completes it when
// nothing is left. Dispose() drops both callbacks, stops the interval and gives the timer back
// to its pool (when a pool spawned it).
// The screen-flow installer binds the timer transient: every request makes a new one.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"
#include "platform/reactive/Disposable.h"

namespace Tovarin::Scripts::UIModule::Utilities::UIStuff {

class AutoCooldownTimer : public Platform::IDisposable,
                          public std::enable_shared_from_this<AutoCooldownTimer> {
public:
    using Inject = Platform::Deps<Platform::SignalBus>;
    // Gives a timer back to the pool that spawned it.
    using Pool = std::function<void(AutoCooldownTimer&)>;

    explicit AutoCooldownTimer(std::shared_ptr<Platform::SignalBus> signalBus, int minMinutes = 60,
                               int minHours = 24, int minDays = 30);
    ~AutoCooldownTimer() override;
    AutoCooldownTimer(const AutoCooldownTimer&) = delete;
    AutoCooldownTimer& operator=(const AutoCooldownTimer&) = delete;

    Platform::IDisposable& CountDown(std::int64_t cooldownTime,
                                     std::function<void(std::int64_t)> onEveryCycleParam,
                                     std::function<void()> onCompleteParam = nullptr);
    std::int64_t GetCycleByTime(std::int64_t time) const;
    void Dispose() override;

    void OnSpawned(Pool pool);
    void OnDespawned();

    std::int64_t CurrentCooldownTime() const { return currentCooldownTime_; }
    bool IsRunning() const { return running_ != 0; }

    const int minDays;
    const int minHours;
    const int minMinutes;

private:
    void StartInterval(std::int64_t cycle);
    void StopInterval() { running_ = 0; }
    bool Tick(std::int64_t cycle);
    void OnReturnFromBackground(double seconds);

    std::int64_t currentCooldownTime_ = 0;
    std::function<void(std::int64_t)> onEveryCycle_;
    std::function<void()> onComplete_;
    std::shared_ptr<Platform::SignalBus> signalBus_;
    Pool pool_;
    Platform::SignalToken focusToken_{};
    bool listening_ = false;
    // Generation of the running interval; 0 when stopped (a stopped loop sees a new value).
    std::uint64_t running_ = 0;
    std::uint64_t nextRun_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::UIStuff
