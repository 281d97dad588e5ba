/*
 * Forwards time requests to one shared clock that can be replaced while the program runs. Callers
 * take their own shared_ptr by atomic load, so a clock swapped out by Set() lives until the calls
 * using it return.
 */
#include "platform/device/DeviceClock.h"

#include <atomic>
#include <ctime>

namespace Platform {
namespace {

std::shared_ptr<IDeviceClock>& Slot() {
    static std::shared_ptr<IDeviceClock> clock = std::make_shared<SystemDeviceClock>();
    return clock;
}

std::shared_ptr<IDeviceClock> Load() {
    return std::atomic_load(&Slot());
}

}  // namespace

std::chrono::seconds SystemDeviceClock::UtcOffset(UtcTime at) const {
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::chrono::seconds{0};
    // Seconds east of UTC: 3600 for a zone one hour ahead.
    return std::chrono::seconds{local.tm_gmtoff};
}

UtcTime DeviceClock::UtcNow() {
    return Load()->UtcNow();
}

LocalTime DeviceClock::ToLocal(UtcTime utc) {
    auto clock = Load();
    return LocalTime{utc.time_since_epoch() + clock->UtcOffset(utc)};
}

LocalTime DeviceClock::LocalNow() {
    // Time and offset come from the same clock object, even if Set() swaps it between the two
    // reads.
    auto clock = Load();
    UtcTime now = clock->UtcNow();
    return LocalTime{now.time_since_epoch() + clock->UtcOffset(now)};
}

MonotonicTime DeviceClock::Monotonic() {
    return Load()->Monotonic();
}

void DeviceClock::Set(std::shared_ptr<IDeviceClock> clock) {
    // The slot must never be empty, because readers dereference it unchecked.
    if (!clock) clock = std::make_shared<SystemDeviceClock>();
    std::atomic_store(&Slot(), std::move(clock));
}

std::shared_ptr<IDeviceClock> DeviceClock::Current() {
    return Load();
}

}  // namespace Platform
