/*
 * Stores a start time and a length, and works out the remainder from the clock at each query, so
 * no timer or per-frame update has to run.
 */
#include "framework/Scripts/UIModule/Utilities/TimeText/GlobalCountDown.h"

#include <chrono>

namespace UIModule::Utilities {

void GlobalCountDown::StartCountDown(TimeSpan time) {
    timeStarted = Platform::DeviceClock::UtcNow();
    totalTime = time;
}

TimeSpan GlobalCountDown::TimeLeft() {
    const auto elapsed =
        std::chrono::duration_cast<TimeSpan>(Platform::DeviceClock::UtcNow() - timeStarted);
    const TimeSpan left = totalTime - elapsed;
    // A 10 s countdown queried after 12 s gives zero, not -2 s, so callers can compare with zero.
    return left.count() <= 0 ? TimeSpan{0} : left;
}

std::int64_t GlobalCountDown::CurrentTimeMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Platform::DeviceClock::UtcNow() -
                                                                 Jan1St1970)
        .count();
}

std::int64_t GlobalCountDown::CurrentTimeSecond() {
    return std::chrono::duration_cast<std::chrono::seconds>(Platform::DeviceClock::UtcNow() -
                                                            Jan1St1970)
        .count();
}

}  // namespace UIModule::Utilities
