#pragma once
// ITypeConverter: turns one cell's text into a value of a member's declared type and back.
// Values travel in std::any; an empty std::any is "no value" (the reader then leaves the
// member at its type's default). Converters keep no state that changes after construction
// and may be used from any thread. Failures are thrown (never logged): FormatError for text
// that cannot be converted, OutOfRangeError for missing pieces, DuplicateKeyError for a key
// given twice, NotSupportedError for shapes no converter handles.
#include <any>
#include <string>
#include <string_view>

#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/TypeDescriptor.h"

namespace Quellspan::BlueprintReader::Converter::TypeConversion {

class ITypeConverter {
public:
    virtual ~ITypeConverter() = default;
    // `type` is the member's declared type; empty text is "no text".
    virtual std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const = 0;
    virtual std::string ConvertToString(const std::any& value,
                                        const TypeDescriptor& type) const = 0;
};

}  // namespace Quellspan::BlueprintReader::Converter::TypeConversion
