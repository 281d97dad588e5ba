#pragma once
// Set helpers: bulk add and remove, a union into a new hash set, the first element, and four
// sequence operations filed with them (dropping immediate repeats, capping groups, positions
// in a sequence of objects).
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "framework/Scripts/Utilities/Extension/Sequence.h"
#include "framework/Scripts/Utilities/Extension/Values.h"
#include "platform/core/Errors.h"

namespace Tovarin::Scripts::Utilities::Extension {

struct SetExtensions {
    template <class Set, class Range>
    static void AddRange(Set& set, const Range& items) {
        for (const auto& item : items) set.insert(item);
    }
    template <class Set, class Range>
    static void RemoveRange(Set& set, const Range& items) {
        for (const auto& item : items) set.erase(item);
    }

    // The union of the inputs, in argument order.
    template <class T>
    static std::unordered_set<T> MakeHashSet(const std::vector<Sequence<T>>& lists) {
        std::unordered_set<T> out;
        for (const auto& list : lists) AddRange(out, list);
        return out;
    }
    template <class Range, class... Rest>
    static auto MakeHashSet(const Range& first, const Rest&... rest) {
        using T = std::decay_t<decltype(*std::begin(first))>;
        std::unordered_set<T> out;
        AddRange(out, first);
        (AddRange(out, rest), ...);
        return out;
    }

    // The element the set's walk yields first; an empty set fails with "No elements.".
    template <class T, class... Rest>
    static const T& First(const std::unordered_set<T, Rest...>& set) {
        auto it = set.begin();
        if (it == set.end()) throw Platform::InvalidOperationError("No elements.");
        return *it;
    }

    // Lazy: runs of equal neighbours shrink to their first element. Two absent elements count
    // as equal.
    template <class Range>
    static auto IgnoreRepeats(Range&& list) {
        auto seq = SequenceOf(std::forward<Range>(list));
        using T = typename decltype(seq)::value_type;
        return Sequence<T>::Generate([seq] {
            auto e = std::shared_ptr<IEnumerator<T>>();
            auto previous = std::make_shared<std::optional<T>>();
            return std::function<bool(T&)>([seq, e, previous](T& out) mutable {
                if (!e) e = seq.GetEnumerator();
                while (e->MoveNext()) {
                    const T& current = e->Current();
                    const bool repeat = previous->has_value() && SameValue(**previous, current);
                    *previous = current;
                    if (repeat) continue;
                    out = current;
                    return true;
                }
                return false;
            });
        });
    }

    // The element at `index`, or the default (null) when the walk ends first (a negative
    // index walks the whole sequence).
    template <class Range>
    static auto EnumerableElementAt(const Range& list, int index) {
        using T = std::decay_t<decltype(*std::begin(list))>;
        int i = 0;
        for (const auto& item : list) {
            if (i == index) return T(item);
            ++i;
        }
        return T{};
    }

    // The position of the element that is the very object `obj` (identity; a null `obj` finds
    // the first null); -1 when none is. Plain values are never the same object.
    template <class Range, class T>
    static int EnumerableIndexOf(const Range& list, const T& obj) {
        int i = 0;
        for (const auto& item : list) {
            if (SameObject(item, obj)) return i;
            ++i;
        }
        return -1;
    }

    // Lazy: per group, in order, the first getCountAllowed(first element) elements. A group
    // without elements fails with "Sequence contains no elements".
    template <class Range, class F>
    static auto LimitGroups(Range&& groups, F getCountAllowed) {
        auto seq = SequenceOf(std::forward<Range>(groups));
        using G = typename decltype(seq)::value_type;
        using T = std::decay_t<decltype(*std::begin(std::declval<const G&>()))>;
        return Sequence<T>::Generate([seq, getCountAllowed] {
            auto outer = std::shared_ptr<IEnumerator<G>>();
            auto inner = std::shared_ptr<IEnumerator<T>>();
            return std::function<bool(T&)>(
                [seq, getCountAllowed, outer, inner, left = 0](T& out) mutable {
                    if (!outer) outer = seq.GetEnumerator();
                    for (;;) {
                        if (inner && left > 0 && inner->MoveNext()) {
                            --left;
                            out = inner->Current();
                            return true;
                        }
                        inner.reset();
                        if (!outer->MoveNext()) return false;
                        const G& group = outer->Current();
                        auto it = std::begin(group);
                        if (it == std::end(group))
                            throw Platform::InvalidOperationError("Sequence contains no elements");
                        left = getCountAllowed(*it);
                        inner = Sequence<T>::FromRef(group).GetEnumerator();
                    }
                });
        });
    }

private:
    template <class T>
    static bool SameValue(const T& a, const T& b) {
        if (IsNullValue(a) || IsNullValue(b)) return IsNullValue(a) && IsNullValue(b);
        return DefaultEquals(a, b);
    }

    template <class A, class B>
    static bool SameObject(const A& item, const B& obj) {
        if constexpr (kIsNullable<A> && !std::is_same_v<A, std::any>) {
            if (IsNullValue(obj)) return IsNullValue(item);
            if constexpr (requires {
                              item.get();
                              obj.get();
                          }) {
                return static_cast<const void*>(item.get()) == static_cast<const void*>(obj.get());
            } else if constexpr (std::is_pointer_v<A> && std::is_pointer_v<B>) {
                return static_cast<const void*>(item) == static_cast<const void*>(obj);
            } else {
                return false;
            }
        } else {
            return false;
        }
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
