/*
 * Converts between calendar readings, Unix timestamps, week numbers and JSON text. A DateTime
 * counts microseconds as if its fields were UTC, so the calendar getters work on that count
 * directly and only GetTimestamp brings in the real offset. FromCivil is the checked way in: the
 * week methods and from_json build their dates through it. Writing a local date to JSON also goes
 * through GetTimestamp, so the text depends on the device's zone rules.
 */
#include "framework/Scripts/Utilities/Helpers/DateTimeExtensions.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Errors.h"
#include "platform/device/DeviceClock.h"

namespace Tovarin::Scripts::Utilities::Extension {

namespace {

using namespace std::chrono;

// Flooring to days, not truncating, keeps readings before 1970 on their own day: one second before
// the epoch is 31 December 1969, where truncation would give 1 January 1970.
year_month_day Ymd(const DateTime& d) {
    return year_month_day(floor<days>(d.value));
}

// C++ division rounds toward zero, so the quotient is lowered by one when there is a remainder and
// the signs differ: -1 / 1000000 gives 0 and becomes -1. b must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

// Only the date is checked. Hour, minute and second are simply added to midnight, so hour 24 gives
// 00:00 of the next day; callers that need strict times check them first, as from_json does.
DateTime DateTime::FromCivil(int y, unsigned m, unsigned d, int hour, int minute, double second,
                             DateTimeKind kind) {
    const year_month_day ymd{year(y), month(m), day(d)};
    if (!ymd.ok() || y < 1 || y > 9999) {
        throw Platform::OutOfRangeError(
            "Year, Month, and Day parameters describe an "
            "un-representable DateTime.");
    }
    // Rounding, not truncating, recovers the intended microsecond when the product falls just
    // below a whole number because of binary fractions.
    const auto micros = static_cast<std::int64_t>(std::llround(second * 1e6));
    DateTime out;
    out.value = sys_days(ymd) + hours(hour) + minutes(minute) + microseconds(micros);
    out.kind = kind;
    return out;
}

DateTime DateTime::UtcNow() {
    return DateTime{time_point_cast<microseconds>(Platform::DeviceClock::UtcNow()),
                    DateTimeKind::Utc};
}

DateTime DateTime::Now() {
    const auto local = Platform::DeviceClock::LocalNow();
    // The local time is rewrapped by its count since the epoch, which keeps the wall-clock fields
    // unchanged; no offset is applied.
    return DateTime{Reading(duration_cast<microseconds>(local.time_since_epoch())),
                    DateTimeKind::Local};
}

int DateTime::Year() const {
    return static_cast<int>(Ymd(*this).year());
}
unsigned DateTime::Month() const {
    return static_cast<unsigned>(Ymd(*this).month());
}
unsigned DateTime::Day() const {
    return static_cast<unsigned>(Ymd(*this).day());
}

int DateTime::DayOfYear() const {
    const sys_days today = floor<days>(value);
    const sys_days jan1 = sys_days(year_month_day(Ymd(*this).year(), January, day(1)));
    // The difference counts from zero, so 1 February is 31 days after 1 January and gives 32.
    return static_cast<int>((today - jan1).count()) + 1;
}

int DateTime::DayOfWeek() const {
    return static_cast<int>(weekday(floor<days>(value)).c_encoding());
}

std::int64_t DateTimeOffset::ToUnixTimeSeconds() const {
    // Flooring puts an instant half a second before the epoch (-500000 microseconds) in second -1,
    // not 0.
    return FloorDiv(duration_cast<microseconds>(UtcValue().time_since_epoch()).count(), 1000000);
}

DateTimeOffset DateTimeExtensions::GetTimestamp(const DateTime& dateTime) {
    // Unspecified dates fall through and are treated as local.
    if (dateTime.kind == DateTimeKind::Utc) return DateTimeOffset{dateTime.value, seconds(0)};
    // The offset in force at that local reading (first guess: the reading taken as UTC).
    auto clock = Platform::DeviceClock::Current();
    const auto guess = time_point_cast<system_clock::duration>(dateTime.value);
    // The offset is looked up twice because it depends on the instant, which isn't known yet. At
    // +07:00, a reading of 12:00 is first taken as 12:00 UTC, giving 7 hours; the second lookup
    // then asks at 05:00 UTC. The two can differ near a change of offset.
    const seconds offset = clock->UtcOffset(guess - clock->UtcOffset(guess));
    return DateTimeOffset{dateTime.value, offset};
}

std::int64_t DateTimeExtensions::GetTimestampInSecond(const DateTime& dateTime) {
    return GetTimestamp(dateTime).ToUnixTimeSeconds();
}

// The result is a UTC reading, never a local one; negative timestamps give dates before 1970.
DateTime DateTimeExtensions::ToDateTime(std::int64_t timestamp) {
    return DateTime{DateTime::Reading(seconds(timestamp)), DateTimeKind::Utc};
}

std::int64_t DateTimeExtensions::GetCurrentTimestampInSecond() {
    return duration_cast<seconds>(Platform::DeviceClock::UtcNow().time_since_epoch()).count();
}

std::int64_t DateTimeExtensions::GetCurrentTimestampInMilliSecond() {
    return duration_cast<milliseconds>(Platform::DeviceClock::UtcNow().time_since_epoch()).count();
}

std::string DateTimeExtensions::ToFormatDateTime(const DateTime& dateTime) {
    char text[16];
    // "31/12/2024" takes 10 characters and the terminator, which leaves room in the 16-byte
    // buffer.
    std::snprintf(text, sizeof text, "%02u/%02u/%04d", dateTime.Day(), dateTime.Month(),
                  dateTime.Year());
    return text;
}

// Adding the weekday of 1 January shifts the count so that weeks turn on Sunday. In 2022 that day
// is a Saturday (6): 1 January gives (0 + 6) / 7 + 1 = 1, and 2 January gives (1 + 6) / 7 + 1 = 2.
int DateTimeExtensions::GetWeekIndexOfYear(const DateTime& date) {
    const DateTime jan1 = DateTime::FromCivil(date.Year(), 1, 1);
    // Week 1 holds 1 January; weeks start on Sunday.
    return (date.DayOfYear() - 1 + jan1.DayOfWeek()) / 7 + 1;
}

// The count starts at 0, and 1 January of year 1 is a Monday, so this index turns on Mondays while
// GetWeekIndexOfYear turns on Sundays.
std::int64_t DateTimeExtensions::GetWeekIndexFromStart(const DateTime& date) {
    const DateTime start = DateTime::FromCivil(1, 1, 1);
    const double daysSince = static_cast<double>((date.value - start.value).count()) / 86400e6;
    return static_cast<std::int64_t>(daysSince / 7.0);
}

// Counts the Sunday-based weeks the month touches, partial ones included. January 2022 runs from
// week 1 to week 6 and gives 6; February 2026 starts on a Sunday and fills weeks 6 to 9, giving 4.
// Month 0 or 13 makes FromCivil throw.
int DateTimeExtensions::GetTotalWeeksOfMonth(int year, int month) {
    const DateTime first = DateTime::FromCivil(year, static_cast<unsigned>(month), 1);
    const auto last =
        year_month_day_last(std::chrono::year(year), month_day_last(std::chrono::month(month)));
    const DateTime lastDay =
        DateTime::FromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(last.day()));
    return GetWeekIndexOfYear(lastDay) - GetWeekIndexOfYear(first) + 1;
}

}  // namespace Tovarin::Scripts::Utilities::Extension

namespace Tovarin::Scripts::Utilities::Extension {

void to_json(Platform::Json& json, const DateTime& value) {
    using namespace std::chrono;
    // Flooring keeps the time of day non-negative for dates before 1970, so the fields below never
    // print a minus sign.
    const sys_days day = floor<days>(value.value);
    const year_month_day ymd(day);
    const auto time = value.value - day;
    const auto h = duration_cast<hours>(time);
    const auto m = duration_cast<minutes>(time - h);
    const auto s = duration_cast<seconds>(time - h - m);
    const auto us = duration_cast<microseconds>(time - h - m - s);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%06lld",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(h.count()),
                  static_cast<int>(m.count()), static_cast<int>(s.count()),
                  static_cast<long long>(us.count()));
    std::string out = text;
    if (value.kind == DateTimeKind::Utc) {
        out += "Z";
    } else if (value.kind == DateTimeKind::Local) {
        const auto offset = DateTimeExtensions::GetTimestamp(value).offset;
        const long long total = offset.count() / 60;
        // The sign is split off first, since both quotient and remainder of a negative total would
        // be negative: -90 minutes must print as "-01:30".
        const long long magnitude = total < 0 ? -total : total;
        char zone[40];
        std::snprintf(zone, sizeof zone, "%c%02lld:%02lld", total < 0 ? '-' : '+', magnitude / 60,
                      magnitude % 60);
        out += zone;
    }
    json = out;
}

void from_json(const Platform::Json& json, DateTime& value) {
    if (!json.is_string()) throw Platform::FormatError("A date must be a text");
    const std::string text = json.get<std::string>();
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, consumed = 0;
    long long us = 0;
    // %n stores how many characters were read and isn't counted among the 7 conversions. At most
    // six fraction digits are taken, so a seventh is left in the zone text and refused there.
    // Month and day ranges are left to FromCivil, which throws OutOfRangeError.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%6lld%n", &y, &mo, &d, &h, &mi, &s, &us,
                    &consumed) != 7 ||
        h > 23 || mi > 59 || s > 59 || us < 0) {
        throw Platform::FormatError("\"" + text + "\" is not a date");
    }
    const std::string zone = text.substr(static_cast<std::size_t>(consumed));
    DateTimeKind kind = DateTimeKind::Unspecified;
    if (zone == "Z") {
        kind = DateTimeKind::Utc;
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
        kind = DateTimeKind::Local;
    } else if (!zone.empty()) {
        throw Platform::FormatError("\"" + text + "\" is not a date");
    }
    value = DateTime::FromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d), h, mi,
                                static_cast<double>(s) + static_cast<double>(us) / 1e6, kind);
}

}  // namespace Tovarin::Scripts::Utilities::Extension
