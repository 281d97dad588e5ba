/*
 * Lets the caller's function receive a pair's two items separately, for searching, folding,
 * sorting, grouping and converting. Searches, folds and conversions walk the range at once and
 * return a finished value. Where, Select, SelectMany, GroupBy and OrderBy instead wrap the source
 * with SequenceOf and return a sequence whose work begins at its first advance. GroupBy hands out
 * Grouping objects, while OrderBy returns an OrderedSequence that remembers its unsorted source
 * and comparisons, so that ThenBy can build a longer sort from them. Single and SingleOrDefault
 * share FindSingle, Min and Max share Extreme, and Unzip runs on Aggregate.
 */
#pragma once
// Queries over sequences of pairs, each taking a function of the pair's two items instead of
// a function of the pair. The caller's function is called exactly as often, and in the same
// order, as the plain query would call its function of the pair.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/Scripts/Utilities/Extension/EnumerableExtension.h"
#include "framework/Scripts/Utilities/Extension/Sequence.h"
#include "framework/Scripts/Utilities/Extension/Values.h"
#include "platform/core/Errors.h"
#include "platform/core/OrderedMap.h"

namespace Tovarin::Scripts::Utilities::Extension {

// Thrown by First, Last and Single when no pair passes the predicate; their OrDefault forms return
// a value-initialised pair instead.
inline const char* kNoMatchingElement = "Sequence contains no matching element";
// Thrown for a second match by Single and SingleOrDefault alike: the default stands in for no
// match, not for several.
inline const char* kMoreThanOneMatch = "Sequence contains more than one matching element";
inline const char* kNoElements = "Sequence contains no elements";

// A key and the elements that share it, in sequence order.
template <class K, class T>
class Grouping {
public:
    Grouping() = default;
    // Both arguments are taken by value and moved on, so GroupBy can hand over the vectors it has
    // built without copying their elements.
    Grouping(K key, std::vector<T> elements)
        : key_(std::move(key)), elements_(std::move(elements)) {}
    const K& Key() const { return key_; }
    const std::vector<T>& Elements() const { return elements_; }
    size_t size() const { return elements_.size(); }
    // With begin and end a group is itself a range, so a group of pairs can be walked by range-for
    // or passed to queries such as Aggregate.
    auto begin() const { return elements_.begin(); }
    auto end() const { return elements_.end(); }

private:
    K key_;
    std::vector<T> elements_;
};

// A lazily sorted sequence (stable, ascending by its keys in order) that takes further keys
// for elements that tie.
template <class T>
class OrderedSequence : public Sequence<T> {
public:
    using Compare = std::function<int(const T&, const T&)>;

    // The base is initialised before the members, so MakeFactory gets copies of both arguments
    // before they are moved into source_ and keys_. The base alone holds all that sorting needs,
    // so the order survives when the object is used as a plain Sequence.
    OrderedSequence(Sequence<T> source, std::vector<Compare> keys)
        : Sequence<T>(MakeFactory(source, keys)),
          source_(std::move(source)),
          keys_(std::move(keys)) {}

    // A further ascending key for elements equal under the earlier ones.
    template <class F>
    OrderedSequence ThenBy(F keySelector) const {
        // The copied key list leaves this object as it was. The new sequence starts again from the
        // unsorted source and sorts once by the full list, with the new key last, where it is
        // asked only when the earlier keys tie.
        auto keys = keys_;
        // The lambda is not mutable, so the selector must be callable as const. It runs inside the
        // comparisons, so it must give the same key for the same element throughout a sort.
        keys.push_back([keySelector](const T& a, const T& b) {
            return DefaultCompare(Invoke(keySelector, a), Invoke(keySelector, b));
        });
        return OrderedSequence(source_, std::move(keys));
    }

    // Calls a key selector with the element, or with a pair's two items.
    template <class F>
    static auto Invoke(F& f, const T& value) {
        // The one-argument form wins when a selector accepts both. The choice is made at compile
        // time, so elements without first and second still work with a one-argument selector.
        if constexpr (std::is_invocable_v<F&, const T&>) {
            return f(value);
        } else {
            return f(value.first, value.second);
        }
    }

private:
    // Builds the function that the base sequence uses to obtain an enumerator. It is static and
    // takes its inputs by value because it runs before source_ and keys_ exist.
    static typename Sequence<T>::Factory MakeFactory(Sequence<T> source,
                                                     std::vector<Compare> keys) {
        return [source, keys] {
            // Created anew on each call of the factory, so separate enumerations have their own
            // buffer and position, and each one reads and sorts the source again.
            auto sorted = std::make_shared<std::vector<T>>();
            auto next = [source, keys, sorted, index = size_t{0}, filled = false](T& out) mutable {
                if (!filled) {
                    filled = true;
                    *sorted = source.ToVector();
                    std::stable_sort(sorted->begin(), sorted->end(),
                                     [&keys](const T& a, const T& b) {
                                         // The first key that tells the two apart decides. With
                                         // keys first, then second, (a,2) against (a,1) gives 0
                                         // and then 1, so (a,2) does not go before (a,1).
                                         for (const auto& k : keys) {
                                             const int c = k(a, b);
                                             if (c != 0) return c < 0;
                                         }
                                         // A full tie must report "not less" in both directions;
                                         // stable_sort then keeps the source order.
                                         return false;
                                     });
                }
                if (index >= sorted->size()) return false;
                out = (*sorted)[index++];
                return true;
            };
            // The captured step function is const here, so a copy is made for the generator to
            // advance; the copy starts at index 0 with filled still false.
            return Sequence<T>::Generate([next] { return std::function<bool(T&)>(next); })
                .GetEnumerator();
        };
    }
    Sequence<T> source_;
    std::vector<Compare> keys_;
};

struct TupleExtensions {
    // Results are returned by value as this type, so a found pair stays usable after the range has
    // gone.
    template <class Range>
    using PairOf = EnumerableExtension::ElementOf<Range>;

    // Calls `action(first, second)` for each pair of the live sequence.
    template <class Range, class F>
    static void ForEach(const Range& tuples, F&& action) {
        EnumerableExtension::ForEach(tuples, [&action](const auto& pair) {
            const auto& [first, second] = pair;
            action(first, second);
        });
    }

    // The first pair that matches; the walk stops there.
    template <class Range, class P>
    static PairOf<Range> First(const Range& tuples, P&& predicate) {
        for (const auto& pair : tuples)
            if (predicate(pair.first, pair.second)) return pair;
        throw Platform::InvalidOperationError(kNoMatchingElement);
    }
    // A default result looks the same as a matching pair that holds default values: with int
    // items, (0, 0) may mean either.
    template <class Range, class P>
    static PairOf<Range> FirstOrDefault(const Range& tuples, P&& predicate) {
        for (const auto& pair : tuples)
            if (predicate(pair.first, pair.second)) return pair;
        return PairOf<Range>{};
    }
    template <class Range, class P>
    static PairOf<Range> Last(const Range& tuples, P&& predicate) {
        // There is no early stop: each match replaces the one before, so the predicate sees every
        // pair, and the optional stays empty when none matched.
        std::optional<PairOf<Range>> found;
        for (const auto& pair : tuples)
            if (predicate(pair.first, pair.second)) found = pair;
        if (!found) throw Platform::InvalidOperationError(kNoMatchingElement);
        return *found;
    }
    template <class Range, class P>
    static PairOf<Range> LastOrDefault(const Range& tuples, P&& predicate) {
        std::optional<PairOf<Range>> found;
        for (const auto& pair : tuples)
            if (predicate(pair.first, pair.second)) found = pair;
        return found ? *found : PairOf<Range>{};
    }
    template <class Range, class P>
    static PairOf<Range> Single(const Range& tuples, P&& predicate) {
        // An empty result means no match; a second match has already thrown inside FindSingle.
        auto found = FindSingle(tuples, predicate);
        if (!found) throw Platform::InvalidOperationError(kNoMatchingElement);
        return *found;
    }
    template <class Range, class P>
    static PairOf<Range> SingleOrDefault(const Range& tuples, P&& predicate) {
        auto found = FindSingle(tuples, predicate);
        return found ? *found : PairOf<Range>{};
    }

    // Lazy: the matching pairs, in order.
    template <class Range, class P>
    static auto Where(Range&& tuples, P predicate) {
        using Pair = PairOf<Range>;
        auto seq = SequenceOf(std::forward<Range>(tuples));
        return Sequence<Pair>::Generate([seq, predicate] {
            auto e = std::shared_ptr<IEnumerator<Pair>>();
            // The source enumerator is opened at the first advance, not when Where is called. The
            // predicate is copied into the step function, so any state it keeps starts afresh for
            // each step function made.
            return std::function<bool(Pair&)>([seq, predicate, e](Pair& out) mutable {
                if (!e) e = seq.GetEnumerator();
                while (e->MoveNext()) {
                    const Pair& p = e->Current();
                    if (predicate(p.first, p.second)) {
                        out = p;
                        return true;
                    }
                }
                return false;
            });
        });
    }

    // Lazy: one selected value per pair.
    template <class Range, class F>
    static auto Select(Range&& tuples, F selector) {
        using Pair = PairOf<Range>;
        using R = std::decay_t<std::invoke_result_t<F&, const typename Pair::first_type&,
                                                    const typename Pair::second_type&>>;
        auto seq = SequenceOf(std::forward<Range>(tuples));
        // R is the decayed result type, so a selector that returns a reference still yields copies
        // of the values.
        return Sequence<R>::Generate([seq, selector] {
            auto e = std::shared_ptr<IEnumerator<Pair>>();
            return std::function<bool(R&)>([seq, selector, e](R& out) mutable {
                if (!e) e = seq.GetEnumerator();
                if (!e->MoveNext()) return false;
                out = selector(e->Current().first, e->Current().second);
                return true;
            });
        });
    }

    // Lazy: the elements of each pair's selected sequence, one pair after the other.
    template <class Range, class F>
    static auto SelectMany(Range&& tuples, F selector) {
        using Pair = PairOf<Range>;
        using Inner = std::decay_t<std::invoke_result_t<F&, const typename Pair::first_type&,
                                                        const typename Pair::second_type&>>;
        using R = EnumerableExtension::ElementOf<Inner>;
        auto seq = SequenceOf(std::forward<Range>(tuples));
        return Sequence<R>::Generate([seq, selector] {
            auto outer = std::shared_ptr<IEnumerator<Pair>>();
            auto inner = std::shared_ptr<IEnumerator<R>>();
            // Keeps the selected container alive while inner walks it across several advances. It
            // is held through a shared pointer so that its address stays the same if the step
            // function is copied.
            auto held = std::make_shared<std::optional<Inner>>();
            return std::function<bool(R&)>([seq, selector, outer, inner, held](R& out) mutable {
                if (!outer) outer = seq.GetEnumerator();
                // Loops until an element turns up, which passes over empty selections: [1], [],
                // [2] yields 1 and 2, the second advance going through the empty one on its way.
                for (;;) {
                    if (inner && inner->MoveNext()) {
                        out = inner->Current();
                        return true;
                    }
                    // The old enumerator goes before the container it may be walking, which is
                    // destroyed just below. Should the selector then throw, inner is already null,
                    // and a further advance would move on to the next pair.
                    inner.reset();
                    if (!outer->MoveNext()) return false;
                    held->reset();
                    // Building in place means the selected type needs neither a default
                    // constructor nor assignment.
                    held->emplace(selector(outer->Current().first, outer->Current().second));
                    if constexpr (IsSequence<Inner>::value) {
                        inner = (**held).GetEnumerator();
                    } else {
                        inner = Sequence<R>::FromRef(**held).GetEnumerator();
                    }
                }
            });
        });
    }

    // Lazy: at the first advance every pair is read and grouped by key (default equality);
    // groups in order of first appearance, pairs of a group in sequence order.
    template <class Range, class F>
    static auto GroupBy(Range&& tuples, F keySelector) {
        using Pair = PairOf<Range>;
        using K = std::decay_t<std::invoke_result_t<F&, const typename Pair::first_type&,
                                                    const typename Pair::second_type&>>;
        using G = Grouping<K, Pair>;
        auto seq = SequenceOf(std::forward<Range>(tuples));
        return Sequence<G>::Generate([seq, keySelector] {
            // Holds the finished groups between advances; it is filled once per step function, and
            // index then walks it.
            auto groups = std::make_shared<std::vector<G>>();
            return std::function<bool(G&)>(
                [seq, keySelector, groups, index = size_t{0}, filled = false](G& out) mutable {
                    if (!filled) {
                        // Set before the read, so if the source or the selector throws, a later
                        // advance does not start over; groups is still empty then, and the walk
                        // ends.
                        filled = true;
                        std::vector<std::pair<K, std::vector<Pair>>> building;
                        for (const Pair& p : seq) {
                            K key = keySelector(p.first, p.second);
                            // A linear search, so keys need only equality, not a hash or an order,
                            // at a cost that grows with pairs times groups. Null keys equal each
                            // other and share a group. Keyed by the first item, (a,1), (b,2),
                            // (a,3) gives a with (a,1) and (a,3), then b with (b,2).
                            auto it = std::find_if(
                                building.begin(), building.end(),
                                [&key](const auto& g) { return DefaultEquals(g.first, key); });
                            if (it == building.end())
                                building.emplace_back(std::move(key), std::vector<Pair>{p});
                            else
                                it->second.push_back(p);
                        }
                        for (auto& [k, v] : building)
                            groups->emplace_back(std::move(k), std::move(v));
                    }
                    if (index >= groups->size()) return false;
                    // Hands out a copy, so a caller that changes its group does not affect the
                    // stored one.
                    out = (*groups)[index++];
                    return true;
                });
        });
    }

    // Lazy: at the first advance every pair is read and stably sorted ascending by key (the
    // default comparer); ThenBy adds keys for ties.
    template <class Range, class F>
    static OrderedSequence<PairOf<Range>> OrderBy(Range&& tuples, F keySelector) {
        using Pair = PairOf<Range>;
        // The selector must be callable as const and give a stable key for each pair, since it is
        // called within the comparisons. Null keys sort first: 3, null, 1 becomes null, 1, 3.
        typename OrderedSequence<Pair>::Compare key = [keySelector](const Pair& a, const Pair& b) {
            return DefaultCompare(keySelector(a.first, a.second), keySelector(b.first, b.second));
        };
        return OrderedSequence<Pair>(SequenceOf(std::forward<Range>(tuples)), {key});
    }

    // Folds from the left, each result becoming the next call's accumulator; an empty range
    // returns the seed and never calls the function.
    template <class Range, class R, class F>
    static R Aggregate(const Range& tuples, R seed, F&& func) {
        R acc = std::move(seed);
        for (const auto& pair : tuples) acc = func(acc, pair.first, pair.second);
        return acc;
    }

    // The smallest selected value (the earliest of equals). Nullable results skip nulls and
    // give null when nothing is left; plain results fail on an empty sequence.
    template <class Range, class F>
    static auto Min(const Range& tuples, F&& selector) {
        // The test receives the comparison of the new value with the best so far. Being strict, it
        // leaves the earlier one in place on a tie.
        return Extreme(tuples, selector, [](int c) { return c < 0; });
    }
    template <class Range, class F>
    static auto Max(const Range& tuples, F&& selector) {
        return Extreme(tuples, selector, [](int c) { return c > 0; });
    }

    // Stops at the first match, so later pairs are not tested; an empty range gives false.
    template <class Range, class P>
    static bool Any(const Range& tuples, P&& predicate) {
        for (const auto& pair : tuples)
            if (predicate(pair.first, pair.second)) return true;
        return false;
    }
    // Stops at the first pair that fails; an empty range gives true.
    template <class Range, class P>
    static bool All(const Range& tuples, P&& predicate) {
        for (const auto& pair : tuples)
            if (!predicate(pair.first, pair.second)) return false;
        return true;
    }

    // Calls `action(first, second)` on a copy of the pairs, so the action may change the
    // source.
    template <class Range, class F>
    static void SafeForEach(const Range& tuples, F&& action) {
        EnumerableExtension::SafeForEach(
            tuples, [&action](const auto& pair) { action(pair.first, pair.second); });
    }

    // A new dictionary in sequence order; a repeated key fails with the duplicate-key error, a
    // null key with an argument-missing error.
    template <class Range>
    static auto ToDictionary(const Range& tuples) {
        using Pair = PairOf<Range>;
        Platform::OrderedMap<typename Pair::first_type, typename Pair::second_type> out;
        for (const auto& pair : tuples) {
            // Tested before the insertion, so a null key that is also repeated reports the null.
            // Plain key types are never null and always pass.
            if (IsNullValue(pair.first))
                throw Platform::ArgumentMissingError("Value cannot be null. (Parameter 'key')");
            // emplace reports false in its second member when the key is already present. The
            // throw discards the map being built, so the caller never gets a partial one.
            if (!out.emplace(pair.first, pair.second).second)
                throw Platform::DuplicateKeyError(
                    "An item with the same key has already been added.");
        }
        return out;
    }

    template <class Range>
    static auto Unzip(const Range& tuples) {
        using Pair = PairOf<Range>;
        using Lists = std::pair<std::vector<typename Pair::first_type>,
                                std::vector<typename Pair::second_type>>;
        // Both lists grow together, so equal positions belong to the same pair: (1,a), (2,b) gives
        // [1,2] and [a,b].
        return Aggregate(tuples, Lists{}, [](Lists& acc, const auto& first, const auto& second) {
            acc.first.push_back(first);
            acc.second.push_back(second);
            // Aggregate assigns the result back to the accumulator. Moving the lists out and back
            // keeps each step from copying everything gathered so far.
            return std::move(acc);
        });
    }

    template <class Range, class P>
    static auto Split(const Range& tuples, P&& predicate) {
        return EnumerableExtension::Split(
            tuples, [&predicate](const auto& pair) { return predicate(pair.first, pair.second); });
    }

private:
    // Returns an empty optional for no match and leaves it to the caller to throw or use a
    // default. It must walk on past a match to prove it unique, and stops at the second.
    template <class Range, class P>
    static std::optional<PairOf<Range>> FindSingle(const Range& tuples, P& predicate) {
        std::optional<PairOf<Range>> found;
        for (const auto& pair : tuples) {
            if (!predicate(pair.first, pair.second)) continue;
            if (found) throw Platform::InvalidOperationError(kMoreThanOneMatch);
            found = pair;
        }
        return found;
    }

    template <class Range, class F, class Better>
    static auto Extreme(const Range& tuples, F& selector, Better better) {
        using Pair = PairOf<Range>;
        using R = std::decay_t<std::invoke_result_t<F&, const typename Pair::first_type&,
                                                    const typename Pair::second_type&>>;
        // Empty until a non-null value is seen, so the first such value is taken without a
        // comparison and no starting value is needed.
        std::optional<R> best;
        for (const auto& pair : tuples) {
            R value = selector(pair.first, pair.second);
            // The default comparer puts nulls first, so without this skip a null would win every
            // Min. For null, 5, 3 the minimum is 3.
            if (IsNullValue(value)) continue;
            if (!best || better(DefaultCompare(value, *best))) best = std::move(value);
        }
        if (best) return *best;
        // Decided by the result type: a nullable one can express "nothing found" as null. A plain
        // one is never skipped above, so getting here means the range had no pairs.
        if constexpr (kIsNullable<R>) {
            return R{};
        } else {
            throw Platform::InvalidOperationError(kNoElements);
            return R{};
        }
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
