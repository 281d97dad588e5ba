/*
 * Counts a cooldown down in steps of a day, an hour, a minute or a second, getting finer as the
 * end nears. CountDown stores the remaining seconds and the callbacks, then starts a loop that
 * waits one step and calls Tick. Tick reports the remaining time, then finishes, restarts with
 * another step or subtracts the step. Each loop carries a run number and ends at its next wake-up
 * once running_ no longer matches.
 */
#include "framework/Scripts/UIModule/Utilities/UIStuff/AutoCooldownTimer.h"

#include <cmath>

#include "framework/Scripts/Utilities/ApplicationServices/ApplicationSignals.h"
#include "platform/async/Awaitables.h"
#include "platform/core/Errors.h"

namespace Tovarin::Scripts::UIModule::Utilities::UIStuff {

using ::Tovarin::Scripts::Utilities::ApplicationServices::UpdateTimeAfterFocusSignal;

AutoCooldownTimer::AutoCooldownTimer(std::shared_ptr<Platform::SignalBus> signalBus, int minMinutes,
                                     int minHours, int minDays)
    : minDays(minDays),
      minHours(minHours),
      minMinutes(minMinutes),
      signalBus_(std::move(signalBus)) {}

// A loop may still be waiting with a raw pointer to this timer; clearing the flag makes it end
// without using that pointer. The signal handler captures this as well, so it is removed too.
AutoCooldownTimer::~AutoCooldownTimer() {
    *alive_ = false;
    if (listening_ && signalBus_) signalBus_->TryUnsubscribe(focusToken_);
}

std::int64_t AutoCooldownTimer::GetCycleByTime(std::int64_t time) const {
    const double t = static_cast<double>(time);
    // The comparisons are strict: with minDays at 1, two days left gives a day step, while exactly
    // 86400 s moves on to the hour test.
    if (t / 86400.0 > minDays) return 86400;
    if (t / 3600.0 > minHours) return 3600;
    if (t / 60.0 > minMinutes) return 60;
    return 1;
}

// The callbacks are taken by value, so Tick and OnReturnFromBackground can pass the stored ones
// back in to restart.
Platform::IDisposable& AutoCooldownTimer::CountDown(
    std::int64_t cooldownTime, std::function<void(std::int64_t)> onEveryCycleParam,
    std::function<void()> onCompleteParam) {
    currentCooldownTime_ = cooldownTime;
    onEveryCycle_ = std::move(onEveryCycleParam);
    onComplete_ = std::move(onCompleteParam);
    StartInterval(GetCycleByTime(cooldownTime));
    return *this;
}

void AutoCooldownTimer::StartInterval(std::int64_t cycle) {
    const std::uint64_t run = ++nextRun_;
    running_ = run;
    // The state is passed as parameters because a coroutine copies those into its frame, while
    // captures would be lost with the temporary lambda.
    [](std::weak_ptr<bool> alive, AutoCooldownTimer* self, std::uint64_t run,
       std::int64_t cycle) -> Platform::Task<> {
        while (true) {
            co_await Platform::Delay(static_cast<double>(cycle), Platform::ClockKind::Unscaled);
            auto a = alive.lock();
            // The alive test has to come first, as self may already be destroyed.
            if (!a || !*a || self->running_ != run) co_return;
            if (!self->Tick(cycle)) co_return;
        }
    }(alive_, this, run, cycle)
                                  .Forget();
}

bool AutoCooldownTimer::Tick(std::int64_t cycle) {
    // Keeps the timer alive through its callbacks (its owner may drop it in one).
    auto keep = weak_from_this().lock();
    const std::uint64_t run = running_;
    if (onEveryCycle_) onEveryCycle_(currentCooldownTime_);
    if (running_ != run) return false;  // disposed or restarted by the callback
    if (currentCooldownTime_ <= 0) {
        // A copy is called, since the callback may replace or clear onComplete_ while it runs.
        auto complete = onComplete_;
        if (complete) complete();
        Dispose();
        return false;
    }
    // One second is the finest step, so it is never re-evaluated. With minMinutes at 5 and the
    // other minimums at 1, reaching 300 s changes the step from 60 to 1.
    if (cycle != 1 && GetCycleByTime(currentCooldownTime_) != cycle) {
        StopInterval();
        CountDown(currentCooldownTime_, onEveryCycle_, onComplete_);
        return false;
    }
    currentCooldownTime_ -= cycle;
    return true;
}

void AutoCooldownTimer::OnReturnFromBackground(double seconds) {
    if (!running_) return;
    auto keep = weak_from_this().lock();
    // Only whole seconds are taken off: 12.7 s in the background removes 12.
    currentCooldownTime_ -= static_cast<std::int64_t>(std::floor(seconds));
    StopInterval();
    if (currentCooldownTime_ > 0) {
        CountDown(currentCooldownTime_, onEveryCycle_, onComplete_);
    } else {
        auto complete = onComplete_;
        if (complete) complete();
        Dispose();
    }
}

void AutoCooldownTimer::Dispose() {
    onEveryCycle_ = nullptr;
    onComplete_ = nullptr;
    StopInterval();
    if (pool_) {
        // The pool function is copied because returning the timer may lead to OnDespawned, which
        // clears pool_ during the call.
        Pool pool = pool_;
        pool(*this);
    }
}

void AutoCooldownTimer::OnSpawned(Pool pool) {
    pool_ = std::move(pool);
    // A timer that is already listening must not subscribe again, or each signal would be
    // subtracted twice.
    if (!signalBus_ || listening_) return;
    focusToken_ = signalBus_->Subscribe<UpdateTimeAfterFocusSignal>(
        [this](const UpdateTimeAfterFocusSignal& s) { OnReturnFromBackground(s.MinimizeTime); });
    listening_ = true;
}

void AutoCooldownTimer::OnDespawned() {
    // With pool_ cleared, a later Dispose cannot hand the timer back a second time.
    pool_ = nullptr;
    if (listening_ && signalBus_) signalBus_->TryUnsubscribe(focusToken_);
    listening_ = false;
}

}  // namespace Tovarin::Scripts::UIModule::Utilities::UIStuff
