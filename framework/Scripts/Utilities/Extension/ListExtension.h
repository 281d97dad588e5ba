#pragma once
// Random picks by a random-key shuffle, and a tolerant insert.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "framework/Scripts/Utilities/Extension/Sequence.h"

namespace Tovarin::Scripts::Utilities::Extension {

// A uniformly random 128-bit key, drawn independently per call (the shuffles' sort keys).
std::array<uint64_t, 2> NewRandomKey();

struct ListExtension {
    // Lazy: every walk draws a fresh key per element of `source`, orders by the keys and yields
    // the first `count`. A count <= 0 yields nothing.
    template <class T>
    static Sequence<T> PickRandom(const Sequence<T>& source, int count) {
        return Sequence<T>::Generate([source, count] {
            auto picked = std::make_shared<std::vector<T>>();
            auto index = std::make_shared<size_t>(0);
            auto filled = std::make_shared<bool>(false);
            return std::function<bool(T&)>([=](T& out) {
                if (!*filled) {
                    *filled = true;
                    if (count > 0) *picked = Shuffled(source, static_cast<size_t>(count));
                }
                if (*index >= picked->size()) return false;
                out = (*picked)[(*index)++];
                return true;
            });
        });
    }

    // One uniformly random element; an empty source fails.
    template <class T>
    static T PickRandom(const Sequence<T>& source) {
        for (const T& v : PickRandom(source, 1)) return v;
        throw Platform::InvalidOperationError("Sequence contains no elements");
    }

    // Inserts at `index` when 0 <= index < count, else appends.
    template <class T, class U>
    static void TryInsert(std::vector<T>& list, U&& item, int index) {
        if (index >= 0 && static_cast<size_t>(index) < list.size())
            list.insert(list.begin() + index, std::forward<U>(item));
        else
            list.push_back(std::forward<U>(item));
    }

private:
    template <class T>
    static std::vector<T> Shuffled(const Sequence<T>& source, size_t count) {
        std::vector<std::pair<std::array<uint64_t, 2>, T>> keyed;
        for (const T& v : source) keyed.emplace_back(NewRandomKey(), v);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        for (size_t i = 0; i < keyed.size() && i < count; ++i) out.push_back(keyed[i].second);
        return out;
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
