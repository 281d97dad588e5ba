#pragma once
// Get-or-add on any map with find/emplace (std::map, std::unordered_map, Platform::OrderedMap).
#include <type_traits>
#include <utility>

#include "platform/async/Task.h"
#include "platform/core/Errors.h"

namespace Tovarin::Scripts::Utilities::Extension {

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Platform::Task<T>> : std::true_type {};

struct DictionaryExtensions {
    // Adds `valueFunc()` under `key` when absent (the factory runs at most once) and returns the
    // stored value, read back through a lookup on both paths.
    template <class Map, class Key, class F>
    requires(!IsTask<std::decay_t<std::invoke_result_t<F&>>>::value) static auto& GetOrAdd(
        Map& dictionary, const Key& key, F&& valueFunc) {
        if (dictionary.find(key) == dictionary.end()) Add(dictionary, key, valueFunc());
        return Lookup(dictionary, key);
    }

    // Awaited factory: a present key completes at once without calling `valueFunc`; otherwise
    // the factory's task is awaited and its value added with the failing add (the presence test
    // is not repeated, so a key added meanwhile fails the task with the duplicate-key error and
    // the stored value stays). The dictionary must outlive the task.
    template <class Map, class Key, class F>
    requires(IsTask<std::decay_t<std::invoke_result_t<F&>>>::value) static Platform::Task<
        typename Map::mapped_type> GetOrAdd(Map& dictionary, const Key& key, F valueFunc) {
        return GetOrAddAwaited<Map, Key, F>(dictionary, Key(key), std::move(valueFunc));
    }

    // The dictionary's add: fails on a key already present.
    template <class Map, class Key, class Value>
    static void Add(Map& dictionary, const Key& key, Value&& value) {
        if (!dictionary.emplace(key, std::forward<Value>(value)).second)
            throw Platform::DuplicateKeyError("An item with the same key has already been added.");
    }

    template <class Map, class Key, class F>
    static Platform::Task<typename Map::mapped_type> GetOrAddAwaited(Map& dictionary, Key key,
                                                                     F valueFunc) {
        if (dictionary.find(key) != dictionary.end()) co_return Lookup(dictionary, key);
        auto value = co_await valueFunc();
        Add(dictionary, key, std::move(value));
        co_return Lookup(dictionary, key);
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
