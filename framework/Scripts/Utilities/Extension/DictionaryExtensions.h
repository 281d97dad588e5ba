#pragma once
// Get-or-add on any map with find/emplace (std::map, std::unordered_map, Platform::OrderedMap).
#include <utility>

#include "platform/core/Errors.h"

namespace Tovarin::Scripts::Utilities::Extension {

struct DictionaryExtensions {
    // Adds `valueFunc()` under `key` when absent (the factory runs at most once) and returns the
    // stored value, read back through a lookup on both paths.
    template <class Map, class Key, class F>
    static auto& GetOrAdd(Map& dictionary, const Key& key, F&& valueFunc) {
        if (dictionary.find(key) == dictionary.end()) Add(dictionary, key, valueFunc());
        return Lookup(dictionary, key);
    }

    // The dictionary's add: fails on a key already present.
    template <class Map, class Key, class Value>
    static void Add(Map& dictionary, const Key& key, Value&& value) {
        if (!dictionary.emplace(key, std::forward<Value>(value)).second)
            throw Platform::DuplicateKeyError("An item with the same key has already been added.");
    }

    template <class Map, class Key>
    static auto& Lookup(Map& dictionary, const Key& key) {
        auto it = dictionary.find(key);
        if (it == dictionary.end())
            throw Platform::KeyNotFoundError("The given key was not present in the dictionary.");
        if constexpr (requires { it.value(); }) {
            return it.value();  // ordered maps hand out mutable values through value()
        } else {
            return it->second;
        }
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
