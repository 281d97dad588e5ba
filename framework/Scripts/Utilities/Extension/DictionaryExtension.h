#pragma once
// Copy of a read-only dictionary.
#include <map>
#include <unordered_map>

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
    // A new map with every pair of `source` in its walking order; null gives an empty map. The
    // copy compares keys with the key type's default comparison, whatever the source uses, so
    // a case-insensitive source gives a case-sensitive copy.
    template <class Map>
    static typename detail::WithDefaultKeyComparison<Map>::type Copy(const Map* source) {
        typename detail::WithDefaultKeyComparison<Map>::type out;
        if (!source) return out;
        for (const auto& [k, v] : *source) out.emplace(k, v);
        return out;
    }
};

}  // namespace Utilities::Extension
