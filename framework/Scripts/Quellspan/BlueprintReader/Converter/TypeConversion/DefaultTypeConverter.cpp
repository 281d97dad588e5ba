/*
 * Reads a value by parsing its text as JSON and passing the result to the descriptor's fromJson,
 * and writes one by dumping what toJson returns. Derived converters call the reading side when
 * their own format does not match, so such cells end in the same error text.
 */
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/DefaultTypeConverter.h"

#include "platform/core/Errors.h"

namespace Quellspan::BlueprintReader::Converter::TypeConversion {

void DefaultTypeConverter::ThrowConversion(std::string_view text, const TypeDescriptor& type) {
    throw Platform::FormatError("The conversion cannot be performed.\n    Text: '" +
                                std::string(text) + "'\n    MemberType: " + type.Name() + "\n");
}

std::any DefaultTypeConverter::ConvertFromString(std::string_view text,
                                                 const TypeDescriptor& type) const {
    if (type.fromJson != nullptr) {
        if (auto json = Platform::TryParseJson(text)) {
            // "$type" is never followed: the value is always of the declared type.
            if (json->is_object()) json->erase("$type");
            // Errors from fromJson are swallowed so that a missing fromJson, unparsable text and a
            // wrong JSON shape all reach the single ThrowConversion below.
            try {
                return type.fromJson(*json);
            } catch (const std::exception&) {
            }
        }
    }
    ThrowConversion(text, type);
}

std::string DefaultTypeConverter::ConvertToString(const std::any& value,
                                                  const TypeDescriptor& type) const {
    if (!value.has_value()) return {};
    if (type.toJson == nullptr) {
        throw Platform::NotSupportedError("No text form for " + type.Name());
    }
    return Platform::DumpJson(type.toJson(value));
}

}  // namespace Quellspan::BlueprintReader::Converter::TypeConversion
