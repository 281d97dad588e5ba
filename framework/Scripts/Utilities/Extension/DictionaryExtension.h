#pragma once
// Dictionaries into other dictionaries or into text: copy, merge (the first value of a key
// wins), text forms of keys and values, a debug text, and a text lookup in a dictionary of
// objects. Inputs are never changed; every result is a new dictionary. Objects are std::any
// (empty is null); text forms are TextOf's (invariant numbers).
#include <any>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "framework/Scripts/Utilities/Extension/Values.h"
#include "platform/core/Errors.h"
#include "platform/core/OrderedMap.h"

namespace Utilities::Extension {

namespace detail {
// The map type with the key type's default comparison (and allocator).
template <class Map>
struct WithDefaultKeyComparison {
    using type = Map;
};
template <class K, class V, class C, class A>
struct WithDefaultKeyComparison<std::map<K, V, C, A>> {
    using type = std::map<K, V>;
};
template <class K, class V, class H, class E, class A>
struct WithDefaultKeyComparison<std::unordered_map<K, V, H, E, A>> {
    using type = std::unordered_map<K, V>;
};
template <class K, class V, class H, class E, class A, class VC, class I>
struct WithDefaultKeyComparison<tsl::ordered_map<K, V, H, E, A, VC, I>> {
    using type = Platform::OrderedMap<K, V>;
};
}  // namespace detail

struct DictionaryExtension {
    using ObjectMap = Platform::OrderedMap<std::string, std::any>;
    using TextMap = Platform::OrderedMap<std::string, std::optional<std::string>>;
    template <class Map>
    using Result = typename detail::WithDefaultKeyComparison<Map>::type;

    // A new map with every pair of `source` in its walking order; null gives an empty map. The
    // copy compares keys with the key type's default comparison, whatever the source uses, so
    // a case-insensitive source gives a case-sensitive copy.
    template <class Map>
    static Result<Map> Copy(const Map* source) {
        Result<Map> out;
        if (!source) return out;
        for (const auto& [k, v] : *source) out.emplace(k, v);
        return out;
    }

    // The text form of the value under `key`; null when the key is absent (or its value is).
    template <class Map>
    static std::optional<std::string> TryGetString(const Map& source, const std::string& key) {
        auto it = source.find(key);
        if (it == source.end()) return std::nullopt;
        return Tovarin::Scripts::Utilities::Extension::TextOf(it->second);
    }

    // `source` (may be null), then each entry of `dictionaries` in order (null entries, or a
    // null list, skipped): a key keeps the value of the earliest input that holds it. Always a
    // new dictionary.
    template <class Map>
    static Result<Map> Merge(const Map* source, const std::vector<const Map*>* dictionaries) {
        Result<Map> combined = Copy(source);
        if (dictionaries == nullptr) return combined;
        for (const Map* entry : *dictionaries) {
            if (entry == nullptr) continue;
            Result<Map> next;
            for (const auto& [k, v] : combined) next.emplace(k, v);
            for (const auto& [k, v] : *entry)
                if (combined.find(k) == combined.end()) next.emplace(k, v);
            combined = std::move(next);
        }
        return combined;
    }
    template <class Map, class... Rest>
    requires(std::is_convertible_v<Rest, const Map*>&&...) static Result<Map> Merge(
        const Map* source, Rest... dictionaries) {
        const std::vector<const Map*> list{static_cast<const Map*>(dictionaries)...};
        return Merge(source, &list);
    }

    // "{k=v,k=v}" in walking order, no spaces; a null key or value gives empty text.
    template <class Map>
    static std::string ToDebugString(const Map& dictionary) {
        std::string out = "{";
        bool first = true;
        for (const auto& [k, v] : dictionary) {
            if (!first) out += ",";
            first = false;
            out += Tovarin::Scripts::Utilities::Extension::TextOf(k).value_or("");
            out += "=";
            out += Tovarin::Scripts::Utilities::Extension::TextOf(v).value_or("");
        }
        return out + "}";
    }

    // Keys by their text form, values as objects. Two keys with one text form fail with the
    // duplicate-key error.
    template <class Map>
    static ObjectMap ToGeneric(const Map* source) {
        ObjectMap out;
        if (!source) return out;
        for (const auto& [k, v] : *source) Add(out, KeyText(k), std::any(v));
        return out;
    }

    // Keys and values by their text forms; a null value stays null.
    template <class Map>
    static TextMap ToStringVals(const Map* source) {
        TextMap out;
        if (!source) return out;
        for (const auto& [k, v] : *source)
            Add(out, KeyText(k), Tovarin::Scripts::Utilities::Extension::TextOf(v));
        return out;
    }

private:
    template <class K>
    static std::string KeyText(const K& key) {
        return Tovarin::Scripts::Utilities::Extension::TextOf(key).value_or("");
    }
    template <class Map, class V>
    static void Add(Map& map, const std::string& key, V&& value) {
        if (!map.emplace(key, std::forward<V>(value)).second)
            throw Platform::DuplicateKeyError("An item with the same key has already been added.");
    }
};

}  // namespace Utilities::Extension
