#pragma once
// Sequence helpers: random picks (uniform by fresh random keys, weighted by one draw of the
// engine's generator), shuffles and samples, take-last, copies, indexing, repetition, cycling
// and splitting. Sequence arguments take any range; a lazy result over a container keeps a
// reference to it, so the container must outlive the result's walks.
#include <any>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/Scripts/Utilities/Extension/IterTools.h"
#include "framework/Scripts/Utilities/Extension/ListExtension.h"
#include "framework/Scripts/Utilities/Extension/ListExtensions.h"
#include "framework/Scripts/Utilities/Extension/ReadOnlyCollection.h"
#include "framework/Scripts/Utilities/Extension/Sequence.h"
#include "platform/core/Errors.h"
#include "platform/core/Random.h"

namespace Tovarin::Scripts::Utilities::Extension {

struct TupleExtensions;

template <class T>
struct IsStdTuple : std::false_type {};
template <class... Ts>
struct IsStdTuple<std::tuple<Ts...>> : std::true_type {};

struct EnumerableExtension {
    template <class Range>
    using ElementOf = typename decltype(SequenceOf(
        std::declval<const std::remove_cvref_t<Range>&>()))::value_type;

    // For-each over the live sequence. The enumerator is released when the walk ends or when
    // the action or the sequence fails; the failure passes on unchanged.
    template <class Range, class F>
    static void ForEach(const Range& enumerable, F&& action) {
        for (const auto& item : enumerable) action(item);
    }

    // The last `count` elements. A collection (anything that knows its size) is read when the
    // result is walked, with the number to skip fixed now; any other sequence is copied now.
    template <class Range>
    static auto TakeLast(Range&& enumerable, int count) {
        using T = ElementOf<Range>;
        if constexpr (requires { enumerable.size(); }) {
            const std::int64_t skip =
                static_cast<std::int64_t>(ListExtensions::Count(enumerable)) - count;
            return Skip(SequenceOf(std::forward<Range>(enumerable)), skip);
        } else {
            std::vector<T> copy;
            for (const auto& v : enumerable) copy.push_back(v);
            const std::int64_t skip =
                static_cast<std::int64_t>(ListExtensions::Count(copy)) - count;
            return Skip(Sequence<T>::FromValues(std::move(copy)), skip);
        }
    }

    // A read-only view of a copy made now; later changes to the source do not show.
    template <class Range>
    static ReadOnlyCollection<ElementOf<Range>> ToReadOnlyCollection(const Range& enumerable) {
        std::vector<ElementOf<Range>> copy;
        for (const auto& v : enumerable) copy.push_back(v);
        return ReadOnlyCollection<ElementOf<Range>>::Owning(std::move(copy));
    }

    // Calls `action` on a copy of the elements present now, so the action may change the
    // source.
    template <class Range, class F>
    static void SafeForEach(const Range& enumerable, F&& action) {
        std::vector<ElementOf<Range>> copy;
        for (const auto& v : enumerable) copy.push_back(v);
        ListExtensions::ForEach(copy, action);
    }

    // Lazy: every walk keys each element with a fresh random key and delivers them sorted.
    template <class Range>
    static auto Shuffle(Range&& enumerable) {
        return ListExtension::ShuffleSource(std::forward<Range>(enumerable));
    }

    // Lazy: the first `count` elements of a new shuffle on every walk.
    template <class Range>
    static auto Sample(Range&& enumerable, int count) {
        return ListExtension::PickRandom(std::forward<Range>(enumerable), count);
    }

    // A uniformly random element; an empty source fails with "Sequence contains no elements".
    template <class Range>
    static auto Choice(const Range& enumerable) {
        for (const auto& v : Shuffle(enumerable)) return v;
        throw Platform::InvalidOperationError("Sequence contains no elements");
    }

    // Weighted: item k with probability weight k / total, from one draw of the engine's
    // generator ([0, total) for int weights, [0, total] for float ones). Weights that are not
    // a collection are copied first, as they are walked twice. Items are walked in step with
    // the weights through StrictZip and not read past the chosen one.
    template <class Range, class WRange, class Tuples = TupleExtensions>
    static auto Choice(const Range& enumerable, const WRange& weights) {
        using T = ElementOf<Range>;
        using W = ElementOf<WRange>;
        static_assert(std::is_same_v<W, int> || std::is_same_v<W, float>,
                      "weights are 32-bit ints or floats");
        Sequence<W> weightSeq;
        if constexpr (requires { weights.size(); }) {
            weightSeq = Sequence<W>::FromRef(weights);
        } else {
            std::vector<W> copy;
            for (const auto& w : weights) copy.push_back(w);
            weightSeq = Sequence<W>::FromValues(std::move(copy));
        }
        auto pairs = IterTools::StrictZip(SequenceOf(enumerable), weightSeq);
        if constexpr (std::is_same_v<W, int>) {
            int total = 0;
            for (int w : weightSeq)
                if (__builtin_add_overflow(total, w, &total))
                    throw Platform::ArithmeticOverflowError(
                        "Arithmetic operation resulted in an overflow.");
            int sumWeight = Platform::Random::Range(0, total);
            return Tuples::First(pairs,
                                 [&sumWeight](const T&, int w) {
                                     sumWeight = WrappingSubtract(sumWeight, w);
                                     return sumWeight < 0;
                                 })
                .first;
        } else {
            float total = 0.0f;
            for (float w : weightSeq) total += w;
            float sumWeight = Platform::Random::Range(0.0f, total);
            // A draw at the total (or rounding near it) passes no pair although the weights are
            // positive: the last item with a positive weight takes it.
            std::optional<T> lastPositive;
            for (const auto& [item, w] : pairs) {
                sumWeight -= w;
                if (sumWeight < 0.0f) return item;
                if (w > 0.0f) lastPositive = item;
            }
            if (total > 0.0f && lastPositive) return *lastPositive;
            throw Platform::InvalidOperationError("Sequence contains no matching element");
        }
    }

    // Lazy: (index, element) pairs, the index starting at `start`.
    template <class Range>
    static Sequence<std::pair<int, ElementOf<Range>>> Enumerate(Range&& enumerable, int start = 0) {
        using T = ElementOf<Range>;
        auto seq = SequenceOf(std::forward<Range>(enumerable));
        return Sequence<std::pair<int, T>>::Generate([seq, start] {
            auto e = std::shared_ptr<IEnumerator<T>>();
            return std::function<bool(std::pair<int, T>&)>(
                [seq, e, index = start](std::pair<int, T>& out) mutable {
                    if (!e) e = seq.GetEnumerator();
                    if (!e->MoveNext()) return false;
                    out = std::pair<int, T>(index, e->Current());
                    index = WrappingAdd(index, 1);
                    return true;
                });
        });
    }

    // Lazy: `item` once.
    template <class T>
    requires(!IsStdTuple<T>::value) static Sequence<T> ToEnumerable(const T& item) {
        return Repeat(item, 1);
    }

    // Lazy: the tuple's elements in position order, as untyped values.
    template <class Tuple>
    requires(IsStdTuple<Tuple>::value) static Sequence<std::any> ToEnumerable(const Tuple& tuple) {
        return Sequence<std::any>::Generate([tuple] {
            return std::function<bool(std::any&)>(
                [tuple, position = size_t{0}](std::any& out) mutable {
                    if (position >= std::tuple_size_v<Tuple>) return false;
                    out = ElementAt(tuple, position++,
                                    std::make_index_sequence<std::tuple_size_v<Tuple>>{});
                    return true;
                });
        });
    }

    // Lazy: the tuple's elements as T, unconverted; the advance that reaches an element of
    // another type fails with an invalid-cast error.
    template <class T, class Tuple>
    requires(IsStdTuple<Tuple>::value) static Sequence<T> ToEnumerable(const Tuple& tuple) {
        return Sequence<T>::Generate([tuple] {
            return std::function<bool(T&)>([tuple, position = size_t{0}](T& out) mutable {
                if (position >= std::tuple_size_v<Tuple>) return false;
                std::any value = ElementAt(tuple, position++,
                                           std::make_index_sequence<std::tuple_size_v<Tuple>>{});
                const T* typed = std::any_cast<T>(&value);
                if (!typed) throw Platform::InvalidCastError(kInvalidCast);
                out = *typed;
                return true;
            });
        });
    }

    // Lazy: `item` `count` times; count <= 0 gives nothing.
    template <class T>
    static Sequence<T> Repeat(const T& item, int count) {
        return Sequence<T>::Generate([item, count] {
            return std::function<bool(T&)>([item, remaining = count](T& out) mutable {
                if (remaining <= 0) return false;
                --remaining;
                out = item;
                return true;
            });
        });
    }

    // Lazy: the source's elements, then the cached first pass again and again without end. The
    // source is walked once per walk; an empty source ends at once.
    template <class Range>
    static auto Cycle(Range&& enumerable) {
        using T = ElementOf<Range>;
        auto seq = SequenceOf(std::forward<Range>(enumerable));
        return Sequence<T>::Generate([seq] {
            auto e = std::shared_ptr<IEnumerator<T>>();
            auto cache = std::make_shared<std::vector<T>>();
            return std::function<bool(T&)>(
                [seq, e, cache, firstPass = true, index = size_t{0}](T& out) mutable {
                    if (firstPass) {
                        if (!e) e = seq.GetEnumerator();
                        if (e->MoveNext()) {
                            out = e->Current();
                            cache->push_back(out);
                            return true;
                        }
                        firstPass = false;
                        e.reset();
                    }
                    if (cache->empty()) return false;
                    out = (*cache)[index];
                    index = (index + 1) % cache->size();
                    return true;
                });
        });
    }

    // (elements for which `predicate` is true, the others), each in source order.
    template <class Range, class P>
    static auto Split(const Range& enumerable, P&& predicate) {
        using T = ElementOf<Range>;
        std::vector<T> matched, others;
        for (const auto& item : enumerable) {
            if (predicate(item))
                matched.push_back(item);
            else
                others.push_back(item);
        }
        return std::pair<std::vector<T>, std::vector<T>>(std::move(matched), std::move(others));
    }

private:
    static int WrappingSubtract(int a, int b) {
        return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    }
    static int WrappingAdd(int a, int b) {
        return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }

    template <class Tuple, size_t... I>
    static std::any ElementAt(const Tuple& tuple, size_t position, std::index_sequence<I...>) {
        std::any out;
        ((position == I ? (out = std::get<I>(tuple), 0) : 0), ...);
        return out;
    }

    // The elements after the first `skip` (none skipped when skip <= 0).
    template <class T>
    static Sequence<T> Skip(const Sequence<T>& source, std::int64_t skip) {
        return Sequence<T>::Generate([source, skip] {
            auto e = std::shared_ptr<IEnumerator<T>>();
            return std::function<bool(T&)>([source, skip, e](T& out) mutable {
                if (!e) {
                    e = source.GetEnumerator();
                    for (std::int64_t i = 0; i < skip; ++i)
                        if (!e->MoveNext()) return false;
                }
                if (!e->MoveNext()) return false;
                out = e->Current();
                return true;
            });
        });
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension

#include "framework/Scripts/Utilities/Extension/TupleExtensions.h"
