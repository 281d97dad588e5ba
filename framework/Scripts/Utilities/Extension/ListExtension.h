#pragma once
// Random picks over lists and sequences, and a tolerant insert. Two random sources: a fresh
// random 128-bit key per element (the shuffles' sort keys) and the engine's shared generator
// (positions and integer draws).
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "framework/Scripts/Utilities/Extension/Sequence.h"
#include "framework/Scripts/Utilities/Extension/Values.h"
#include "platform/core/Errors.h"
#include "platform/core/Random.h"

namespace Tovarin::Scripts::Utilities::Extension {

using RandomKey = std::array<uint64_t, 2>;

// A uniformly random 128-bit key, drawn independently per call.
RandomKey NewRandomKey();
// Replaces the key source (tests); an empty function restores the random one.
void SetRandomKeySource(std::function<RandomKey()> source);

struct ListExtension {
    // Lazy: the first `count` elements of ShuffleSource(source). A count <= 0 yields nothing.
    template <class Range>
    static auto PickRandom(Range&& source, int count) {
        return Take(ShuffleSource(std::forward<Range>(source)), count);
    }

    // One uniformly random element; an empty source fails.
    template <class Range>
    static auto PickRandom(Range&& source) {
        for (const auto& v : PickRandom(std::forward<Range>(source), 1)) return v;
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

    // Lazy: every walk reads `source` into a buffer, draws one key per element and yields the
    // elements stably sorted by their keys.
    template <class Range>
    static auto ShuffleSource(Range&& source) {
        auto seq = SequenceOf(std::forward<Range>(source));
        using T = typename decltype(seq)::value_type;
        return Sequence<T>::Generate([seq] {
            auto order = std::make_shared<std::vector<T>>();
            return std::function<bool(T&)>(
                [seq, order, index = size_t{0}, filled = false](T& out) mutable {
                    if (!filled) {
                        filled = true;
                        *order = Shuffled(seq);
                    }
                    if (index >= order->size()) return false;
                    out = (*order)[index++];
                    return true;
                });
        });
    }

    // `amount` elements from distinct random positions, in the order drawn; amount <= 0 gives
    // an empty list. Asking for more than the count fails out of range before any draw (there
    // are not enough distinct positions, and drawing would never end).
    template <class T>
    static std::vector<T> GetListRandom(const std::vector<T>& seedData, int amount) {
        std::vector<T> result;
        if (amount <= 0) return result;
        if (static_cast<size_t>(amount) > seedData.size())
            throw Platform::OutOfRangeError(
                "Specified argument was out of the range of valid values. (Parameter 'amount')");
        std::unordered_set<int> used;
        while (result.size() < static_cast<size_t>(amount)) {
            const int p = Platform::Random::Range(0, static_cast<int>(seedData.size()));
            if (!used.insert(p).second) continue;
            result.push_back(seedData.at(static_cast<size_t>(p)));
        }
        return result;
    }

    // `amount` independent draws in [rangeMin, rangeMax); repeats allowed.
    static std::vector<int> GetRandomListInt(int amount, int rangeMin = 0, int rangeMax = 100) {
        std::vector<int> out;
        for (int i = 0; i < amount; ++i) out.push_back(Platform::Random::Range(rangeMin, rangeMax));
        return out;
    }

    // The element at a position drawn in [0, count); an empty list fails out of range.
    template <class T>
    static const T& RandomElement(const std::vector<T>& list) {
        const int p = Platform::Random::Range(0, static_cast<int>(list.size()));
        if (p < 0 || static_cast<size_t>(p) >= list.size())
            throw Platform::OutOfRangeError(
                "Index was out of range. Must be non-negative and less than the size of the "
                "collection. (Parameter 'index')");
        return list[static_cast<size_t>(p)];
    }

    // Up to `count` elements in random order, copies of `defaultValue` making up the number
    // when `source` is shorter. `source` is read at the call; every walk shuffles anew.
    template <class Range,
              class T = typename decltype(SequenceOf(std::declval<Range>()))::value_type>
    static Sequence<T> PickRandomOrDefault(const Range& source, int count, T defaultValue = T{}) {
        std::vector<T> candidates;
        for (const auto& v : source) candidates.push_back(v);
        for (int i = static_cast<int>(candidates.size()); i < count; ++i)
            candidates.push_back(defaultValue);
        auto owned = Sequence<T>::FromValues(std::move(candidates));
        if (count <= 0) return Sequence<T>();
        return Take(ShuffleSource(owned), count);
    }

    // One element drawn uniformly by position, or `defaultValue` for an empty source. (For a
    // sequence of ints a second int argument is the count of the form above.)
    template <class Range,
              class T = typename decltype(SequenceOf(std::declval<Range>()))::value_type>
    requires(!std::is_same_v<T, int>) static T
        PickRandomOrDefault(const Range& source, T defaultValue) {
        for (const auto& v : PickRandomOrDefault(source, 1, defaultValue)) return v;
        return defaultValue;
    }
    template <class Range>
    static auto PickRandomOrDefault(const Range& source) {
        using T = typename decltype(SequenceOf(source))::value_type;
        for (const auto& v : PickRandomOrDefault(source, 1, T{})) return v;
        return T{};
    }

    // The first element for which `predicate` holds, with its position. Without a match `item`
    // is the default value and `index` the number of elements walked. A null `source` or an
    // empty `predicate` fails with an argument-missing error naming it, writing nothing.
    template <class Range, class TSource>
    static bool TryGetItem(
        const Range* source,
        const std::type_identity_t<std::function<bool(const TSource&)>>& predicate, TSource& item,
        int& index) {
        if (source == nullptr)
            throw Platform::ArgumentMissingError("Value cannot be null. (Parameter 'source')");
        if (!predicate)
            throw Platform::ArgumentMissingError("Value cannot be null. (Parameter 'predicate')");
        index = 0;
        for (const auto& element : *source) {
            if (predicate(element)) {
                item = element;
                return true;
            }
            ++index;
        }
        item = TSource{};
        return false;
    }

private:
    template <class T>
    static std::vector<T> Shuffled(const Sequence<T>& source) {
        std::vector<std::pair<RandomKey, T>> keyed;
        for (const T& v : source) keyed.emplace_back(NewRandomKey(), v);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        out.reserve(keyed.size());
        for (auto& k : keyed) out.push_back(std::move(k.second));
        return out;
    }

    // The first `count` elements of `source`; the walk of `source` stops at the last one.
    template <class T>
    static Sequence<T> Take(const Sequence<T>& source, int count) {
        return Sequence<T>::Generate([source, count] {
            auto e = std::shared_ptr<IEnumerator<T>>();
            return std::function<bool(T&)>([source, count, e, taken = 0](T& out) mutable {
                if (taken >= count) return false;
                if (!e) e = source.GetEnumerator();
                if (!e->MoveNext()) return false;
                out = e->Current();
                ++taken;
                return true;
            });
        });
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
