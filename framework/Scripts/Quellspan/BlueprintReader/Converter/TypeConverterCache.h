#pragma once
// TypeConverterCache: chooses the converter for a member type. Keys are exact types or generic
// definitions (ReadOnlyCollectionDefinition); EnumBase stands for "every enumeration".
//
// GetConverter, first match wins: a converter stored under the exact type; for an enumeration
// the one stored under EnumBase, else a new EnumConverter; for std::optional a NullableConverter
// over the underlying type's converter; Array<T> ArrayGenericConverter(','); maps
// DictionaryGenericConverter(',', ':'); std::vector ListGenericConverter(','); Vector2 and
// Vector3 Vector2Converter/Vector3Converter('|'); std::pair PairGenericConverter(':'); triples
// Tuple3GenericConverter(':'); a converter stored under the type's generic definition; any
// other sequence a new EnumerableConverter; else a new DefaultTypeConverter. Converters made
// for enumerations through triples are stored, so such a type keeps one converter for the life
// of the cache; the last three are made afresh on every call.
//
// The constructor registers the default converters (bool, integers, floats, char, text,
// byte arrays, dates, date-times with offset, GUIDs, addresses, read-only collections).
// Threads: every operation takes the cache's lock; converters may be used from any thread.
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/ITypeConverter.h"

namespace Quellspan::BlueprintReader::Converter {

using TypeConversion::ITypeConverter;
using TypeConversion::TypeDescriptor;

// Key of a converter that serves every enumeration type.
struct EnumBase {};

class TypeConverterCache {
public:
    TypeConverterCache();

    // Replaces any earlier converter; a null converter is an ArgumentMissingError "typeConverter".
    void AddConverter(std::type_index type, std::shared_ptr<ITypeConverter> converter);
    template <class T>
    void AddConverter(std::shared_ptr<ITypeConverter> converter) {
        AddConverter(std::type_index(typeid(T)), std::move(converter));
    }
    void RemoveConverter(std::type_index type);
    template <class T>
    void RemoveConverter() {
        RemoveConverter(std::type_index(typeid(T)));
    }
    std::shared_ptr<ITypeConverter> GetConverter(const TypeDescriptor& type);
    template <class T>
    std::shared_ptr<ITypeConverter> GetConverter() {
        return GetConverter(TypeConversion::TypeOf<T>());
    }

private:
    std::shared_ptr<ITypeConverter> Find(std::type_index type) const;

    std::mutex mutex_;
    std::unordered_map<std::type_index, std::shared_ptr<ITypeConverter>> typeConverters;
};

}  // namespace Quellspan::BlueprintReader::Converter
