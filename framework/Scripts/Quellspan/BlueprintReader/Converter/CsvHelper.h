#pragma once
// CsvHelper: the process-wide pieces of table reading: the converter cache, the member lists
// of record classes, and cell access by column name or index.
//
// Member lists follow ClassInfo::Fields() order (own members in registration order, then the
// base classes', nearest first). Members must be registered through BlueprintClassBuilder;
// one without its BlueprintMemberRecord is a NotSupportedError naming it.
//
// Caches hold ClassInfo pointers: they drop themselves once the registry was cleared (a class
// registered afterwards can reuse a forgotten one's address); ResetCaches() empties them now.
// Threads: all operations may run on several workers at once (lookups are locked; lists are
// never changed once stored).
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvReader.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/MemberInfo.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConverterCache.h"

namespace Quellspan::BlueprintReader::Converter {

class CsvHelper {
public:
    static Converter::TypeConverterCache& TypeConverterCache();

    static std::shared_ptr<const std::vector<MemberInfo>> GetAllFieldAndProperties(
        const Platform::ClassInfo& type);

    // The named cell's text; a failed look-up or read writes "GetField - <name>:<description>"
    // to the engine console at error level and gives empty text.
    static std::string GetField(const CsvRow& row, std::string_view name);
    // The cell at index converted by the cache's converter for type.
    static std::any GetField(const CsvRow& row, const TypeDescriptor& type, int index);
    template <class T>
    static T GetField(const CsvRow& row, int index) {
        std::any value = GetField(row, TypeConversion::TypeOf<T>(), index);
        return value.has_value() ? std::any_cast<T>(std::move(value)) : T{};
    }
    // Finds the index first and lets its failure through.
    template <class T>
    static T GetField(const CsvRow& row, std::string_view name) {
        return GetField<T>(row, row.IndexOf(name));
    }

    static void RegisterTypeConverter(std::type_index type,
                                      std::shared_ptr<ITypeConverter> converter) {
        TypeConverterCache().AddConverter(type, std::move(converter));
    }
    static std::shared_ptr<ITypeConverter> GetTypeConverter(const TypeDescriptor& type) {
        return TypeConverterCache().GetConverter(type);
    }

    // Forgets member lists and record layouts (after the registry was cleared).
    static void ResetCaches();

    // Registered full name of a type, else its C++ name.
    static std::string TypeName(std::type_index type);
};

}  // namespace Quellspan::BlueprintReader::Converter
