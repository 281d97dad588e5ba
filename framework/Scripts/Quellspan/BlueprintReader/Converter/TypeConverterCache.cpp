/*
 * Keeps a locked table from type to converter and fills its gaps on demand. The constructor stores
 * the defaults; GetConverter looks for the exact type, then builds a converter from the
 * descriptor's shape and stores it, and last tries the generic definition or returns an unstored
 * fallback. Converters are shared pointers, so one already handed out keeps working after it is
 * replaced or removed.
 */
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConverterCache.h"

#include <clocale>

#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/CompositeConverters.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/ScalarConverters.h"
#include "platform/core/Errors.h"

namespace Quellspan::BlueprintReader::Converter {

using namespace TypeConversion;

// The lambda takes its type as an explicit template argument that cannot be deduced from the call,
// which is why the calls spell out operator().
TypeConverterCache::TypeConverterCache() {
    // Our number and date text never consults the locale (to_chars/from_chars and fixed
    // formats), so the invariant culture holds without touching the process locale.
    auto add = [this]<class T>(std::shared_ptr<ITypeConverter> c) { AddConverter<T>(c); };
    add.operator()<bool>(std::make_shared<BooleanConverter>());
    add.operator()<std::uint8_t>(std::make_shared<ByteConverter>());
    // 9 is Hexadecimal (1) plus HexInclude0x (8). Byte vectors are described as Plain, so without
    // this entry they would get DefaultTypeConverter, not a list converter.
    add.operator()<std::vector<std::uint8_t>>(std::make_shared<ByteArrayConverter>(9));
    add.operator()<char>(std::make_shared<CharConverter>());
    add.operator()<DateTime>(std::make_shared<DateConverter>("o"));
    add.operator()<DateTimeOffset>(std::make_shared<DateTimeOffsetConverter>());
    add.operator()<double>(std::make_shared<DoubleConverter>());
    add.operator()<float>(std::make_shared<SingleConverter>());
    add.operator()<Guid>(std::make_shared<GuidConverter>());
    add.operator()<std::int16_t>(std::make_shared<Int16Converter>());
    add.operator()<std::int32_t>(std::make_shared<Int32Converter>());
    add.operator()<std::int64_t>(std::make_shared<Int64Converter>());
    add.operator()<std::int8_t>(std::make_shared<SByteConverter>());
    add.operator()<std::string>(std::make_shared<StringConverter>());
    add.operator()<std::uint16_t>(std::make_shared<UInt16Converter>());
    add.operator()<std::uint32_t>(std::make_shared<UInt32Converter>());
    add.operator()<std::uint64_t>(std::make_shared<UInt64Converter>());
    add.operator()<Uri>(std::make_shared<UriConverter>());
    // The key is the tag shared by all ReadOnlyCollection<T>, so GetConverter finds it through
    // genericDefinition and not by exact type.
    add.operator()<ReadOnlyCollectionDefinition>(std::make_shared<ReadonlyCollectionConverter>());
    // `long` and `long long` are distinct C++ types of the same width.
    if constexpr (!std::is_same_v<long long, std::int64_t>) {
        add.operator()<long long>(std::make_shared<LongLongConverter>());
    }
}

// A replacement affects later lookups of this type only. A NullableConverter already stored keeps
// the underlying converter it was built with, so converters are best registered before the first
// lookup.
void TypeConverterCache::AddConverter(std::type_index type,
                                      std::shared_ptr<ITypeConverter> converter) {
    if (!converter) throw Platform::ArgumentMissingError("typeConverter");
    std::lock_guard lock(mutex_);
    typeConverters[type] = std::move(converter);
}

// Removing a type that has no entry does nothing. A later GetConverter chooses afresh, so a
// removed shape-based converter is simply built again.
void TypeConverterCache::RemoveConverter(std::type_index type) {
    std::lock_guard lock(mutex_);
    typeConverters.erase(type);
}

// Takes no lock itself; the caller must already hold mutex_.
std::shared_ptr<ITypeConverter> TypeConverterCache::Find(std::type_index type) const {
    auto it = typeConverters.find(type);
    return it == typeConverters.end() ? nullptr : it->second;
}

std::shared_ptr<ITypeConverter> TypeConverterCache::GetConverter(const TypeDescriptor& type) {
    // A unique_lock, since the Nullable case has to release it part way.
    std::unique_lock lock(mutex_);
    if (auto found = Find(type.type)) return found;
    std::shared_ptr<ITypeConverter> made;
    switch (type.shape) {
        case TypeShape::Enum:
            // Returned without being stored under the enumeration's own type, so a later change of
            // the EnumBase entry still reaches this type.
            if (auto forEnums = Find(typeid(EnumBase))) return forEnums;
            made = std::make_shared<EnumConverter>();
            break;
        case TypeShape::Nullable: {
            // The underlying converter is chosen without our lock (it may take it again).
            lock.unlock();
            auto underlying = GetConverter(*type.arguments.at(0));
            // NullableConverter keeps a reference to the descriptor, so the descriptor must
            // outlive it; those from TypeOf do.
            made = std::make_shared<NullableConverter>(type, std::move(underlying));
            // Held again before the table is touched below; another thread may have stored an
            // entry in the meantime.
            lock.lock();
            break;
        }
        case TypeShape::Array:
            made = std::make_shared<ArrayGenericConverter>(',');
            break;
        case TypeShape::Dictionary:
            made = std::make_shared<DictionaryGenericConverter>(',', ':');
            break;
        case TypeShape::List:
            made = std::make_shared<ListGenericConverter>(',');
            break;
        case TypeShape::Vector2:
            made = std::make_shared<Vector2Converter>('|');
            break;
        case TypeShape::Vector3:
            made = std::make_shared<Vector3Converter>('|');
            break;
        case TypeShape::Pair:
            made = std::make_shared<PairGenericConverter>(':');
            break;
        case TypeShape::Tuple3:
            made = std::make_shared<Tuple3GenericConverter>(':');
            break;
        // Plain, generic, sequence and sub-table types make nothing here and go on to the lookups
        // after the switch.
        default:
            break;
    }
    if (made) {
        // Two threads may both make one; the first stored wins.
        auto& slot = typeConverters[type.type];
        if (!slot) slot = std::move(made);
        // The shared pointer is copied out before the lock is released.
        return slot;
    }
    if (type.genericDefinition) {
        if (auto generic = Find(*type.genericDefinition)) return generic;
    }
    // Reached also by a generic type whose definition has no converter, which then gets the JSON
    // default because its shape is not Sequence.
    if (type.shape == TypeShape::Sequence) return std::make_shared<EnumerableConverter>();
    return std::make_shared<DefaultTypeConverter>();
}

}  // namespace Quellspan::BlueprintReader::Converter
