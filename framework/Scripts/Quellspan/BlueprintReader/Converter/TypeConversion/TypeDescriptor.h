/*
 * Builds run-time descriptions of C++ types from compile-time templates, so converters can handle
 * a member without knowing its static type. TypeOf<T>() runs Describe<T>() once; that reads
 * Shape<T>, fetches the descriptors of the element types through TypeOf again, and fills function
 * pointers with instantiations for T. Converters then work on std::any alone: decompose splits a
 * value into parts, compose joins parts back, and both expect each any to hold the exact C++ type
 * described. Operations a type cannot support stay null, so a caller has to test a pointer before
 * using it.
 */
#pragma once
// TypeDescriptor: what the cell converters know about a member's C++ type at run time: its
// identity, its shape (enum, optional, array, list, map, pair, triple, vector, generic instance,
// other sequence, sub-table, plain) with the descriptors of its element types, and type-erased
// operations to build and take apart values held in std::any.
//
// TypeOf<T>() gives the one descriptor of T (made on first use, thread-safe, never freed).
// Shapes: Array<T>; std::vector<T> is a list; std::map / std::unordered_map / Platform::OrderedMap
// are maps; std::pair and std::tuple of three are pairs and triples; std::optional<T> is the
// nullable form; std::vector<std::uint8_t> is a byte array (a registered converter, not a list).
// A std::any that holds no value is "no value" throughout the converters.
#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/CellTypes.h"
#include "platform/core/Json.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Registry.h"
#include "platform/engine/Math.h"

namespace Quellspan::BlueprintReader {
// A forward declaration is enough: is_base_of_v needs only the derived type complete, and the
// descriptor itself handles nothing but pointers to this class.
class IBlueprintCollection;
}

namespace Quellspan::BlueprintReader::Converter::TypeConversion {

// Shape<T> supplies these values except Enum and Collection, which Describe assigns itself. A new
// shape needs a Shape specialisation, branches in Compose and Decompose if it has parts, and a
// case in TypeConverterCache::GetConverter if it gets its own converter.
enum class TypeShape {
    Plain,
    Enum,
    Nullable,
    Array,
    List,
    Dictionary,
    Pair,
    Tuple3,
    Vector2,
    Vector3,
    Generic,     // an instance of a generic definition (ReadOnlyCollection<T>)
    Sequence,    // any other iterable (sets, deques, ...)
    Collection,  // a sub-table (IBlueprintCollection)
};

// Plain data once built: TypeOf hands it out as const, so it can be read from several threads
// without a lock.
struct TypeDescriptor {
    std::type_index type = typeid(void);
    TypeShape shape = TypeShape::Plain;
    // Element types: list/array/sequence/nullable/generic: 1; map and pair: 2; triple: 3.
    std::vector<const TypeDescriptor*> arguments;
    // Set for ReadOnlyCollection<T>, whose instances share one tag type. The converter cache looks
    // this key up when nothing is stored under the exact type.
    std::optional<std::type_index> genericDefinition;
    // Sub-tables: the record class they hold.
    std::optional<std::type_index> collectionRecord;
    bool isEnum = false;

    // Null for sub-tables and for types that cannot be both default-constructed and copied.
    std::any (*makeDefault)() = nullptr;
    // Lists, arrays, generics: from and to their elements. Maps: flat key/value sequence.
    // Pairs and triples: their items. Nullable: one item (empty any = no value).
    std::any (*compose)(std::vector<std::any>&& parts) = nullptr;
    // Sequences such as std::set have this but no compose, so they can be taken apart and not
    // rebuilt.
    std::vector<std::any> (*decompose)(const std::any& value) = nullptr;
    // Enumerations: the value as a number and back.
    std::int64_t (*enumToInt)(const std::any&) = nullptr;
    std::any (*enumFromInt)(std::int64_t) = nullptr;
    // Sub-tables: the collection part of a member held at `address`, and its reset to a new one.
    IBlueprintCollection* (*asCollection)(void* address) = nullptr;
    // The address must be that of the member object itself, as its full type, not of a base part.
    void (*resetCollection)(void* address) = nullptr;
    // JSON through the registry-driven codec; throws when the type has no JSON form.
    std::any (*fromJson)(const Platform::Json&) = nullptr;
    Platform::Json (*toJson)(const std::any&) = nullptr;

    // Registered full name, else the demangled C++ name.
    std::string Name() const;
};

// Declared early because ArgumentsOf calls it for the element types while its own definition calls
// Describe, which uses ArgumentsOf.
template <class T>
const TypeDescriptor& TypeOf();

namespace detail {

// The primary template has no Args, and Describe tests for that name: a type without it gets no
// arguments, compose or decompose. Specialisations list their element types in Args in the order
// in which compose expects the parts.
template <class T>
struct Shape {
    static constexpr TypeShape value = TypeShape::Plain;
};
template <class T>
struct Shape<std::optional<T>> {
    static constexpr TypeShape value = TypeShape::Nullable;
    using Args = std::tuple<T>;
};
template <class T>
struct Shape<Array<T>> {
    static constexpr TypeShape value = TypeShape::Array;
    using Args = std::tuple<T>;
};
template <class T, class A>
struct Shape<std::vector<T, A>> {
    static constexpr TypeShape value = TypeShape::List;
    using Args = std::tuple<T>;
};
template <class K, class V, class C, class A>
struct Shape<std::map<K, V, C, A>> {
    static constexpr TypeShape value = TypeShape::Dictionary;
    using Args = std::tuple<K, V>;
};
template <class K, class V, class H, class E, class A>
struct Shape<std::unordered_map<K, V, H, E, A>> {
    static constexpr TypeShape value = TypeShape::Dictionary;
    using Args = std::tuple<K, V>;
};
template <class K, class V, class H, class E, class A, class VC, class I>
struct Shape<tsl::ordered_map<K, V, H, E, A, VC, I>> {
    static constexpr TypeShape value = TypeShape::Dictionary;
    using Args = std::tuple<K, V>;
};
template <class A, class B>
struct Shape<std::pair<A, B>> {
    static constexpr TypeShape value = TypeShape::Pair;
    using Args = std::tuple<A, B>;
};
template <class A, class B, class C>
struct Shape<std::tuple<A, B, C>> {
    static constexpr TypeShape value = TypeShape::Tuple3;
    using Args = std::tuple<A, B, C>;
};
template <>
struct Shape<Platform::Vector2> {
    static constexpr TypeShape value = TypeShape::Vector2;
};
template <>
struct Shape<Platform::Vector3> {
    static constexpr TypeShape value = TypeShape::Vector3;
};
template <class T>
struct Shape<ReadOnlyCollection<T>> {
    static constexpr TypeShape value = TypeShape::Generic;
    using Args = std::tuple<T>;
    using Definition = ReadOnlyCollectionDefinition;
};
template <class T, class C, class A>
struct Shape<std::set<T, C, A>> {
    static constexpr TypeShape value = TypeShape::Sequence;
    using Args = std::tuple<T>;
};
template <class T, class H, class E, class A>
struct Shape<std::unordered_set<T, H, E, A>> {
    static constexpr TypeShape value = TypeShape::Sequence;
    using Args = std::tuple<T>;
};
template <class T, class A>
struct Shape<std::deque<T, A>> {
    static constexpr TypeShape value = TypeShape::Sequence;
    using Args = std::tuple<T>;
};
template <class T, class A>
struct Shape<std::list<T, A>> {
    static constexpr TypeShape value = TypeShape::Sequence;
    using Args = std::tuple<T>;
};

// Keeps the order of the tuple: for std::map<std::string, int> the result is the descriptor of
// std::string, then that of int. The pointers stay valid because they refer to the static objects
// inside TypeOf.
template <class Tuple>
std::vector<const TypeDescriptor*> ArgumentsOf() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return std::vector<const TypeDescriptor*>{&TypeOf<std::tuple_element_t<I, Tuple>>()...};
    }
    (std::make_index_sequence<std::tuple_size_v<Tuple>>());
}

// An empty any becomes a default value, so a missing int element turns into 0. A held value must
// be exactly T, with no numeric conversion: an int offered for a double throws std::bad_any_cast.
// The value is moved out, which leaves the part unusable for a second read.
template <class T>
T Take(std::any& value) {
    if (!value.has_value()) return T{};
    return std::any_cast<T>(std::move(value));
}

// The branch is picked at compile time from the shape, so each instantiation holds the code for
// one kind of type. The parts are consumed.
template <class T>
std::any Compose(std::vector<std::any>&& parts) {
    constexpr TypeShape shape = Shape<T>::value;
    if constexpr (shape == TypeShape::Nullable) {
        using E = std::tuple_element_t<0, typename Shape<T>::Args>;
        // The result is an any that holds an empty optional, not an empty any, so it can still be
        // cast to the member's type.
        if (parts.empty() || !parts[0].has_value()) return T{};
        return T{std::any_cast<E>(std::move(parts[0]))};
    } else if constexpr (shape == TypeShape::Array || shape == TypeShape::List ||
                         shape == TypeShape::Generic) {
        using E = std::tuple_element_t<0, typename Shape<T>::Args>;
        std::vector<E> items;
        items.reserve(parts.size());
        for (auto& p : parts) items.push_back(Take<E>(p));
        if constexpr (shape == TypeShape::List) {
            return T(std::move(items));
        } else {
            return T(std::move(items));
        }
    } else if constexpr (shape == TypeShape::Dictionary) {
        using K = std::tuple_element_t<0, typename Shape<T>::Args>;
        using V = std::tuple_element_t<1, typename Shape<T>::Args>;
        T map;
        // Parts alternate key and value, so four parts make two entries. The bound i + 1 < size
        // keeps the value index in range; with five parts the last one has no partner and is not
        // read.
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
            K key = Take<K>(parts[i]);
            // Checked first because emplace would silently keep the earlier entry. Empty keys
            // count too: two of them both become K{} and collide here.
            if (map.find(key) != map.end()) {
                throw Platform::DuplicateKeyError(
                    "An item with the same key has already been added.");
            }
            map.emplace(std::move(key), Take<V>(parts[i + 1]));
        }
        return map;
    } else if constexpr (shape == TypeShape::Pair) {
        using A = std::tuple_element_t<0, typename Shape<T>::Args>;
        using B = std::tuple_element_t<1, typename Shape<T>::Args>;
        // at() makes too few parts a std::out_of_range; parts beyond the second are ignored.
        return T(Take<A>(parts.at(0)), Take<B>(parts.at(1)));
    } else if constexpr (shape == TypeShape::Tuple3) {
        using A = std::tuple_element_t<0, typename Shape<T>::Args>;
        using B = std::tuple_element_t<1, typename Shape<T>::Args>;
        using C = std::tuple_element_t<2, typename Shape<T>::Args>;
        return T(Take<A>(parts.at(0)), Take<B>(parts.at(1)), Take<C>(parts.at(2)));
    } else {
        return {};
    }
}

// The reverse of Compose, producing copies and leaving the source as it was. An empty any and an
// empty optional both give no parts, so a caller cannot tell them apart from the result.
template <class T>
std::vector<std::any> Decompose(const std::any& any) {
    constexpr TypeShape shape = Shape<T>::value;
    std::vector<std::any> out;
    if (!any.has_value()) return out;
    // Casting to a reference avoids copying a whole container just to walk it.
    const T& value = std::any_cast<const T&>(any);
    if constexpr (shape == TypeShape::Nullable) {
        if (value) out.emplace_back(*value);
    } else if constexpr (shape == TypeShape::Array || shape == TypeShape::List ||
                         shape == TypeShape::Generic || shape == TypeShape::Sequence) {
        for (const auto& item : value) out.emplace_back(item);
    } else if constexpr (shape == TypeShape::Dictionary) {
        // Flattens entries into the sequence Compose reads: {a: 1, b: 2} becomes a, 1, b, 2, in
        // the map's own iteration order.
        for (const auto& [k, v] : value) {
            out.emplace_back(k);
            out.emplace_back(v);
        }
    } else if constexpr (shape == TypeShape::Pair) {
        out.emplace_back(value.first);
        out.emplace_back(value.second);
    } else if constexpr (shape == TypeShape::Tuple3) {
        out.emplace_back(std::get<0>(value));
        out.emplace_back(std::get<1>(value));
        out.emplace_back(std::get<2>(value));
    }
    return out;
}

std::string DescribeName(std::type_index type);

// The constructibility test is made at compile time so that Describe can take this function's
// address for any copyable type; one without a default constructor fails only when a read is
// attempted.
template <class T>
std::any FromJson(const Platform::Json& json) {
    if constexpr (std::is_default_constructible_v<T>) {
        Platform::detail::JsonContext ctx{Platform::Registry::Instance(), {}};
        T value{};
        Platform::detail::Codec<T>::Read(ctx, json, value);
        return value;
    } else {
        throw Platform::NotSupportedError("Cannot create " + DescribeName(typeid(T)));
    }
}

// No value and a codec that yields nothing both come out as JSON null.
template <class T>
Platform::Json ToJson(const std::any& any) {
    if (!any.has_value()) return Platform::Json(nullptr);
    Platform::detail::JsonContext ctx{Platform::Registry::Instance(), {}};
    auto json = Platform::detail::Codec<T>::Write(ctx, std::any_cast<const T&>(any));
    return json ? *json : Platform::Json(nullptr);
}

template <class T>
TypeDescriptor Describe() {
    TypeDescriptor d;
    d.type = typeid(T);
    if constexpr (std::is_base_of_v<IBlueprintCollection, T>) {
        d.shape = TypeShape::Collection;
        d.asCollection = [](void* address) -> IBlueprintCollection* {
            // The cast goes through T* so that the compiler adjusts the pointer to the collection
            // base, which need not lie at the start of the object.
            return static_cast<T*>(address);
        };
        // Assigns over the existing object, so its address stays the same while its contents are
        // replaced.
        d.resetCollection = [](void* address) { *static_cast<T*>(address) = T(); };
        if constexpr (requires { typename T::RecordType; }) {
            d.collectionRecord = std::type_index(typeid(typename T::RecordType));
        }
        // Returns before the value operations are set: a sub-table is reached through its address
        // and has no compose, makeDefault or JSON functions.
        return d;
    } else {
        d.shape = Shape<T>::value;
        // Byte vectors match the std::vector specialisation, so the shape is put back to Plain to
        // keep them from being treated as lists.
        if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) d.shape = TypeShape::Plain;
        d.isEnum = std::is_enum_v<T>;
        if (d.isEnum) d.shape = TypeShape::Enum;
        // std::any can hold only copyable types, hence the second condition.
        if constexpr (std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>) {
            d.makeDefault = []() -> std::any { return T{}; };
        }
        if constexpr (std::is_enum_v<T>) {
            d.enumToInt = [](const std::any& v) -> std::int64_t {
                return static_cast<std::int64_t>(std::any_cast<T>(v));
            };
            // With a fixed underlying type the number is reduced to that width: 300 for an enum
            // over std::uint8_t becomes 44. No check is made that the result is a named value.
            d.enumFromInt = [](std::int64_t v) -> std::any { return static_cast<T>(v); };
        }
        if constexpr (requires { typename Shape<T>::Args; }) {
            // Tested at run time because byte vectors still have Args although their shape is now
            // Plain.
            if (d.shape != TypeShape::Plain) {
                d.arguments = ArgumentsOf<typename Shape<T>::Args>();
                // Compose has no branch for sequences and would return an empty any; a null
                // pointer shows plainly that they cannot be built.
                if constexpr (Shape<T>::value != TypeShape::Sequence) d.compose = &Compose<T>;
                d.decompose = &Decompose<T>;
            }
        }
        if constexpr (requires { typename Shape<T>::Definition; }) {
            d.genericDefinition = std::type_index(typeid(typename Shape<T>::Definition));
        }
        if constexpr (std::is_copy_constructible_v<T>) {
            d.fromJson = &FromJson<T>;
            d.toJson = &ToJson<T>;
        }
        return d;
    }
}

}  // namespace detail

template <class T>
const TypeDescriptor& TypeOf() {
    // Element descriptors are created while this one is being initialised, so describing a nested
    // container describes its inner types first.
    static const TypeDescriptor descriptor = detail::Describe<T>();
    return descriptor;
}

}  // namespace Quellspan::BlueprintReader::Converter::TypeConversion
