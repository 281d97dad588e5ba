#pragma once
// Invariant-culture number text: '.' is the decimal point and there is no digit grouping on
// every locale (std::to_chars / std::from_chars never consult the C or C++ locale).
//
// FormatNumber gives the shortest text that reads back to the same value: integers in plain
// digits, floating point in fixed notation for magnitudes in [1e-5, 1e15) and in scientific
// notation ("1e+20") outside it; non-finite values as "NaN", "Infinity" and "-Infinity".
// ParseNumber accepts surrounding spaces/tabs and one leading '+', then the whole rest must be
// the number. Malformed text throws FormatError; a value that does not fit T throws
// OutOfRangeError. TryParseNumber reports both as false and leaves `out` unchanged.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Platform {

template <class T>
concept Number = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

std::string FormatNumber(double value);
std::string FormatNumber(float value);
std::string FormatNumber(std::int64_t value);
std::string FormatNumber(std::uint64_t value);

template <Number T>
requires std::is_integral_v<T> std::string FormatNumber(T value) {
    if constexpr (std::is_signed_v<T>) {
        return FormatNumber(static_cast<std::int64_t>(value));
    } else {
        return FormatNumber(static_cast<std::uint64_t>(value));
    }
}

// Fixed notation with exactly `decimals` digits after the point (rounded half to even on the
// binary value, as to_chars does), e.g. FormatFixed(2.5, 2) == "2.50".
std::string FormatFixed(double value, int decimals);

namespace detail {
enum class ParseStatus { Ok, Malformed, OutOfRange };
template <Number T>
ParseStatus ParseNumberInto(std::string_view text, T& out);
extern template ParseStatus ParseNumberInto<char>(std::string_view, char&);
extern template ParseStatus ParseNumberInto<signed char>(std::string_view, signed char&);
extern template ParseStatus ParseNumberInto<unsigned char>(std::string_view, unsigned char&);
extern template ParseStatus ParseNumberInto<short>(std::string_view, short&);
extern template ParseStatus ParseNumberInto<unsigned short>(std::string_view, unsigned short&);
extern template ParseStatus ParseNumberInto<int>(std::string_view, int&);
extern template ParseStatus ParseNumberInto<unsigned>(std::string_view, unsigned&);
extern template ParseStatus ParseNumberInto<long>(std::string_view, long&);
extern template ParseStatus ParseNumberInto<unsigned long>(std::string_view, unsigned long&);
extern template ParseStatus ParseNumberInto<long long>(std::string_view, long long&);
extern template ParseStatus ParseNumberInto<unsigned long long>(std::string_view,
                                                                unsigned long long&);
extern template ParseStatus ParseNumberInto<float>(std::string_view, float&);
extern template ParseStatus ParseNumberInto<double>(std::string_view, double&);
[[noreturn]] void ThrowParseFailure(ParseStatus status, std::string_view text,
                                    const char* typeName);
template <class T>
constexpr const char* NumberTypeName() {
    if constexpr (std::is_floating_point_v<T>) {
        return sizeof(T) == sizeof(float) ? "float" : "double";
    } else if constexpr (std::is_signed_v<T>) {
        return sizeof(T) == 1   ? "int8"
               : sizeof(T) == 2 ? "int16"
               : sizeof(T) == 4 ? "int32"
                                : "int64";
    } else {
        return sizeof(T) == 1   ? "uint8"
               : sizeof(T) == 2 ? "uint16"
               : sizeof(T) == 4 ? "uint32"
                                : "uint64";
    }
}
}  // namespace detail

template <Number T>
bool TryParseNumber(std::string_view text, T& out) {
    T value{};
    if (detail::ParseNumberInto(text, value) != detail::ParseStatus::Ok) return false;
    out = value;
    return true;
}

template <Number T>
T ParseNumber(std::string_view text) {
    T value{};
    auto status = detail::ParseNumberInto(text, value);
    if (status != detail::ParseStatus::Ok) {
        detail::ThrowParseFailure(status, text, detail::NumberTypeName<T>());
    }
    return value;
}

}  // namespace Platform
