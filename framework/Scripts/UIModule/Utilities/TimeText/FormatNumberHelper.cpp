/*
 * Turns durations into label text in two steps. Seconds or milliseconds first become 100 ns ticks,
 * held at the 64-bit limits when too large, and Split then breaks the ticks into days, hours,
 * minutes and seconds. The public methods pick the components they need, pad them or add a unit
 * word, and either return the text or write it to the label they were given.
 */
#include "framework/Scripts/UIModule/Utilities/TimeText/FormatNumberHelper.h"

#include <cmath>
#include <limits>

#include "platform/ui/Text.h"

namespace UIModule::Utilities {

namespace {

// These match the unit of TimeSpan, so its count() can be divided by them directly.
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kTicksPerMinute = kTicksPerSecond * 60;
constexpr std::int64_t kTicksPerHour = kTicksPerMinute * 60;
constexpr std::int64_t kTicksPerDay = kTicksPerHour * 24;

struct Parts {
    std::int64_t days, hours, minutes, seconds;
};

// Days are unbounded while the other components wrap at their unit: 90061 s gives 1 day, 1 hour, 1
// minute and 1 second.
Parts Split(TimeSpan span) {
    const std::int64_t t = span.count();
    return {t / kTicksPerDay, (t / kTicksPerHour) % 24, (t / kTicksPerMinute) % 60,
            (t / kTicksPerSecond) % 60};
}

// Whole units to ticks, saturating so absurd inputs cannot overflow.
TimeSpan FromUnits(std::int64_t value, std::int64_t ticksPerUnit) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    // The limits are tested by division before multiplying, because signed overflow is undefined
    // behaviour and could not be detected afterwards.
    if (value > kMax / ticksPerUnit) return TimeSpan{kMax};
    if (value < kMin / ticksPerUnit) return TimeSpan{kMin};
    return TimeSpan{value * ticksPerUnit};
}

// Seconds as a float, rounded to the millisecond like a duration made from seconds.
TimeSpan FromSecondsF(double seconds) {
    // NaN fails both range tests below, and casting it to an integer would be undefined.
    if (std::isnan(seconds)) return TimeSpan{0};
    const double ms = std::round(seconds * 1000.0);
    // 9.2e14 ms is 9.2e18 ticks, just under the 64-bit maximum of about 9.22e18, so the
    // multiplication by 10000 below cannot overflow.
    if (ms >= 9.2e14) return TimeSpan{std::numeric_limits<std::int64_t>::max()};
    if (ms <= -9.2e14) return TimeSpan{std::numeric_limits<std::int64_t>::min()};
    return TimeSpan{static_cast<std::int64_t>(ms) * 10000};
}

// At least two digits, zero-padded after the sign.
std::string Two(std::int64_t n) {
    // The value becomes unsigned before it is negated, so even the smallest 64-bit number has a
    // correct magnitude. -5 gives "-05" and 123 stays "123".
    std::string digits =
        std::to_string(n < 0 ? -static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

// The caller decides on the singular, since it may depend on a fractional total that n no longer
// shows.
std::string Count(std::int64_t n, bool single, const char* one, const char* many) {
    return std::to_string(n) + " " + (single ? one : many);
}

std::string Hms(const Parts& p, std::int64_t hours) {
    return Two(hours) + ":" + Two(p.minutes) + ":" + Two(p.seconds);
}

}  // namespace

std::string FormatNumberHelper::ConvertToTimeElapsed(std::int64_t totalSecond) {
    const TimeSpan span = FromUnits(totalSecond, kTicksPerSecond);
    const Parts p = Split(span);
    const double ticks = static_cast<double>(span.count());
    // The bounds are exclusive: 3599 s is still told in minutes, while 3600 s becomes "1 hour
    // ago".
    if (span.count() < kTicksPerHour) {
        const double totalMinutes = ticks / kTicksPerMinute;
        // The fractional total picks the singular: 90 s is 1.5 minutes and reads "1 minute ago",
        // 120 s reads "2 minutes ago", and exactly 0 takes the plural.
        return Count(p.minutes, totalMinutes > 0 && totalMinutes < 2, "minute", "minutes") + " ago";
    }
    if (span.count() < kTicksPerDay) {
        const double totalHours = ticks / kTicksPerHour;
        return Count(p.hours, totalHours > 0 && totalHours < 2, "hour", "hours") + " ago";
    }
    // No test for a positive total is needed, because the span is at least one day here.
    return Count(p.days, ticks / kTicksPerDay < 2, "day", "days") + " ago";
}

std::string FormatNumberHelper::ConvertToTimeElapsed(Platform::UtcTime endTime) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(endTime - Platform::DeviceClock::UtcNow());
    return ConvertToTimeElapsed(static_cast<std::int64_t>(seconds.count()));
}

void FormatNumberHelper::SetTimeRemain(Platform::Text& txtCoolDown, std::int64_t currentTime,
                                       std::int64_t endTime) {
    const std::int64_t diff = endTime - currentTime;
    // Zero is not caught here; it goes through the split and gives the same text.
    if (diff < 0) {
        txtCoolDown.SetText("00:00:00");
        return;
    }
    // A millisecond is 10000 ticks. A remainder of 90500 ms reads "00:01:30", as the last half
    // second is cut off, not rounded.
    const Parts p = Split(FromUnits(diff, 10000));
    txtCoolDown.SetText(Hms(p, p.hours));
}

void FormatNumberHelper::SetTimeRemainWithHHMMSS(Platform::Text& txtCoolDown,
                                                 std::int64_t currentTime, std::int64_t endTime) {
    const std::int64_t diff = endTime - currentTime;
    if (diff < 0) {
        txtCoolDown.SetText("00h:00m:00s");
        return;
    }
    const Parts p = Split(FromUnits(diff, 10000));
    // Days are folded into the hours, which can therefore pass 23: 90000000 ms reads
    // "25h:00m:00s".
    txtCoolDown.SetText(Two(p.hours + 24 * p.days) + "h:" + Two(p.minutes) + "m:" + Two(p.seconds) +
                        "s");
}

void FormatNumberHelper::SetTimeRemainWithDDHHMMSS(Platform::Text& txtCoolDown,
                                                   std::int64_t currentTime, std::int64_t endTime,
                                                   const std::string& originString) {
    const std::int64_t diff = endTime - currentTime;
    if (diff < 0) {
        txtCoolDown.SetText("00d:00h:00m:00s");
        return;
    }
    const Parts p = Split(FromUnits(diff, 10000));
    // Days have their own field, so the hours stay below 24: 90061000 ms reads "01d:01h:01m:01s"
    // after the prefix.
    txtCoolDown.SetText(originString + Two(p.days) + "d:" + Two(p.hours) + "h:" + Two(p.minutes) +
                        "m:" + Two(p.seconds) + "s");
}

void FormatNumberHelper::FormatNumberToMMHHDD(Platform::Text& txt, std::int64_t time,
                                              const std::string& originstring) {
    if (time < 0) {
        txt.SetText(originstring + "00:00:00");
        return;
    }
    // The input is in seconds here, not milliseconds as in the SetTimeRemain methods, hence the
    // different factor.
    const Parts p = Split(FromUnits(time, kTicksPerSecond));
    txt.SetText(originstring + Hms(p, p.hours));
}

std::string FormatNumberHelper::ToTimeString(float time, const std::string& delimiter,
                                             bool showZeroHour, bool showZeroMinus) {
    // Rounding to the millisecond comes before the cut to whole seconds, so 59.9996 s becomes 60 s
    // and reads "01:00".
    const Parts p = Split(FromSecondsF(time));
    // Showing the hours brings the minutes with them, even when those are zero: 3605 s reads
    // "01:00:05", 65 s reads "01:05" and 5 s reads "05" with both flags off.
    if (p.hours > 0 || showZeroHour)
        return Two(p.hours) + delimiter + Two(p.minutes) + delimiter + Two(p.seconds);
    if (p.minutes > 0 || showZeroMinus) return Two(p.minutes) + delimiter + Two(p.seconds);
    return Two(p.seconds);
}

std::string FormatNumberHelper::ToTimeString(std::int64_t time, const std::string& delimiter) {
    return ToTimeString(static_cast<float>(time), delimiter, false, false);
}

std::string FormatNumberHelper::ToTimeString(int time, const std::string& delimiter) {
    return ToTimeString(static_cast<float>(time), delimiter, false, false);
}

std::string FormatNumberHelper::ToTimeString(TimeSpan timeSpan, bool useSemiColon, bool space) {
    // Custom duration formats write magnitudes only; the sign is not shown.
    const Parts p = Split(timeSpan);
    // The sign is removed before padding, so a component of -5 is written "05".
    const auto mag = [](std::int64_t n) { return Two(n < 0 ? -n : n); };
    const std::string gap = space ? " " : "";
    const auto write = [&](std::int64_t a, char unitA, std::int64_t b, char unitB) {
        // The space follows the separator: 1 day and 5 hours with both options on reads "01: 05".
        if (useSemiColon) return mag(a) + ":" + gap + mag(b);
        return mag(a) + unitA + gap + mag(b) + unitB;
    };
    if (timeSpan.count() >= kTicksPerDay) return write(p.days, 'd', p.hours, 'h');
    if (timeSpan.count() >= kTicksPerHour) return write(p.hours, 'h', p.minutes, 'm');
    return write(p.minutes, 'm', p.seconds, 's');
}

std::string FormatNumberHelper::ToShortTimeString(TimeSpan timeSpan) {
    const Parts p = Split(timeSpan);
    // The first positive component from the top is used and the rest is dropped, so 90 minutes
    // reads "1 hour".
    if (p.days > 0) return Count(p.days, p.days < 2, "day", "days");
    if (p.hours > 0) return Count(p.hours, p.hours < 2, "hour", "hours");
    if (p.minutes > 0) return Count(p.minutes, p.minutes < 2, "minute", "minutes");
    return Count(p.seconds, p.seconds < 2, "second", "seconds");
}

}  // namespace UIModule::Utilities
