#pragma once
// What the collection helpers need to know about element values: whether a type can be absent
// (null), the default value, text forms, the default comparison, equality and hash.
//
// Nullable types: raw pointers, std::shared_ptr, std::optional and std::any (empty is null).
// Every other type is a plain value, never null; its default is the value-initialised one.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Errors.h"
#include "platform/core/Numbers.h"
#include "platform/core/Registry.h"

namespace Tovarin::Scripts::Utilities::Extension {

template <class T>
struct IsNullable : std::false_type {};
template <class T>
struct IsNullable<T*> : std::true_type {};
template <class T>
struct IsNullable<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsNullable<std::optional<T>> : std::true_type {};
template <>
struct IsNullable<std::any> : std::true_type {};
template <>
struct IsNullable<std::nullptr_t> : std::true_type {};
template <class T>
inline constexpr bool kIsNullable = IsNullable<std::remove_cv_t<T>>::value;

// False for every plain value.
template <class T>
bool IsNullValue(const T& value) {
    if constexpr (std::is_same_v<T, std::any>) {
        return !value.has_value();
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return true;
    } else if constexpr (kIsNullable<T>) {
        return !value;
    } else {
        return false;
    }
}

template <class T>
T DefaultValue() {
    return T{};
}

inline const char* kNullReference = "Object reference not set to an instance of an object.";

// The text form of a value; nullopt for a null one (an absent object has no text form).
// Numbers use the invariant number text, booleans "True"/"False", enumerations their
// registered value name (else the number); other types their ToString() member, else
// operator<<, else the type's name.
template <class T>
std::optional<std::string> TextOf(const T& value);

namespace detail {
template <class T>
concept HasToStringMember = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept Streamable = requires(std::ostream& os, const T& v) {
    os << v;
};

template <class T>
bool AnyText(const std::any& value, std::optional<std::string>& out) {
    if (const T* v = std::any_cast<T>(&value)) {
        out = TextOf(*v);
        return true;
    }
    return false;
}
}  // namespace detail

template <class T>
std::optional<std::string> TextOf(const T& value) {
    if constexpr (std::is_same_v<T, std::any>) {
        if (!value.has_value()) return std::nullopt;
        std::optional<std::string> out;
        if (detail::AnyText<std::string>(value, out) || detail::AnyText<const char*>(value, out) ||
            detail::AnyText<bool>(value, out) || detail::AnyText<int>(value, out) ||
            detail::AnyText<std::int64_t>(value, out) || detail::AnyText<float>(value, out) ||
            detail::AnyText<double>(value, out) || detail::AnyText<unsigned>(value, out) ||
            detail::AnyText<std::uint64_t>(value, out) || detail::AnyText<char>(value, out))
            return out;
        return Platform::Registry::TypeDisplayName(value.type());
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        if (!value) return std::nullopt;
        return std::string(value);
    } else if constexpr (kIsNullable<T>) {
        if (!value) return std::nullopt;
        return TextOf(*value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return std::string(value ? "True" : "False");
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return Platform::FormatNumber(value);
    } else if constexpr (std::is_enum_v<T>) {
        const auto number = static_cast<std::int64_t>(value);
        if (const auto* info = Platform::Registry::Instance().template Find<T>())
            if (const std::string* name = info->EnumNameOf(number)) return *name;
        return Platform::FormatNumber(number);
    } else if constexpr (detail::HasToStringMember<T>) {
        return std::string(value.ToString());
    } else if constexpr (detail::Streamable<T>) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else {
        return Platform::Registry::TypeDisplayName(typeid(T));
    }
}

namespace detail {
template <class T>
concept HasCompareTo = requires(const T& a, const T& b) {
    { a.CompareTo(b) } -> std::convertible_to<int>;
};
template <class T>
int CompareOrdered(const T& a, const T& b) {
    if constexpr (HasCompareTo<T>) {
        return a.CompareTo(b);
    } else {
        if (a < b) return -1;
        if (b < a) return 1;
        return 0;
    }
}
}  // namespace detail

// `element` compared with `other` by the element's own comparison: negative when smaller. An
// absent element cannot compare itself (NullReferenceError); every present element is greater
// than an absent `other`.
template <class T>
int CompareSelf(const T& element, const T& other) {
    if constexpr (kIsNullable<T> && !std::is_same_v<T, std::any>) {
        if (!element) throw Platform::NullReferenceError(kNullReference);
        if (!other) return 1;
        return CompareSelf(*element, *other);
    } else {
        return detail::CompareOrdered(element, other);
    }
}

// The default comparer of a type: absent values first (two absent ones are equal), present
// ones by their own comparison.
template <class T>
int DefaultCompare(const T& a, const T& b) {
    if constexpr (kIsNullable<T> && !std::is_same_v<T, std::any>) {
        if (!a) return b ? -1 : 0;
        if (!b) return 1;
        return DefaultCompare(*a, *b);
    } else {
        return detail::CompareOrdered(a, b);
    }
}

// The default equality: an absent value equals only an absent one; references compare by
// identity, other values by their own ==.
template <class T>
bool DefaultEquals(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, std::any>) {
        return !a.has_value() && !b.has_value();
    } else {
        return a == b;
    }
}

// The default hash, 32 bits: 0 for an absent value, the address for a reference, std::hash
// (truncated) for everything else.
template <class T>
std::int32_t DefaultHash(const T& value) {
    if constexpr (kIsNullable<T> && !std::is_same_v<T, std::any> &&
                  !std::is_same_v<T, std::nullptr_t>) {
        if (!value) return 0;
        if constexpr (requires { value.has_value(); }) {
            return DefaultHash(*value);
        } else {
            const auto address = reinterpret_cast<std::uintptr_t>(&*value);
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(address ^ (address >> 32)));
        }
    } else if constexpr (std::is_same_v<T, std::any> || std::is_same_v<T, std::nullptr_t>) {
        return 0;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::int32_t>(value);
    } else {
        const std::size_t h = std::hash<T>{}(value);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(h));
    }
}

}  // namespace Tovarin::Scripts::Utilities::Extension
