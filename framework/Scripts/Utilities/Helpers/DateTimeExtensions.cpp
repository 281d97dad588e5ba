#include "framework/Scripts/Utilities/Helpers/DateTimeExtensions.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Errors.h"
#include "platform/device/DeviceClock.h"

namespace Tovarin::Scripts::Utilities::Extension {

namespace {

using namespace std::chrono;

year_month_day Ymd(const DateTime& d) {
    return year_month_day(floor<days>(d.value));
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

DateTime DateTime::FromCivil(int y, unsigned m, unsigned d, int hour, int minute, double second,
                             DateTimeKind kind) {
    const year_month_day ymd{year(y), month(m), day(d)};
    if (!ymd.ok() || y < 1 || y > 9999) {
        throw Platform::OutOfRangeError(
            "Year, Month, and Day parameters describe an "
            "un-representable DateTime.");
    }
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
    return static_cast<int>((today - jan1).count()) + 1;
}

int DateTime::DayOfWeek() const {
    return static_cast<int>(weekday(floor<days>(value)).c_encoding());
}

std::int64_t DateTimeOffset::ToUnixTimeSeconds() const {
    return FloorDiv(duration_cast<microseconds>(UtcValue().time_since_epoch()).count(), 1000000);
}

DateTimeOffset DateTimeExtensions::GetTimestamp(const DateTime& dateTime) {
    if (dateTime.kind == DateTimeKind::Utc) return DateTimeOffset{dateTime.value, seconds(0)};
    // The offset in force at that local reading (first guess: the reading taken as UTC).
    auto clock = Platform::DeviceClock::Current();
    const auto guess = time_point_cast<system_clock::duration>(dateTime.value);
    const seconds offset = clock->UtcOffset(guess - clock->UtcOffset(guess));
    return DateTimeOffset{dateTime.value, offset};
}

std::int64_t DateTimeExtensions::GetTimestampInSecond(const DateTime& dateTime) {
    return GetTimestamp(dateTime).ToUnixTimeSeconds();
}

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
    std::snprintf(text, sizeof text, "%02u/%02u/%04d", dateTime.Day(), dateTime.Month(),
                  dateTime.Year());
    return text;
}

int DateTimeExtensions::GetWeekIndexOfYear(const DateTime& date) {
    const DateTime jan1 = DateTime::FromCivil(date.Year(), 1, 1);
    // Week 1 holds 1 January; weeks start on Sunday.
    return (date.DayOfYear() - 1 + jan1.DayOfWeek()) / 7 + 1;
}

std::int64_t DateTimeExtensions::GetWeekIndexFromStart(const DateTime& date) {
    const DateTime start = DateTime::FromCivil(1, 1, 1);
    const double daysSince = static_cast<double>((date.value - start.value).count()) / 86400e6;
    return static_cast<std::int64_t>(daysSince / 7.0);
}

int DateTimeExtensions::GetTotalWeeksOfMonth(int year, int month) {
    const DateTime first = DateTime::FromCivil(year, static_cast<unsigned>(month), 1);
    const auto last =
        year_month_day_last(std::chrono::year(year), month_day_last(std::chrono::month(month)));
    const DateTime lastDay =
        DateTime::FromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(last.day()));
    return GetWeekIndexOfYear(lastDay) - GetWeekIndexOfYear(first) + 1;
}

}  // namespace Tovarin::Scripts::Utilities::Extension
