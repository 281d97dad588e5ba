/*
 * Chooses at compile time how a field's C++ type is classified, named, written to JSON and read
 * back. Codec<T> takes one branch per type and calls itself for the elements of lists, maps and
 * pointers, while registered classes go through the object functions declared here. One
 * JsonContext travels through the whole conversion, so nested objects share the registry and the
 * list of objects being written. An empty result from Write means that the value is left out, and
 * list and map writers skip it.
 */
#pragma once
// How the registry's fields turn into JSON and back: the type rules of each field type (its
// FieldKind, display name, whether it has a JSON form, and the conversion). Used by
// RegistryBuilder.h when a field is registered and by ObjectJson.h.
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Json.h"
#include "platform/core/Numbers.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/RegistryLookup.h"

namespace Platform {

namespace detail {

// State of one registry-driven JSON conversion: the registry and the objects being written
// (a pointer member back to one of them is a reference loop and is left out).
struct JsonContext {
    const Registry& registry;
    std::vector<const void*> writing;
};

// `declared` is the class the field's type names, while `object` carries its actual class. The two
// differ when a pointer to a base holds a derived object; for a member held by value they are the
// same.
Json WriteObject(JsonContext& ctx, ObjectRef object, const ClassInfo& declared);
// nullopt when the object is already being written (a loop).
std::optional<Json> WriteReferenced(JsonContext& ctx, ObjectRef object, const ClassInfo& declared);
// Returns an object that may be of a class derived from `declared`, so the caller casts it to its
// own pointer type.
SharedObject ReadObject(JsonContext& ctx, const Json& json, const ClassInfo& declared);
void PopulateObject(JsonContext& ctx, ObjectRef object, const Json& json);

Json WriteFloating(double value, bool isFloat);
double ReadFloating(const Json& json);
// The maximum is unsigned so that one function can take the limits of every integer type: -128 and
// 127 for int8_t, 0 and 4294967295 for uint32_t.
std::int64_t ReadInteger(const Json& json, std::int64_t min, std::uint64_t max);
[[noreturn]] void ThrowShape(const char* expected, const Json& json);

template <class T>
struct VectorTraits : std::false_type {};
template <class T, class A>
struct VectorTraits<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct PointerTraits : std::false_type {};
// Only shared_ptr counts as a pointer field; unique_ptr, weak_ptr and raw pointers keep the false
// default.
template <class T>
struct PointerTraits<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};
// Maps become JSON objects; integer keys are written as their number text.
template <class K>
constexpr bool kIsMapKey = std::is_same_v<K, std::string> ||
                           (std::is_integral_v<K> && !std::is_same_v<K, bool>);
// Maps with other keys, such as bool or an enum, keep this false default and are not treated as
// maps.
template <class T>
struct MapTraits : std::false_type {};
template <class K, class V, class C, class A>
requires kIsMapKey<K>
struct MapTraits<std::map<K, V, C, A>> : std::true_type {
    using Key = K;
    using Element = V;
};
template <class K, class V, class H, class E, class A>
requires kIsMapKey<K>
struct MapTraits<std::unordered_map<K, V, H, E, A>> : std::true_type {
    using Key = K;
    using Element = V;
};
template <class K, class V, class H, class E, class A, class VC, class I>
requires kIsMapKey<K>
struct MapTraits<tsl::ordered_map<K, V, H, E, A, VC, I>> : std::true_type {
    using Key = K;
    using Element = V;
};

template <class K>
std::string MapKeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else {
        return FormatNumber(key);
    }
}
// Inverse of MapKeyText. Text that does not parse as K, such as "abc" for an int key, throws
// FormatError.
template <class K>
K MapKeyFromText(const std::string& text) {
    if constexpr (std::is_same_v<K, std::string>) {
        return text;
    } else {
        K key{};
        if (!TryParseNumber(text, key)) throw FormatError("\"" + text + "\" is not a valid key");
        return key;
    }
}

// Both directions are required: a type that can be turned into Json but not read back does not
// qualify.
template <class T>
concept NlohmannConvertible = std::is_constructible_v<Json, const T&> &&
    requires(const Json& j, T& value) {
    j.get_to(value);
};

template <class T>
constexpr bool kIsScalar = std::is_arithmetic_v<T> || std::is_same_v<T, std::string>;

// JSON and naming rules of one field type.
template <class T>
struct Codec {
    // The order of the tests matters. Strings, vectors, maps and shared pointers are classes too,
    // so they must be caught before Object. A class with its own nlohmann conversion ends as
    // Other, and its conversion is used even if the class is registered.
    static constexpr FieldKind Kind() {
        if constexpr (kIsScalar<T>) {
            return FieldKind::Value;
        } else if constexpr (std::is_enum_v<T>) {
            return FieldKind::Enum;
        } else if constexpr (VectorTraits<T>::value) {
            return FieldKind::List;
        } else if constexpr (MapTraits<T>::value) {
            return FieldKind::Map;
        } else if constexpr (PointerTraits<T>::value) {
            return FieldKind::Pointer;
        } else if constexpr (std::is_class_v<T> && !NlohmannConvertible<T> &&
                             !std::is_same_v<T, std::any>) {
            return FieldKind::Object;
        } else {
            return FieldKind::Other;
        }
    }

    // Builds the name from the inside out: a map from string to vector of float gives
    // "map<string,vector<float>>". bool is tested before the integers because it is an integral
    // type as well.
    static std::string Name(const Registry& registry) {
        if constexpr (std::is_same_v<T, bool>)
            return "bool";
        else if constexpr (std::is_same_v<T, std::string>)
            return "string";
        else if constexpr (std::is_same_v<T, float>)
            return "float";
        else if constexpr (std::is_same_v<T, double>)
            return "double";
        else if constexpr (std::is_integral_v<T>)
            return detail::NumberTypeName<T>();
        else if constexpr (VectorTraits<T>::value) {
            return "vector<" + Codec<typename VectorTraits<T>::Element>::Name(registry) + ">";
        } else if constexpr (MapTraits<T>::value) {
            return "map<" + Codec<typename MapTraits<T>::Key>::Name(registry) + "," +
                   Codec<typename MapTraits<T>::Element>::Name(registry) + ">";
        } else if constexpr (PointerTraits<T>::value) {
            return "shared_ptr<" + Codec<typename PointerTraits<T>::Element>::Name(registry) + ">";
        } else {
            // Looked up on each call, so a class registered after the field still shows its short
            // name.
            if (const ClassInfo* info = registry.Find(std::type_index(typeid(T)))) {
                return info->ShortName();
            }
            return Registry::TypeDisplayName(typeid(T));
        }
    }

    // Containers and pointers answer for what they hold. The registry is asked at call time, so
    // the order in which a class and the fields using it are registered does not matter.
    static bool Convertible(const Registry& registry) {
        if constexpr (kIsScalar<T> || std::is_enum_v<T>) {
            return true;
        } else if constexpr (VectorTraits<T>::value) {
            return Codec<typename VectorTraits<T>::Element>::Convertible(registry);
        } else if constexpr (MapTraits<T>::value) {
            return Codec<typename MapTraits<T>::Element>::Convertible(registry);
        } else if constexpr (PointerTraits<T>::value) {
            return Codec<typename PointerTraits<T>::Element>::Convertible(registry);
        } else if constexpr (Kind() == FieldKind::Object) {
            const ClassInfo* info = registry.Find(std::type_index(typeid(T)));
            // The class's own fields are not examined, so a class that points to itself causes no
            // endless recursion.
            return info != nullptr && info->Kind() != ClassKind::Enum;
        } else {
            return NlohmannConvertible<T>;
        }
    }

    // The result is empty only when a pointer leads back to an object already being written; a
    // null pointer gives JSON null instead.
    static std::optional<Json> Write(JsonContext& ctx, const T& value) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
            return Json(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            // Widening shows digits the float never had (0.1f becomes about 0.10000000149), so the
            // flag tells the writer which type the value came from.
            return WriteFloating(static_cast<double>(value), std::is_same_v<T, float>);
        } else if constexpr (std::is_integral_v<T>) {
            return Json(value);
        } else if constexpr (std::is_enum_v<T>) {
            // Enums are written as numbers, though Read accepts registered names as well.
            return Json(static_cast<std::int64_t>(value));
        } else if constexpr (VectorTraits<T>::value) {
            Json out = Json::array();
            for (const auto& element : value) {
                using E = typename VectorTraits<T>::Element;
                // The cast turns the proxy that vector<bool> yields into a real bool. A skipped
                // loop leaves no gap: of three elements with the second left out, two are written
                // and the third moves to index 1.
                if (auto item = Codec<E>::Write(ctx, static_cast<const E&>(element))) {
                    out.push_back(std::move(*item));
                }
            }
            return out;
        } else if constexpr (MapTraits<T>::value) {
            Json out = Json::object();
            for (const auto& [key, element] : value) {
                if (auto item = Codec<typename MapTraits<T>::Element>::Write(ctx, element)) {
                    out[MapKeyText(key)] = std::move(*item);
                }
            }
            return out;
        } else if constexpr (PointerTraits<T>::value) {
            using X = typename PointerTraits<T>::Element;
            if (!value) return Json(nullptr);
            if constexpr (std::is_class_v<X>) {
                if (const ClassInfo* declared = ctx.registry.Find(std::type_index(typeid(X)))) {
                    // Ref finds the run-time class, so a derived object behind a base pointer is
                    // written as what it is.
                    return WriteReferenced(ctx, ctx.registry.Ref(value.get()), *declared);
                }
            }
            // Reached for scalars and for classes that are not registered; these are written by
            // their static type, without the loop check.
            return Codec<X>::Write(ctx, *value);
        } else if constexpr (Kind() == FieldKind::Object) {
            const ClassInfo& info = RequireClass(ctx.registry);
            // A value member is exactly a T, so no run-time class is looked up. The const_cast is
            // needed because ObjectRef holds a non-const pointer.
            return WriteObject(ctx, ObjectRef{&info, const_cast<T*>(&value)}, info);
        } else if constexpr (NlohmannConvertible<T>) {
            return Json(value);
        } else {
            throw NotSupportedError("No JSON form for " + Registry::TypeDisplayName(typeid(T)));
        }
    }

    // Types are checked strictly: a bool is not read from 0 or 1, nor a string from a number.
    // Lists and maps are built aside and moved into `out` at the end, so a bad element leaves the
    // old contents in place.
    static void Read(JsonContext& ctx, const Json& json, T& out) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!json.is_boolean()) ThrowShape("a boolean", json);
            out = json.get<bool>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!json.is_string()) ThrowShape("a string", json);
            out = json.get<std::string>();
        } else if constexpr (std::is_floating_point_v<T>) {
            out = static_cast<T>(ReadFloating(json));
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            out = static_cast<T>(ReadInteger(json, std::numeric_limits<T>::min(),
                                             std::uint64_t(std::numeric_limits<T>::max())));
        } else if constexpr (std::is_integral_v<T>) {
            // Handled apart because ReadInteger returns a signed 64-bit value, which cannot hold
            // the upper half of uint64_t. A uint8_t field takes 255 here and refuses 256.
            if (json.is_number_unsigned()) {
                std::uint64_t v = json.get<std::uint64_t>();
                if (v > std::numeric_limits<T>::max()) ThrowShape("a smaller number", json);
                out = static_cast<T>(v);
            } else {
                // Negative numbers and other JSON types arrive here, with 0 as the lower limit.
                out = static_cast<T>(ReadInteger(json, 0, std::numeric_limits<T>::max()));
            }
        } else if constexpr (std::is_enum_v<T>) {
            const ClassInfo* info = ctx.registry.Find(std::type_index(typeid(T)));
            // A string is looked up only if the enum is registered; otherwise it reaches the
            // number reader below and is refused there. A number is converted without comparing it
            // to the registered values.
            if (json.is_string() && info != nullptr) {
                auto v = info->EnumValueOf(json.get<std::string>());
                if (!v) {
                    throw FormatError("\"" + json.get<std::string>() + "\" is not a value of " +
                                      info->FullName());
                }
                out = static_cast<T>(*v);
            } else {
                using U = std::underlying_type_t<T>;
                U raw{};
                Codec<U>::Read(ctx, json, raw);
                out = static_cast<T>(raw);
            }
        } else if constexpr (VectorTraits<T>::value) {
            using E = typename VectorTraits<T>::Element;
            if (!json.is_array()) ThrowShape("an array", json);
            T result;
            result.reserve(json.size());
            for (std::size_t i = 0; i < json.size(); ++i) {
                E element{};
                try {
                    Codec<E>::Read(ctx, json[i], element);
                } catch (const Error& e) {
                    // Adds the position while keeping the error's kind, so callers can still tell
                    // the kinds apart. Nested levels stack up from the outside in, as in [2]:
                    // ["hp"]: followed by the original message.
                    ThrowError(e.Kind(), "[" + std::to_string(i) + "]: " + e.what());
                }
                result.push_back(std::move(element));
            }
            out = std::move(result);
        } else if constexpr (MapTraits<T>::value) {
            using E = typename MapTraits<T>::Element;
            if (!json.is_object()) ThrowShape("an object", json);
            T result;
            for (const auto& [key, item] : json.items()) {
                E element{};
                try {
                    Codec<E>::Read(ctx, item, element);
                } catch (const Error& e) {
                    ThrowError(e.Kind(), "[\"" + key + "\"]: " + e.what());
                }
                // The key is converted outside the try block, so a bad key is reported by its own
                // message without the prefix.
                result[MapKeyFromText<typename MapTraits<T>::Key>(key)] = std::move(element);
            }
            out = std::move(result);
        } else if constexpr (PointerTraits<T>::value) {
            using X = typename PointerTraits<T>::Element;
            if (json.is_null()) {
                out.reset();
                return;
            }
            if constexpr (std::is_class_v<X>) {
                if (const ClassInfo* declared = ctx.registry.Find(std::type_index(typeid(X)))) {
                    // The pointer is replaced by the object just read; the one it held before is
                    // not updated, and other owners of that object see no change.
                    out = ctx.registry.template Cast<X>(ReadObject(ctx, json, *declared));
                    return;
                }
            }
            if constexpr (std::is_default_constructible_v<X>) {
                // Stored in the field only after reading succeeds, so a failure keeps the old
                // pointer.
                auto created = std::make_shared<X>();
                Codec<X>::Read(ctx, json, *created);
                out = std::move(created);
            } else {
                throw NotSupportedError("Cannot create " + Registry::TypeDisplayName(typeid(X)));
            }
        } else if constexpr (Kind() == FieldKind::Object) {
            const ClassInfo& info = RequireClass(ctx.registry);
            // The member already exists inside its owner, so it is filled where it stands and not
            // built aside like lists and maps.
            PopulateObject(ctx, ObjectRef{&info, &out}, json);
        } else if constexpr (NlohmannConvertible<T>) {
            // Turned into the platform's own error type so that an enclosing list or map can catch
            // it and add the position.
            try {
                json.get_to(out);
            } catch (const nlohmann::json::exception& e) {
                throw FormatError(e.what());
            }
        } else {
            throw NotSupportedError("No JSON form for " + Registry::TypeDisplayName(typeid(T)));
        }
    }

    // Checked when a value is converted and not when the field is registered, so the class may be
    // registered later than the field that uses it.
    static const ClassInfo& RequireClass(const Registry& registry) {
        const ClassInfo* info = registry.Find(std::type_index(typeid(T)));
        if (info == nullptr) {
            throw NotSupportedError("No JSON form for unregistered class " +
                                    Registry::TypeDisplayName(typeid(T)));
        }
        return *info;
    }
};

}  // namespace detail

}  // namespace Platform
