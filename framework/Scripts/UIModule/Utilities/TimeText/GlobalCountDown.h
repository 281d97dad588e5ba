#pragma once
// GlobalCountDown: one process-wide countdown, and the current time as epoch milliseconds or
// seconds. "Now" is Platform::DeviceClock's UTC time (tests install a FakeDeviceClock), so the
// countdown follows the wall clock, not game time: a paused game or a stay in the background
// still counts down. StartCountDown replaces any running countdown. Main thread only.
#include <cstdint>

#include "framework/Scripts/UIModule/Utilities/TimeText/FormatNumberHelper.h"
#include "platform/device/DeviceClock.h"

namespace UIModule::Utilities {

class GlobalCountDown {
public:
    static inline Platform::UtcTime timeStarted{};
    static inline TimeSpan totalTime{};
    static inline const Platform::UtcTime Jan1St1970{};

    static void StartCountDown(TimeSpan time);
    // totalTime minus the time since the start; exactly zero once that is 0 or less.
    static TimeSpan TimeLeft();
    static std::int64_t CurrentTimeMillis();
    static std::int64_t CurrentTimeSecond();
};

}  // namespace UIModule::Utilities
