/*
 * Converts single-value cells: text, booleans, numbers, characters, identifiers, dates, enums,
 * nullables and byte arrays. Most readers try their own strict format first and pass what does not
 * match to DefaultTypeConverter, which tries JSON and then throws. Others differ on purpose or by
 * type: dates turn bad text into no value, while non-empty malformed Guid, offset-date and byte
 * texts throw their own messages. Enum names come from the platform registry, and a nullable
 * delegates to the converter it was given for its underlying type.
 */
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/ScalarConverters.h"

#include <cctype>
#include <cstring>

#include "platform/core/Errors.h"
#include "platform/core/Numbers.h"
#include "platform/core/Registry.h"
#include "platform/core/TextCompare.h"

namespace Quellspan::BlueprintReader::Converter::TypeConversion {
namespace {

// A fixed ASCII set, so trimming does not depend on the process locale.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Optional white space, optional sign, then only decimal digits.
template <class T>
bool ParseInteger(std::string_view text, T& out) {
    text = Trim(text);
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    // Catches blank text and a lone sign before text.front() is read below.
    if (digits.empty()) return false;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    if constexpr (std::is_unsigned_v<T>) {
        if (text.front() == '-') {
            // "-0" is zero; any other negative is out of range.
            for (char c : digits) {
                if (c != '0') return false;
            }
            out = 0;
            return true;
        }
    }
    // The shape is settled by now; whether the number fits T is left to TryParseNumber.
    return Platform::TryParseNumber(text, out);
}

const std::string kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and emits four 6-bit indexes, highest first: 4D 61 6E gives 19,
// 22, 5, 46, which is "TWFu".
std::string EncodeBase64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size() so that an empty or very short array does not wrap the unsigned
    // size. The loop leaves zero, one or two bytes for the tail.
    for (; i + 2 < bytes.size(); i += 3) {
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    // The missing bytes count as zero bits and '=' fills the group to four characters: 4D alone
    // gives "TQ==", and 4D 61 gives "TWE=".
    if (i + 1 == bytes.size()) {
        std::uint32_t v = bytes[i] << 16;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// White space is removed first, so the multiple-of-four check counts only real characters. Blank
// text therefore decodes to no bytes.
std::vector<std::uint8_t> DecodeBase64(std::string_view text) {
    std::string clean;
    for (char c : text) {
        if (!IsSpace(c)) clean += c;
    }
    if (clean.size() % 4 != 0)
        throw Platform::FormatError("The input is not a valid Base-64 string");
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < clean.size(); i += 4) {
        std::uint32_t v = 0;
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = clean[i + k];
            std::uint32_t d = 0;
            // '=' counts as padding only in the last two places of the final group. Anywhere else
            // it falls through to the alphabet lookup, which does not contain it, and throws.
            if (c == '=' && i + 4 == clean.size() && k >= 2) {
                ++pad;
            } else {
                // Once padding has begun, only more padding may follow, so a group such as "AB=C"
                // is rejected.
                if (pad > 0) throw Platform::FormatError("The input is not a valid Base-64 string");
                auto at = kBase64.find(c);
                if (at == std::string::npos) {
                    throw Platform::FormatError("The input is not a valid Base-64 string");
                }
                d = static_cast<std::uint32_t>(at);
            }
            // Padding shifts in zeros, which keeps the real bits in their places. "TQ==" gives v =
            // 4D0000 in hexadecimal, and with pad = 2 only the top byte, 4D, is kept.
            v = (v << 6) | d;
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The result may be null for a type the registry does not know, so both users test it.
const Platform::ClassInfo* EnumInfo(const TypeDescriptor& type) {
    return Platform::Registry::Instance().Find(type.type);
}

}  // namespace

// Text is kept exactly as written, spaces included. Empty text becomes an empty string, which is a
// value, not "no value".
std::any StringConverter::ConvertFromString(std::string_view text, const TypeDescriptor&) const {
    return std::string(text);
}

std::string StringConverter::ConvertToString(const std::any& value, const TypeDescriptor&) const {
    if (!value.has_value()) return {};
    const auto& text = std::any_cast<const std::string&>(value);
    // Text made only of white space is written as empty; other text keeps its outer spaces.
    return Trim(text).empty() ? std::string() : text;
}

std::any BooleanConverter::ConvertFromString(std::string_view text,
                                             const TypeDescriptor& type) const {
    std::string_view trimmed = Trim(text);
    if (Platform::EqualsIgnoreCase(trimmed, "true")) return true;
    if (Platform::EqualsIgnoreCase(trimmed, "false")) return false;
    // Numbers go through the integer parser, so " 1 " and "01" are true as well. Any number other
    // than 0 and 1 goes on to the fallback.
    std::int16_t number = 0;
    if (ParseInteger(text, number)) {
        if (number == 1) return true;
        if (number == 0) return false;
    }
    return DefaultTypeConverter::ConvertFromString(text, type);
}

template <class T>
std::any IntegerConverter<T>::ConvertFromString(std::string_view text,
                                                const TypeDescriptor& type) const {
    T value{};
    if (ParseInteger(text, value)) return value;
    return DefaultTypeConverter::ConvertFromString(text, type);
}

// std::any matches types exactly, and long long may be a different type from std::int64_t even at
// the same width, so it needs a converter that stores a long long.
std::any LongLongConverter::ConvertFromString(std::string_view text,
                                              const TypeDescriptor& type) const {
    long long value{};
    if (ParseInteger(text, value)) return value;
    return DefaultTypeConverter::ConvertFromString(text, type);
}

// Reads decimal text, returning false instead of throwing so that callers can choose the error.
// The special names are matched with exact case, after trimming.
template <class T>
bool FloatingConverter<T>::TryParse(std::string_view text, T& out) {
    text = Trim(text);
    if (text == "NaN") {
        out = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    if (text == "Infinity" || text == "+Infinity" || text == "-Infinity") {
        out = text[0] == '-' ? -std::numeric_limits<T>::infinity()
                             : std::numeric_limits<T>::infinity();
        return true;
    }
    // Group separators may appear in the integer part only; from_chars knows none.
    std::string clean;
    bool seenPoint = false;
    for (char c : text) {
        // An exponent also ends the integer part. "1,234.5" becomes "1234.5", while the comma in
        // "1.5,0" is not skipped and fails the character test below.
        if (c == '.' || c == 'e' || c == 'E') seenPoint = true;
        if (c == ',' && !seenPoint) continue;
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-' ||
              c == 'e' || c == 'E'))
            return false;
        clean += c;
    }
    // Text such as "," passes the loop yet leaves nothing to parse.
    if (clean.empty() || clean == "+" || clean == "-") return false;
    return Platform::TryParseNumber(clean, out);
}

template <class T>
std::any FloatingConverter<T>::ConvertFromString(std::string_view text,
                                                 const TypeDescriptor& type) const {
    T value{};
    if (TryParse(text, value)) return value;
    return DefaultTypeConverter::ConvertFromString(text, type);
}

template <class T>
std::string FloatingConverter<T>::ConvertToString(const std::any& value,
                                                  const TypeDescriptor& type) const {
    // The pointer form of any_cast gives null for no value or another type, so those cases go to
    // the base instead of throwing here.
    if (const T* v = std::any_cast<T>(&value)) return Platform::FormatNumber(*v);
    return DefaultTypeConverter::ConvertToString(value, type);
}

// The template bodies are in this source file, so other files can link only against the types
// instantiated here. A new numeric type needs its own line.
template class IntegerConverter<std::uint8_t>;
template class IntegerConverter<std::int8_t>;
template class IntegerConverter<std::int16_t>;
template class IntegerConverter<std::int32_t>;
template class IntegerConverter<std::int64_t>;
template class IntegerConverter<std::uint16_t>;
template class IntegerConverter<std::uint32_t>;
template class IntegerConverter<std::uint64_t>;
template class FloatingConverter<float>;
template class FloatingConverter<double>;

std::any CharConverter::ConvertFromString(std::string_view text, const TypeDescriptor& type) const {
    // A one-character cell is not trimmed, so a single space can be read as the character it is.
    // Longer text is trimmed: " a " gives 'a', while two spaces give nothing and go to the
    // fallback.
    std::string_view t = text.size() >= 2 ? Trim(text) : text;
    if (t.size() == 1) return t[0];
    return DefaultTypeConverter::ConvertFromString(text, type);
}

std::any GuidConverter::ConvertFromString(std::string_view text, const TypeDescriptor& type) const {
    // Empty text takes the fallback so that it gets the general conversion error, not the Guid
    // message.
    if (text.empty()) return DefaultTypeConverter::ConvertFromString(text, type);
    Guid guid;
    if (!ParseGuid(text, guid)) {
        throw Platform::FormatError("Unrecognized Guid format: '" + std::string(text) + "'");
    }
    return guid;
}

std::any DateTimeOffsetConverter::ConvertFromString(std::string_view text,
                                                    const TypeDescriptor& type) const {
    if (text.empty()) return DefaultTypeConverter::ConvertFromString(text, type);
    DateTimeOffset value;
    if (!ParseDateTimeOffset(text, value)) {
        throw Platform::FormatError("The string '" + std::string(text) +
                                    "' was not recognized as a valid DateTime.");
    }
    return value;
}

std::any UriConverter::ConvertFromString(std::string_view text, const TypeDescriptor& type) const {
    std::string s(text);
    // An absolute address is stored untouched; anything else still gets a try as JSON.
    if (Uri::IsAbsolute(s)) return Uri{s};
    return DefaultTypeConverter::ConvertFromString(text, type);
}

// Unlike the other date reader, this one does not throw: empty, malformed and out-of-range text
// all give no value, so a bad date cannot be told from a blank cell by the result.
std::any DateConverter::ConvertFromString(std::string_view text, const TypeDescriptor&) const {
    if (text.empty()) return {};
    DateTime value;
    if (!ParseRoundTrip(text, value)) return {};
    using namespace std::chrono;
    auto min = sys_days(year(1753) / January / 1);
    auto max = sys_days(year(9999) / December / 31) + hours(23) + minutes(59) + seconds(59);
    // The limits apply after adjustment to universal time. "1753-01-01T00:00:00.0000000+01:00" is
    // 23:00 on the last day of 1752, so it gives no value. The upper limit is a whole second, so a
    // fraction after 9999-12-31 23:59:59 is also refused.
    if (value.utc < min || value.utc > max) return {};
    return value;
}

std::string DateConverter::ConvertToString(const std::any& value, const TypeDescriptor&) const {
    const DateTime* date = std::any_cast<DateTime>(&value);
    std::string out;
    // No value, a value of another type and a date that FormatRoundTrip refuses all give empty
    // text.
    if (date == nullptr || !FormatRoundTrip(*date, out)) return {};
    return out;
}

// Tries a number, then one exact, case-sensitive name, then a comma-separated list of names, then
// the fallback. A number is not checked against the declared values. Without registry information
// the name steps fail, but numbers still work.
std::any EnumConverter::ConvertFromString(std::string_view text, const TypeDescriptor& type) const {
    const Platform::ClassInfo* info = EnumInfo(type);
    auto byName = [&](std::string_view name, std::int64_t& out) {
        if (info == nullptr) return false;
        for (const auto& [n, v] : info->EnumValues()) {
            if (n == name) {
                out = v;
                return true;
            }
        }
        return false;
    };
    std::string_view trimmed = Trim(text);
    std::int64_t number = 0;
    if (ParseInteger(trimmed, number)) return type.enumFromInt(number);
    if (byName(trimmed, number)) return type.enumFromInt(number);
    if (trimmed.find(',') != std::string_view::npos) {
        std::int64_t combined = 0;
        bool ok = true;
        std::size_t start = 0;
        while (ok) {
            std::size_t end = trimmed.find(',', start);
            std::int64_t part = 0;
            // On the last name end is npos, and substr cuts the oversized length down to the rest
            // of the text. An unknown or empty name ends the loop with ok false.
            ok = byName(Trim(trimmed.substr(start, end - start)), part);
            // Names combine as bit flags: if A is 1 and B is 4, "A, B" gives 5. Numbers are not
            // accepted inside a list.
            combined |= part;
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        if (ok) return type.enumFromInt(combined);
    }
    return DefaultTypeConverter::ConvertFromString(text, type);
}

std::string EnumConverter::ConvertToString(const std::any& value,
                                           const TypeDescriptor& type) const {
    if (!value.has_value()) return {};
    std::int64_t number = type.enumToInt(value);
    if (const Platform::ClassInfo* info = EnumInfo(type)) {
        if (const std::string* name = info->EnumNameOf(number)) return *name;
    }
    // A value for which the registry gives no name is written as its number, which the reader
    // accepts back.
    return Platform::FormatNumber(number);
}

// The initializers run before the check in the body. The conditional there avoids reading a type
// argument from a non-nullable type, so that a wrong type reaches the InvalidOperationError below.
NullableConverter::NullableConverter(const TypeDescriptor& type,
                                     std::shared_ptr<const ITypeConverter> underlying)
    : NullableType(type),
      UnderlyingType(type.shape == TypeShape::Nullable ? *type.arguments.at(0) : type),
      UnderlyingTypeConverter(std::move(underlying)) {
    if (type.shape != TypeShape::Nullable) {
        throw Platform::InvalidOperationError("type is not a nullable type.");
    }
}

// The type passed in is ignored; the descriptors stored at construction decide both the inner
// conversion and the wrapping.
std::any NullableConverter::ConvertFromString(std::string_view text, const TypeDescriptor&) const {
    if (text.empty()) return {};
    std::vector<std::any> parts;
    parts.push_back(UnderlyingTypeConverter->ConvertFromString(text, UnderlyingType));
    return NullableType.compose(std::move(parts));
}

std::string NullableConverter::ConvertToString(const std::any& value, const TypeDescriptor&) const {
    auto parts = NullableType.decompose(value);
    // With nothing inside, the underlying converter gets an empty std::any and so decides how a
    // missing value is written.
    if (parts.empty()) return UnderlyingTypeConverter->ConvertToString({}, UnderlyingType);
    return UnderlyingTypeConverter->ConvertToString(parts[0], UnderlyingType);
}

// options is a set of bits, named in the table below. Base64 excludes the other three; with no
// bits set the converter uses plain hexadecimal. HexStringPrefix goes between bytes, and
// ByteLength is the characters per byte, 3 with the dash and 2 without.
ByteArrayConverter::ByteArrayConverter(int options)
    : options(options),
      HexStringPrefix((options & 4) != 0 ? "-" : ""),
      ByteLength((options & 4) != 0 ? 3 : 2) {
    bool base64 = (options & 2) != 0;
    bool hex = (options & (1 | 4 | 8)) != 0;
    // Options 6, for example, is 2 + 4 and throws with "Base64, HexDashes" in the message.
    if (base64 && hex) {
        std::string names;
        const std::pair<int, const char*> flags[] = {
            {1, "Hexadecimal"}, {2, "Base64"}, {4, "HexDashes"}, {8, "HexInclude0x"}};
        for (const auto& [bit, name] : flags) {
            if ((options & bit) == 0) continue;
            if (!names.empty()) names += ", ";
            names += name;
        }
        throw Platform::InvalidOperationError(
            "ByteArrayConverter must be configured exclusively with HexDecimal options, or "
            "exclusively with Base64 options.  Was " +
            names + " (Parameter 'options')");
    }
}

std::any ByteArrayConverter::ConvertFromString(std::string_view text,
                                               const TypeDescriptor& type) const {
    if (text.empty()) return DefaultTypeConverter::ConvertFromString(text, type);
    if ((options & 2) != 0) return DecodeBase64(text);
    std::string_view hex = text;
    // The 0x prefix is accepted whether or not bit 8 is set; that bit matters only for writing.
    if (hex.size() >= 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) hex.remove_prefix(2);
    bool dashes = (options & 4) != 0;
    std::vector<std::uint8_t> bytes;
    std::size_t i = 0;
    while (i < hex.size()) {
        // Needs two digits for each byte, so an odd digit at the end throws instead of being read
        // as half a byte.
        if (i + 1 >= hex.size() || Hex(hex[i]) < 0 || Hex(hex[i + 1]) < 0) {
            throw Platform::FormatError("'" + std::string(text) + "' is not hexadecimal bytes");
        }
        bytes.push_back(static_cast<std::uint8_t>(Hex(hex[i]) * 16 + Hex(hex[i + 1])));
        i += 2;
        // Steps over the separator between bytes: in "0A-FF" i goes from 0 to 2 and then to 3,
        // giving 10 and 255.
        if (dashes && i < hex.size()) ++i;
    }
    return bytes;
}

std::string ByteArrayConverter::ConvertToString(const std::any& value,
                                                const TypeDescriptor&) const {
    if (!value.has_value()) return {};
    const auto& bytes = std::any_cast<const std::vector<std::uint8_t>&>(value);
    if ((options & 2) != 0) return EncodeBase64(bytes);
    static const char* kDigits = "0123456789ABCDEF";
    std::string out = (options & 8) != 0 ? "0x" : "";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The separator comes before each byte but the first. With options 12, the bytes 10 and
        // 255 are written as "0x0A-FF".
        if (i > 0) out += HexStringPrefix;
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

// Both directions throw outright, without the JSON fallback, so a type given this converter fails
// with kMessage.
std::any EnumerableConverter::ConvertFromString(std::string_view, const TypeDescriptor&) const {
    throw Platform::NotSupportedError(kMessage);
}

std::string EnumerableConverter::ConvertToString(const std::any&, const TypeDescriptor&) const {
    throw Platform::NotSupportedError(kMessage);
}

}  // namespace Quellspan::BlueprintReader::Converter::TypeConversion
