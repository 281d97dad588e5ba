#pragma once
// Collection conveniences: guarded adds, containment of many values, index checks and reads
// with a fallback, and a write at an index that grows the list. A collection is any standard
// container; `Add` appends to sequence containers and inserts into sets.
#include <algorithm>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/Scripts/Utilities/Extension/ListExtensions.h"
#include "framework/Scripts/Utilities/Extension/Values.h"
#include "platform/core/Errors.h"

namespace Tovarin::Scripts::Utilities::Extension {

namespace detail {
template <class C, class T>
bool CollectionContains(const C& col, const T& item) {
    if constexpr (requires { col.find(item) != col.end(); }) {
        return col.find(item) != col.end();
    } else {
        return std::find(std::begin(col), std::end(col), item) != std::end(col);
    }
}
template <class C, class T>
void CollectionAdd(C& col, T&& item) {
    if constexpr (requires { col.push_back(std::forward<T>(item)); }) {
        col.push_back(std::forward<T>(item));
    } else {
        col.insert(std::forward<T>(item));
    }
}
}  // namespace detail

struct CollectionExtension {
    // Writes `val` at `index`, first appending default values while the index is at or past
    // the end. Nothing moves. A negative index fails out of range before anything is appended.
    template <class T, class U>
    static void InsertAtIndex(std::vector<T>& list, int index, U&& val) {
        if (index < 0) throw Platform::OutOfRangeError(kIndexOutOfRange);
        while (index >= ListExtensions::Count(list)) list.push_back(T{});
        list[static_cast<size_t>(index)] = std::forward<U>(val);
    }

    template <class C, class T>
    static bool AddUnique(C& col, T&& item) {
        if (detail::CollectionContains(col, item)) return false;
        detail::CollectionAdd(col, std::forward<T>(item));
        return true;
    }

    // Every value contained; stops at the first that is not. True for no values.
    template <class C, class Range>
    static bool ContainsAll(const C& source, const Range& values) {
        for (const auto& v : values)
            if (!detail::CollectionContains(source, v)) return false;
        return true;
    }
    // At least one value contained; stops at the first that is. False for no values.
    template <class C, class Range>
    static bool ContainsAny(const C& source, const Range& values) {
        for (const auto& v : values)
            if (detail::CollectionContains(source, v)) return true;
        return false;
    }

    template <class C>
    static bool HasIndex(const C& list, int index) {
        return index >= 0 && index < ListExtensions::Count(list);
    }

    // The element at `index` (a list by position, another collection by its walk), else the
    // default value or `defaultVal`.
    template <class C>
    static auto IndexOrDefault(const C& list, int index) {
        using T = std::decay_t<decltype(*std::begin(list))>;
        return IndexOrDefault(list, index, T{});
    }
    template <class C, class T>
    static auto IndexOrDefault(const C& list, int index, const T& defaultVal) {
        using E = std::decay_t<decltype(*std::begin(list))>;
        if (!HasIndex(list, index)) return E(defaultVal);
        auto it = std::begin(list);
        std::advance(it, index);
        return E(*it);
    }

    // Adds unless `element` is absent; a plain value is never absent.
    template <class C, class T>
    static bool AddNotNull(C& collection, T&& element) {
        if (IsNullValue(element)) return false;
        detail::CollectionAdd(collection, std::forward<T>(element));
        return true;
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
