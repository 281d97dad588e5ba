#pragma once
// FormatNumberHelper: the texts timers, cooldowns and time-ago labels show for a duration.
//
// Durations are split into whole components the way a duration type does it: days, hours
// (0..23), minutes (0..59), seconds (0..59), each truncated toward zero, so a negative duration
// has negative components. "Two digits" means at least two, zero-padded after any sign.
// The Set*/FormatNumber* calls write their text into the label and nothing else. "Now" for the
// time-ago of a date comes from Platform::DeviceClock, so tests fake it. Stateless; any thread
// for the pure calls, main thread for the ones that touch a label.
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/device/DeviceClock.h"

namespace Platform {
class Text;
}

namespace UIModule::Utilities {

// A duration in 100 ns units.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

class FormatNumberHelper {
public:
    // "<n> minute(s) ago", "<n> hour(s) ago" or "<n> day(s) ago" by the total length.
    static std::string ConvertToTimeElapsed(std::int64_t totalSecond);
    // The time-ago text of the whole seconds from now (UTC) to endTime.
    static std::string ConvertToTimeElapsed(Platform::UtcTime endTime);

    // Times in milliseconds. A negative remainder shows the all-zero text.
    static void SetTimeRemain(Platform::Text& txtCoolDown, std::int64_t currentTime,
                              std::int64_t endTime);
    static void SetTimeRemainWithHHMMSS(Platform::Text& txtCoolDown, std::int64_t currentTime,
                                        std::int64_t endTime);
    // The prefix is left out of the all-zero text of a negative remainder.
    static void SetTimeRemainWithDDHHMMSS(Platform::Text& txtCoolDown, std::int64_t currentTime,
                                          std::int64_t endTime,
                                          const std::string& originString = "");
    // time in seconds; the prefix is kept for a negative time too.
    static void FormatNumberToMMHHDD(Platform::Text& txt, std::int64_t time,
                                     const std::string& originstring = "");

    // hh:mm:ss, mm:ss or ss (days dropped) of `time` seconds.
    static std::string ToTimeString(float time, const std::string& delimiter = ":",
                                    bool showZeroHour = false, bool showZeroMinus = false);
    static std::string ToTimeString(std::int64_t time, const std::string& delimiter = ":");
    static std::string ToTimeString(int time, const std::string& delimiter = ":");
    // Two units chosen by the largest one present: 02d05h, 05h07m, 07m09s or with ':' in place
    // of the unit letters, optionally with a space after the first unit.
    static std::string ToTimeString(TimeSpan timeSpan, bool useSemiColon = false,
                                    bool space = false);
    // "<n> day(s)", "<n> hour(s)", "<n> minute(s)" or "<n> second(s)", the largest non-zero.
    static std::string ToShortTimeString(TimeSpan timeSpan);
};

}  // namespace UIModule::Utilities
