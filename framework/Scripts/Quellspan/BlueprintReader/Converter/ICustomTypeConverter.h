#pragma once
// ICustomTypeConverter: builds a whole record from one CSV row instead of column by column
// (attached to a record class with CustomTypeConverterAttribute). ConvertFromCsv returns the
// record, or an empty object for a row that yields none. Used from worker threads: keep no
// changing state.
//
// CustomTypeConverterAttribute holds the one converter instance, made from the converter class
// (and constructor arguments); a class that is not an ICustomTypeConverter makes construction
// fail with InvalidOperationError "Type '<full name>' does not implement ITypeConverter".
#include <memory>
#include <string>
#include <utility>

#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvReader.h"
#include "platform/core/RegistryLookup.h"

namespace Quellspan::BlueprintReader::Converter {

class ICustomTypeConverter {
public:
    virtual ~ICustomTypeConverter() = default;
    virtual Platform::SharedObject ConvertFromCsv(const CsvRow& row) = 0;
    virtual std::string ConvertToString(Platform::ObjectRef value) = 0;
};

class CustomTypeConverterAttribute {
public:
    // From a registered class (created through the registry).
    explicit CustomTypeConverterAttribute(const Platform::ClassInfo& converterClass);
    template <class T, class... Args>
    static CustomTypeConverterAttribute Of(Args&&... args) {
        if constexpr (std::is_base_of_v<ICustomTypeConverter, T>) {
            return CustomTypeConverterAttribute(std::make_shared<T>(std::forward<Args>(args)...));
        } else {
            throw Platform::InvalidOperationError("Type '" +
                                                  Platform::Registry::TypeDisplayName(typeid(T)) +
                                                  "' does not implement ITypeConverter");
        }
    }
    std::shared_ptr<ICustomTypeConverter> TypeConverter;

private:
    explicit CustomTypeConverterAttribute(std::shared_ptr<ICustomTypeConverter> converter)
        : TypeConverter(std::move(converter)) {}
};

}  // namespace Quellspan::BlueprintReader::Converter
