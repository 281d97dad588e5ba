#pragma once
// Converters of single values: text, booleans, integers, floating point, characters, GUIDs,
// dates, addresses, enumerations, byte arrays and optional values. Each reads the cell forms
// of the table format and falls back to DefaultTypeConverter (JSON) where its own form does not
// match. All number and date text is invariant-culture ('.' decimal point, ',' group separator).
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/DefaultTypeConverter.h"
#include "platform/core/Json.h"

namespace Quellspan::BlueprintReader::Converter::TypeConversion {

// Text unchanged; writing gives empty text for no value or only white space.
class StringConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
    std::string ConvertToString(const std::any& value, const TypeDescriptor& type) const override;
};

// "true"/"false" in any case (white space around allowed), else 1 or 0, else the fallback.
class BooleanConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
};

// White space, an optional sign and decimal digits within T's range, else the fallback.
template <class T>
class IntegerConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
};
using ByteConverter = IntegerConverter<std::uint8_t>;
using SByteConverter = IntegerConverter<std::int8_t>;
using Int16Converter = IntegerConverter<std::int16_t>;
using Int32Converter = IntegerConverter<std::int32_t>;
using Int64Converter = IntegerConverter<std::int64_t>;
using UInt16Converter = IntegerConverter<std::uint16_t>;
using UInt32Converter = IntegerConverter<std::uint32_t>;
using UInt64Converter = IntegerConverter<std::uint64_t>;

// `long long` where it is a type of its own beside std::int64_t (`long` on 64-bit Linux): the
// Int64Converter's forms, the value held as `long long` so the member takes it.
class LongLongConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
};

// Invariant floating-point text (group separators and exponent allowed), else the fallback;
// written as the shortest text that reads back to the same value.
template <class T>
class FloatingConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
    std::string ConvertToString(const std::any& value, const TypeDescriptor& type) const override;
    // The invariant float forms without the fallback; false when the text is not a number.
    static bool TryParse(std::string_view text, T& out);
};
using SingleConverter = FloatingConverter<float>;
using DoubleConverter = FloatingConverter<double>;

// One character (longer text is trimmed first), else the fallback.
class CharConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
};

// No text goes to the fallback; else N, D, B or P forms; malformed text is a FormatError.
class GuidConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
};

// No text goes to the fallback; else ISO date-time with offset; malformed is a FormatError.
class DateTimeOffsetConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
};

// An absolute address, else the fallback.
class UriConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
};

// Round-trip ("o") dates adjusted to universal time; text that does not parse, or a date
// outside 1753-01-01..9999-12-31 23:59:59, gives no value.
class DateConverter : public DefaultTypeConverter {
public:
    explicit DateConverter(std::string dateFormat = "o") : dateFormat(std::move(dateFormat)) {}
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
    std::string ConvertToString(const std::any& value, const TypeDescriptor& type) const override;
    const std::string dateFormat;
};

// Value names from the class registry (exact case), numbers, or names joined by commas (their
// values combined); else the fallback. Writes the value's name (its number when it has none).
class EnumConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
    std::string ConvertToString(const std::any& value, const TypeDescriptor& type) const override;
};

// std::optional<T>: empty text is no value, else the underlying converter's value.
class NullableConverter : public DefaultTypeConverter {
public:
    // InvalidOperationError "type is not a nullable type." for any other type.
    NullableConverter(const TypeDescriptor& type, std::shared_ptr<const ITypeConverter> underlying);
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
    std::string ConvertToString(const std::any& value, const TypeDescriptor& type) const override;

    const TypeDescriptor& NullableType;
    const TypeDescriptor& UnderlyingType;
    const std::shared_ptr<const ITypeConverter> UnderlyingTypeConverter;
};

enum class ByteArrayConverterOptions : int {
    None = 0,
    Hexadecimal = 1,
    Base64 = 2,
    HexDashes = 4,
    HexInclude0x = 8,
};

// std::vector<std::uint8_t> as hexadecimal ("0x0A0B", "0A0B", with dashes "0A-0B") or Base64.
class ByteArrayConverter : public DefaultTypeConverter {
public:
    // InvalidOperationError when Base64 is combined with a hexadecimal flag.
    explicit ByteArrayConverter(int options = 9);
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
    std::string ConvertToString(const std::any& value, const TypeDescriptor& type) const override;

    const int options;
    const std::string HexStringPrefix;
    const int ByteLength;
};

// Any other sequence type: both directions fail.
class EnumerableConverter : public DefaultTypeConverter {
public:
    static constexpr const char* kMessage =
        "Converting IEnumerable types is not supported for a single field. If you want to do "
        "this, create your own ITypeConverter and register it in the TypeConverterFactory by "
        "calling AddConverter.";
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
    std::string ConvertToString(const std::any& value, const TypeDescriptor& type) const override;
};

// A converter a table may register for its own type T: plain JSON both ways.
template <class T>
class JsonConverter : public ITypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const TypeDescriptor&) const override {
        return Platform::ParseJson(text, "cell").template get<T>();
    }
    std::string ConvertToString(const std::any& value, const TypeDescriptor&) const override {
        return Platform::DumpJson(Platform::Json(std::any_cast<const T&>(value)));
    }
};

extern template class IntegerConverter<std::uint8_t>;
extern template class IntegerConverter<std::int8_t>;
extern template class IntegerConverter<std::int16_t>;
extern template class IntegerConverter<std::int32_t>;
extern template class IntegerConverter<std::int64_t>;
extern template class IntegerConverter<std::uint16_t>;
extern template class IntegerConverter<std::uint32_t>;
extern template class IntegerConverter<std::uint64_t>;
extern template class FloatingConverter<float>;
extern template class FloatingConverter<double>;

}  // namespace Quellspan::BlueprintReader::Converter::TypeConversion
