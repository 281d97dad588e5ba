#pragma once
// Dates: a calendar date and time with its kind (UTC, local, or unspecified), the
// date-with-offset it stands for, Unix timestamps, and week arithmetic.
//
// DateTime holds the calendar reading (year, month, day, time of day to the microsecond,
// years 1..9999) and its kind. GetTimestamp gives the date with an offset: UTC dates offset
// 0; local and unspecified dates take the device's UTC offset at that moment (DeviceClock, so
// tests fake it). Weeks follow the invariant calendar rules: a week starts on Sunday and week
// 1 is the week holding 1 January. ToFormatDateTime writes "dd/MM/yyyy". "Now" comes from
// Platform::DeviceClock. Thread-safe (no state).
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/core/Json.h"

namespace Tovarin::Scripts::Utilities::Extension {

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
    using Reading = std::chrono::sys_time<std::chrono::microseconds>;
    // The calendar fields as if they were UTC (the kind says what they really are).
    Reading value{};
    DateTimeKind kind = DateTimeKind::Unspecified;

    static DateTime FromCivil(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                              double second = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime UtcNow();
    static DateTime Now();

    int Year() const;
    unsigned Month() const;
    unsigned Day() const;
    // 1..366.
    int DayOfYear() const;
    // 0 Sunday .. 6 Saturday.
    int DayOfWeek() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

struct DateTimeOffset {
    DateTime::Reading value{};
    std::chrono::seconds offset{0};
    // The instant in UTC.
    DateTime::Reading UtcValue() const { return value - offset; }
    std::int64_t ToUnixTimeSeconds() const;
};

struct DateTimeExtensions {
    static DateTimeOffset GetTimestamp(const DateTime& dateTime);
    static std::int64_t GetTimestampInSecond(const DateTime& dateTime);
    static DateTime ToDateTime(std::int64_t timestamp);
    static std::int64_t GetCurrentTimestampInSecond();
    static std::int64_t GetCurrentTimestampInMilliSecond();
    static std::string ToFormatDateTime(const DateTime& dateTime);
    static int GetWeekIndexOfYear(const DateTime& date);
    // Whole weeks from 0001-01-01 to the date.
    static std::int64_t GetWeekIndexFromStart(const DateTime& date);
    static int GetTotalWeeksOfMonth(int year, int month);
};

// The JSON form of a date in stored data: "yyyy-MM-ddTHH:mm:ss.ffffff" followed by "Z" for a UTC
// date, by the device's UTC offset at that moment ("+07:00") for a local date and by nothing for
// an unspecified one; reading gives back the same calendar reading and kind. A text of another
// shape is a FormatError.
void to_json(Platform::Json& json, const DateTime& value);
void from_json(const Platform::Json& json, DateTime& value);

}  // namespace Tovarin::Scripts::Utilities::Extension
