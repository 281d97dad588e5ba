#pragma once
// Sequence builders: the leading run that shares a key, (previous, current) pairs, a depth-first
// walk of a tree given by a children function, an order test, and sequences made from an
// argument list with or without its null entries. Every result but IsSortedAscending is lazy.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/Scripts/Utilities/Extension/Sequence.h"
#include "framework/Scripts/Utilities/Extension/Values.h"

namespace Tovarin::Scripts::Utilities::Extension {

template <class T>
struct PrevAndCurrent {
    T Prev{};
    T Current{};
    bool operator==(const PrevAndCurrent&) const = default;
};

template <class T>
struct NodeAndLevel {
    T Node{};
    int Level = 0;
    bool operator==(const NodeAndLevel&) const = default;
};

struct ListUtil {
    // Lazy: the first element, then the following ones whose key equals the first key (the
    // first key's own comparison); the first other key, or a null first key, ends the walk.
    // `testSame` is also called for the element that ends the run.
    template <class Range, class F>
    static auto TakeSame(Range&& list, F testSame) {
        auto seq = SequenceOf(std::forward<Range>(list));
        using T = typename decltype(seq)::value_type;
        using K = std::decay_t<std::invoke_result_t<F&, const T&>>;
        return Sequence<T>::Generate([seq, testSame] {
            auto e = std::shared_ptr<IEnumerator<T>>();
            auto first = std::make_shared<std::optional<K>>();
            return std::function<bool(T&)>([seq, testSame, e, first](T& out) mutable {
                if (!e) e = seq.GetEnumerator();
                if (!e->MoveNext()) return false;
                K key = testSame(e->Current());
                if (!first->has_value()) {
                    *first = std::move(key);
                } else if (IsNullValue(**first) || CompareSelf(**first, key) != 0) {
                    return false;
                }
                out = e->Current();
                return true;
            });
        });
    }

    // True unless an element compares below the one before it (the element's own comparison).
    // The previous element starts as the default value and is not compared while it is null,
    // so a plain first element is compared with zero.
    template <class Range>
    static bool IsSortedAscending(const Range& list) {
        using T = std::decay_t<decltype(*std::begin(list))>;
        T previous{};
        for (const auto& element : list) {
            if (!IsNullValue(previous) && CompareSelf(element, previous) < 0) return false;
            previous = element;
        }
        return true;
    }

    // Lazy: (previous, element) per element, the first previous being the default value.
    template <class Range>
    static auto GetPrevAndCurrentPairs(Range&& list) {
        auto seq = SequenceOf(std::forward<Range>(list));
        using T = typename decltype(seq)::value_type;
        using Pair = PrevAndCurrent<T>;
        return Sequence<Pair>::Generate([seq] {
            auto e = std::shared_ptr<IEnumerator<T>>();
            return std::function<bool(Pair&)>([seq, e, previous = T{}](Pair& out) mutable {
                if (!e) e = seq.GetEnumerator();
                if (!e->MoveNext()) return false;
                out = Pair{previous, e->Current()};
                previous = e->Current();
                return true;
            });
        });
    }

    // Lazy: every node reachable from `root`, depth first, each before its children, children
    // in their order; `root` at level 0. A node's children are asked for only when the walk
    // advances past it. `getChildren` returns a range, or a null (optional, pointer) for none.
    // Nodes are not remembered: a cycle makes the walk endless.
    template <class T, class F>
    static Sequence<NodeAndLevel<T>> DepthFirstTraversal(T root, F getChildren) {
        using Entry = NodeAndLevel<T>;
        return Sequence<Entry>::Generate([root, getChildren] {
            auto stack = std::make_shared<std::vector<Entry>>();
            return std::function<bool(Entry&)>(
                [root, getChildren, stack, started = false,
                 produced = std::optional<Entry>()](Entry& out) mutable {
                    if (!started) {
                        started = true;
                        stack->push_back(Entry{root, 0});
                    } else if (produced) {
                        PushChildren(*stack, getChildren(produced->Node), produced->Level + 1);
                        produced.reset();
                    }
                    if (stack->empty()) return false;
                    out = stack->back();
                    stack->pop_back();
                    produced = out;
                    return true;
                });
        });
    }

    // Lazy: the elements in argument order. The vector form reads `list` at every step, so
    // changes made during a walk are seen (it must outlive the walks).
    template <class T>
    static Sequence<T> List(const std::vector<T>& list) {
        return Filtered(
            std::shared_ptr<const std::vector<T>>(std::shared_ptr<const std::vector<T>>(), &list),
            false);
    }
    template <class T, class... Rest>
    requires(std::is_same_v<T, Rest>&&...) static Sequence<T> List(T first, Rest... rest) {
        return Filtered(std::make_shared<const std::vector<T>>(std::vector<T>{first, rest...}),
                        false);
    }
    template <class T>
    static Sequence<T> List() {
        return Sequence<T>();
    }

    // Lazy: the elements that are not null, in argument order.
    template <class T>
    static Sequence<T> NonNull(const std::vector<T>& list) {
        return Filtered(
            std::shared_ptr<const std::vector<T>>(std::shared_ptr<const std::vector<T>>(), &list),
            true);
    }
    template <class T, class... Rest>
    requires(std::is_same_v<T, Rest>&&...) static Sequence<T> NonNull(T first, Rest... rest) {
        return Filtered(std::make_shared<const std::vector<T>>(std::vector<T>{first, rest...}),
                        true);
    }

private:
    template <class Entry, class Children>
    static void PushChildren(std::vector<Entry>& stack, const Children& children, int level) {
        if constexpr (kIsNullable<Children>) {
            if (IsNullValue(children)) return;
            PushChildren(stack, *children, level);
        } else {
            std::vector<decltype(Entry::Node)> all;
            for (const auto& child : children) all.push_back(child);
            for (auto it = all.rbegin(); it != all.rend(); ++it) stack.push_back(Entry{*it, level});
        }
    }

    template <class T>
    static Sequence<T> Filtered(std::shared_ptr<const std::vector<T>> list, bool skipNulls) {
        return Sequence<T>::Generate([list, skipNulls] {
            return std::function<bool(T&)>([list, skipNulls, i = size_t{0}](T& out) mutable {
                while (i < list->size()) {
                    const T& element = (*list)[i++];
                    if (skipNulls && IsNullValue(element)) continue;
                    out = element;
                    return true;
                }
                return false;
            });
        });
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
