/*
 * Converts numbers to and from text with std::to_chars and std::from_chars. Floating-point output
 * goes through one template that picks the notation, and its spellings of non-finite values are
 * the ones the parser accepts. Parsing reports a ParseStatus instead of throwing, so that
 * TryParseNumber can return false while ParseNumber hands the same status to ThrowParseFailure.
 */
#include "platform/core/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Errors.h"
#include "platform/core/TextCompare.h"

namespace Platform {
namespace {

// A template so that to_chars sees the real type: 0.1f gives "0.1", while the same value widened
// to double would give "0.10000000149011612".
template <class F>
std::string FormatFloating(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    F magnitude = std::fabs(value);
    // Zero needs its own test because it lies below 1e-5. For example, 0.00001 and 123456 stay
    // fixed, while 1e15 becomes "1e+15".
    bool fixed = magnitude == 0 || (magnitude >= F(1e-5) && magnitude < F(1e15));
    // Shortest text within these limits is far below 400 characters, so to_chars cannot run out of
    // room.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                fixed ? std::chars_format::fixed : std::chars_format::scientific);
    return std::string(buffer, result.ptr);
}

// Strips spaces and tabs only; a trailing newline stays and makes the number malformed.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string FormatNumber(double value) {
    return FormatFloating(value);
}
std::string FormatNumber(float value) {
    return FormatFloating(value);
}

std::string FormatNumber(std::int64_t value) {
    // The longest result, "-9223372036854775808", has 20 characters.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FormatNumber(std::uint64_t value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) return FormatFloating(value);
    if (decimals < 0) throw OutOfRangeError("FormatFixed: decimals must not be negative");
    // The largest double has 309 digits before the point; 400 covers those, the sign and the
    // point, and the requested decimals are added on top.
    std::string buffer(400 + static_cast<size_t>(decimals), '\0');
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::fixed, decimals);
    buffer.resize(static_cast<size_t>(result.ptr - buffer.data()));
    return buffer;
}

namespace detail {

// On failure `out` may already have changed: "12x" stores 12 in an int and then returns Malformed.
// TryParseNumber and ParseNumber therefore parse into a local.
template <Number T>
ParseStatus ParseNumberInto(std::string_view text, T& out) {
    text = Trim(text);
    // from_chars does not take a leading '+', so one is removed here; a second one still fails.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // "+-1" is not a number.
        if (!text.empty() && text.front() == '-') return ParseStatus::Malformed;
    }
    if (text.empty()) return ParseStatus::Malformed;
    if constexpr (std::is_floating_point_v<T>) {
        // Only the spellings FormatNumber writes (case-insensitive); from_chars would also take
        // "inf", "nan(...)" and hex-free forms we do not want to accept silently.
        std::string_view body = text.front() == '-' ? text.substr(1) : text;
        bool negative = text.front() == '-';
        // The sign is ignored for NaN, so "-NaN" is accepted too.
        if (EqualsIgnoreCase(body, "nan")) {
            out = std::numeric_limits<T>::quiet_NaN();
            return ParseStatus::Ok;
        }
        if (EqualsIgnoreCase(body, "infinity")) {
            out =
                negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
            return ParseStatus::Ok;
        }
        // A lone "-" leaves an empty body, and "inf" starts with a letter; both stop here.
        if (body.empty() ||
            !((body.front() >= '0' && body.front() <= '9') || body.front() == '.')) {
            return ParseStatus::Malformed;
        }
    }
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    // Tested before the end-of-text check, so for unsigned char both "300" and "300x" are
    // OutOfRange. "-1" for an unsigned type is Malformed, since from_chars knows no minus sign
    // there.
    if (result.ec == std::errc::result_out_of_range) return ParseStatus::OutOfRange;
    // For an int, "1.5" stops at the point, short of the end, and is refused.
    if (result.ec != std::errc() || result.ptr != end) return ParseStatus::Malformed;
    return ParseStatus::Ok;
}

// The template body is visible only here, so a type needs a line in this list and its extern
// declaration in the header. Another Number type, such as wchar_t, would fail at link time.
template ParseStatus ParseNumberInto<char>(std::string_view, char&);
template ParseStatus ParseNumberInto<signed char>(std::string_view, signed char&);
template ParseStatus ParseNumberInto<unsigned char>(std::string_view, unsigned char&);
template ParseStatus ParseNumberInto<short>(std::string_view, short&);
template ParseStatus ParseNumberInto<unsigned short>(std::string_view, unsigned short&);
template ParseStatus ParseNumberInto<int>(std::string_view, int&);
template ParseStatus ParseNumberInto<unsigned>(std::string_view, unsigned&);
template ParseStatus ParseNumberInto<long>(std::string_view, long&);
template ParseStatus ParseNumberInto<unsigned long>(std::string_view, unsigned long&);
template ParseStatus ParseNumberInto<long long>(std::string_view, long long&);
template ParseStatus ParseNumberInto<unsigned long long>(std::string_view, unsigned long long&);
template ParseStatus ParseNumberInto<float>(std::string_view, float&);
template ParseStatus ParseNumberInto<double>(std::string_view, double&);

// Expects a failed status: whatever is not OutOfRange is reported as a format error.
void ThrowParseFailure(ParseStatus status, std::string_view text, const char* typeName) {
    if (status == ParseStatus::OutOfRange) {
        throw OutOfRangeError("Number \"" + std::string(text) + "\" is out of range for " +
                              typeName);
    }
    throw FormatError("\"" + std::string(text) + "\" is not a valid " + typeName);
}

}  // namespace detail
}  // namespace Platform
