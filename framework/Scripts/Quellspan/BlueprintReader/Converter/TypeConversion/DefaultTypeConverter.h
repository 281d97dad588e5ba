#pragma once
// DefaultTypeConverter: the fallback for every type without another converter, and the base of
// most converters. Reading parses the text as JSON into the declared type (embedded type names
// are not honoured); any failure throws FormatError with the text:
//   "The conversion cannot be performed.\n    Text: '<text>'\n    MemberType: <type>\n"
// Writing gives empty text for no value, else the value's JSON text.
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/ITypeConverter.h"

namespace Quellspan::BlueprintReader::Converter::TypeConversion {

class DefaultTypeConverter : public ITypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
    std::string ConvertToString(const std::any& value, const TypeDescriptor& type) const override;

    [[noreturn]] static void ThrowConversion(std::string_view text, const TypeDescriptor& type);
};

}  // namespace Quellspan::BlueprintReader::Converter::TypeConversion
