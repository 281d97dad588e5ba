#pragma once
// Value types that table cells may hold beside the standard ones: Array<T> (a cell split into a
// fixed sequence; unlike a list an empty cell gives an empty array, the "no value" of arrays),
// ReadOnlyCollection<T>, DateTime (UTC, 100 ns ticks), DateTimeOffset, Guid and Uri.
// All are plain values, safe to copy and to read from any thread.
#include <array>
#include <chrono>
#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Json.h"

namespace Quellspan::BlueprintReader::Converter::TypeConversion {

template <class T>
class Array : public std::vector<T> {
public:
    using std::vector<T>::vector;
    Array() = default;
    explicit Array(std::vector<T> items) : std::vector<T>(std::move(items)) {}
};

// A list that cannot be changed after it is made.
template <class T>
class ReadOnlyCollection {
public:
    ReadOnlyCollection() : items_(std::make_shared<const std::vector<T>>()) {}
    explicit ReadOnlyCollection(std::vector<T> items)
        : items_(std::make_shared<const std::vector<T>>(std::move(items))) {}
    std::size_t Count() const { return items_->size(); }
    const T& operator[](std::size_t i) const { return (*items_)[i]; }
    auto begin() const { return items_->begin(); }
    auto end() const { return items_->end(); }
    const std::vector<T>& Items() const { return *items_; }

private:
    std::shared_ptr<const std::vector<T>> items_;
};
// Tag under which a converter for every ReadOnlyCollection<T> is registered.
struct ReadOnlyCollectionDefinition {};

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

// A point in time in universal time, with 100 ns resolution.
struct DateTime {
    std::chrono::time_point<std::chrono::system_clock, Ticks> utc{};
    auto operator<=>(const DateTime&) const = default;
};

// A local date and time with its offset from universal time.
struct DateTimeOffset {
    DateTime local;
    std::chrono::minutes offset{0};
    bool operator==(const DateTimeOffset&) const = default;
    DateTime UtcDateTime() const { return DateTime{local.utc - offset}; }
};

struct Guid {
    std::array<std::uint8_t, 16> bytes{};
    auto operator<=>(const Guid&) const = default;
    // Lower-case "D" form: 8-4-4-4-12 digits.
    std::string ToString() const;
};

// An absolute address (scheme ':' rest), kept as written.
struct Uri {
    std::string text;
    bool operator==(const Uri&) const = default;
    static bool IsAbsolute(const std::string& text);
};

// Date and time text helpers (invariant culture).
// "yyyy-MM-ddTHH:mm:ss.fffffffZ"; false when outside 0001..9999.
bool FormatRoundTrip(const DateTime& value, std::string& out);
// Exact round-trip form: seven fraction digits and 'Z', an offset "+hh:mm" or nothing (taken as
// universal time); the result is adjusted to universal time.
bool ParseRoundTrip(std::string_view text, DateTime& out);
// ISO date-time text with an optional fraction and an optional 'Z' or "+hh:mm" offset.
bool ParseDateTimeOffset(std::string_view text, DateTimeOffset& out);
std::string FormatDateTimeOffset(const DateTimeOffset& value);
// "N", "D", "B" and "P" forms.
bool ParseGuid(std::string_view text, Guid& out);

// JSON forms (the fallback converter's): strings in the text forms above.
void to_json(Platform::Json& json, const DateTime& value);
void from_json(const Platform::Json& json, DateTime& value);
void to_json(Platform::Json& json, const DateTimeOffset& value);
void from_json(const Platform::Json& json, DateTimeOffset& value);
void to_json(Platform::Json& json, const Guid& value);
void from_json(const Platform::Json& json, Guid& value);
void to_json(Platform::Json& json, const Uri& value);
void from_json(const Platform::Json& json, Uri& value);

}  // namespace Quellspan::BlueprintReader::Converter::TypeConversion
