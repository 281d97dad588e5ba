#pragma once
// List helpers: search by predicate, guarded adds, safe positional reads, extremes, a median,
// splitting, pairwise application and a few lazy sequences. Lists are std::vector; "sequence"
// arguments take any range (a Sequence, a container). Walks over a list go by position and
// fail with an invalid-operation error when the callback changes the list's length, instead of
// reading through invalidated iterators.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <random>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/Scripts/Utilities/Extension/Sequence.h"
#include "framework/Scripts/Utilities/Extension/Values.h"
#include "platform/core/Errors.h"

namespace Tovarin::Scripts::Utilities::Extension {

inline const char* kIndexOutOfRange =
    "Index was out of range. Must be non-negative and less than the size of the collection. "
    "(Parameter 'index')";
inline const char* kCollectionModified =
    "Collection was modified; enumeration operation may not execute.";
inline const char* kInvalidCast = "Specified cast is not valid.";

// A process-wide pool of scratch arrays, safe from any thread. Returned arrays are not cleared.
template <class T>
class ArrayPool {
public:
    static ArrayPool& Shared() {
        static ArrayPool pool;
        return pool;
    }
    // An array of at least `minimumLength` slots.
    std::vector<T> Rent(size_t minimumLength) {
        std::lock_guard<std::mutex> guard(lock_);
        for (size_t i = 0; i < free_.size(); ++i) {
            if (free_[i].size() >= minimumLength) {
                std::vector<T> out = std::move(free_[i]);
                free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(i));
                return out;
            }
        }
        return std::vector<T>(minimumLength);
    }
    void Return(std::vector<T> array) {
        std::lock_guard<std::mutex> guard(lock_);
        if (free_.size() < kMaxKept) free_.push_back(std::move(array));
    }

private:
    static constexpr size_t kMaxKept = 8;
    std::mutex lock_;
    std::vector<std::vector<T>> free_;
};

namespace detail {
// A new instance of T: a new object for a shared pointer, a value-initialised value otherwise.
template <class T>
struct NewInstance {
    static T Make() { return T{}; }
};
template <class U>
struct NewInstance<std::shared_ptr<U>> {
    static std::shared_ptr<U> Make() { return std::make_shared<U>(); }
};
template <class U>
struct NewInstance<std::optional<U>> {
    static std::optional<U> Make() { return U{}; }
};
}  // namespace detail

struct ListExtensions {
    // ---- search and change of lists ----

    // Position of the first element for which `func` is true; -1 when none.
    template <class T, class F>
    static int FirstIndex(const std::vector<T>& list, F&& func) {
        for (size_t i = 0; i < list.size(); ++i)
            if (func(list[i])) return static_cast<int>(i);
        return -1;
    }

    // FirstIndex over any sequence.
    template <class Range, class F>
    static int IndexOf(const Range& list, F&& test) {
        int i = 0;
        for (const auto& item : list) {
            if (test(item)) return i;
            ++i;
        }
        return -1;
    }

    template <class T, class F>
    static bool RemoveFirst(std::vector<T>& list, F&& matcher) {
        const int i = FirstIndex(list, matcher);
        if (i < 0) return false;
        list.erase(list.begin() + i);
        return true;
    }

    template <class T, class U, class F>
    static void AddOrReplace(std::vector<T>& list, U&& item, F&& matcher) {
        const int i = FirstIndex(list, matcher);
        if (i >= 0)
            list[static_cast<size_t>(i)] = std::forward<U>(item);
        else
            list.push_back(std::forward<U>(item));
    }

    // Appends `entry` unless an equal element is present.
    template <class T, class U>
    static bool AddOnce(std::vector<T>& list, U&& entry) {
        for (const auto& item : list)
            if (DefaultEquals<T>(item, entry)) return false;
        list.push_back(std::forward<U>(entry));
        return true;
    }

    // The first match; when there is none (or the match is itself null) `create()` is appended
    // and returned. A missing element is recognised by a null search result, so a list of
    // plain values never grows: it returns the default value and calls nothing.
    template <class T, class M, class C>
    static T GetOrAdd(std::vector<T>& list, M&& match, C&& create) {
        T found{};
        for (const auto& item : list) {
            if (match(item)) {
                found = item;
                break;
            }
        }
        if (!IsNullValue(found)) return found;
        if constexpr (kIsNullable<T>) {
            T made = create();
            list.push_back(made);
            return made;
        } else {
            return found;
        }
    }
    template <class T, class M>
    static T GetOrAdd(std::vector<T>& list, M&& match) {
        return GetOrAdd(list, std::forward<M>(match),
                        [] { return detail::NewInstance<T>::Make(); });
    }

    template <class T>
    static T GetAtIndexOrDefault(const std::vector<T>& list, int index) {
        if (index < 0 || static_cast<size_t>(index) >= list.size()) return T{};
        return list[static_cast<size_t>(index)];
    }

    // The first element whose run-time type is T or derived from it; null elements never match.
    template <class T, class TElement>
    static std::shared_ptr<T> FirstOfTypeOrDefault(
        const std::vector<std::shared_ptr<TElement>>& list) {
        for (const auto& item : list)
            if (auto cast = std::dynamic_pointer_cast<T>(item)) return cast;
        return nullptr;
    }
    template <class T, class TElement>
    static T* FirstOfTypeOrDefault(const std::vector<TElement*>& list) {
        for (TElement* item : list)
            if (T* cast = dynamic_cast<T*>(item)) return cast;
        return nullptr;
    }

    // ---- dictionaries and sets ----

    // The value under `key`; the default value for a null key (no lookup) or a missing key.
    template <class Map, class K>
    static typename Map::mapped_type GetOrDefault(const Map& dictionary, const K& key) {
        if (IsNullValue(key)) return typename Map::mapped_type{};
        if (dictionary.find(key) == dictionary.end()) return typename Map::mapped_type{};
        return dictionary.find(key)->second;
    }

    // Adds unless `key` is null; a present key fails with the duplicate-key error.
    template <class Map, class K, class V>
    static void AddNonNullKey(Map& dict, const K& key, V&& val) {
        if (IsNullValue(key)) return;
        if (!dict.emplace(key, std::forward<V>(val)).second)
            throw Platform::DuplicateKeyError("An item with the same key has already been added.");
    }

    template <class Set, class V>
    static void AddNonNull(Set& set, const V& val) {
        if (IsNullValue(val)) return;
        set.insert(val);
    }

    // ---- whole-collection operations ----

    // A known count without walking; any other sequence is walked to its end.
    template <class Range>
    static int Count(const Range& source) {
        if constexpr (requires { source.size(); }) {
            return static_cast<int>(source.size());
        } else {
            int n = 0;
            for (auto it = std::begin(source); it != std::end(source); ++it) ++n;
            return n;
        }
    }

    // (true, v) when every element equals the first, v; (false, default) otherwise or empty.
    template <class Range>
    static auto AllSame(const Range& set) {
        using T = std::decay_t<decltype(*std::begin(set))>;
        const std::vector<T> items = Materialise(set);
        if (items.empty()) return std::pair<bool, T>(false, T{});
        const T& v = items.front();
        for (const auto& item : items)
            if (!DefaultEquals(item, v)) return std::pair<bool, T>(false, T{});
        return std::pair<bool, T>(true, v);
    }

    // Each element's Clone() converted to T: an element of another type fails with an
    // invalid-cast error, a null element with a null-reference error.
    template <class T>
    static std::vector<T> Clone(const std::vector<T>& listToClone) {
        std::vector<T> out;
        out.reserve(listToClone.size());
        for (const auto& item : listToClone) out.push_back(CloneOne(item));
        return out;
    }

    // (elements for which `predicate` is true, the others), each in input order.
    template <class Range, class P>
    static auto SplitOnPredicate(const Range& list, P&& predicate) {
        using T = std::decay_t<decltype(*std::begin(list))>;
        std::pair<std::vector<T>, std::vector<T>> out;
        for (const auto& item : list) {
            if (predicate(item))
                out.first.push_back(item);
            else
                out.second.push_back(item);
        }
        return out;
    }

    // Calls zipFunc(left_k, right_k) until `left` ends (then `right` is not advanced again) or
    // `right` ends. Releases the walk of `right`, then that of `left`.
    template <class L, class R, class F>
    static void ZipApply(const L& left, const R& right, F&& zipFunc) {
        auto leftSeq = SequenceOf(left);
        auto rightSeq = SequenceOf(right);
        auto l = leftSeq.GetEnumerator();
        auto r = rightSeq.GetEnumerator();
        struct Release {
            decltype(l)& left;
            decltype(r)& right;
            ~Release() {
                right.reset();
                left.reset();
            }
        } release{l, r};
        while (l->MoveNext() && r->MoveNext()) zipFunc(l->Current(), r->Current());
    }

    template <class T, class F>
    static void ForEach(const std::vector<T>& list, F&& action) {
        const size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            if (list.size() != count) throw Platform::InvalidOperationError(kCollectionModified);
            action(list[i]);
        }
        if (list.size() != count) throw Platform::InvalidOperationError(kCollectionModified);
    }

    template <class T, class F>
    static void ForEachIndex(const std::vector<T>& list, F&& handler) {
        const size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            if (list.size() != count) throw Platform::InvalidOperationError(kCollectionModified);
            handler(list[i], static_cast<int>(i));
        }
        if (list.size() != count) throw Platform::InvalidOperationError(kCollectionModified);
    }

    // The element at one uniform draw of `random` in [0, count); an empty list fails out of
    // range.
    template <class T, class Rng>
    static const T& Random(const std::vector<T>& list, Rng& random) {
        if (list.empty()) throw Platform::OutOfRangeError(kIndexOutOfRange);
        std::uniform_int_distribution<size_t> pick(0, list.size() - 1);
        return list[pick(random)];
    }

    // ---- extremes and median ----

    // The element with the greatest distance (ties keep the earliest); distances start at the
    // lowest finite value of the distance type. A null best element is always replaced.
    template <class T, class F>
    static T MaxObj(const std::vector<T>& list, F&& distanceFunc) {
        using D = std::decay_t<std::invoke_result_t<F&, const T&>>;
        T best{};
        D bestDistance = std::numeric_limits<D>::lowest();
        for (const auto& e : list) {
            const D d = distanceFunc(e);
            if (d > bestDistance || IsNullValue(best)) {
                best = e;
                bestDistance = d;
            }
        }
        return best;
    }

    // The element with the smallest distance; distances start at the largest finite value.
    template <class T, class F>
    static T MinObj(const std::vector<T>& list, F&& distanceFunc) {
        using D = std::decay_t<std::invoke_result_t<F&, const T&>>;
        T best{};
        D bestDistance = std::numeric_limits<D>::max();
        for (const auto& e : list) {
            const D d = distanceFunc(e);
            if (d < bestDistance || IsNullValue(best)) {
                best = e;
                bestDistance = d;
            }
        }
        return best;
    }

    // The smallest element itself (not its position), by the elements' own comparison; ties
    // keep the earliest; an empty list gives the default value.
    template <class T>
    static T MinIndex(const std::vector<T>& list) {
        if (list.empty()) return T{};
        T m = list.front();
        for (size_t i = 1; i < list.size(); ++i)
            if (CompareSelf(list[i], m) < 0) m = list[i];
        return m;
    }

    // The position of the smallest element under `comparer`; -1 for an empty list.
    template <class T, class C>
    static int MinIndex(const std::vector<T>& list, C&& comparer) {
        if (list.empty()) return -1;
        T m = list[0];
        int best = 0;
        for (size_t i = 1; i < list.size(); ++i) {
            if (comparer(list[i], m) < 0) {
                m = list[i];
                best = static_cast<int>(i);
            }
        }
        return best;
    }

    // The element at count / 2 of the sorted elements: the upper middle for an even count.
    // `sorted` reads that position as stored. The scratch array comes from the shared pool.
    template <class T>
    static T Median(const std::vector<T>& list, bool sorted = false) {
        const size_t count = list.size();
        if (count == 0) return T{};
        if (sorted) return list[count / 2];
        std::vector<T> scratch = ArrayPool<T>::Shared().Rent(count);
        std::copy(list.begin(), list.end(), scratch.begin());
        try {
            std::sort(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(count),
                      [](const T& a, const T& b) { return CompareSelf(a, b) < 0; });
        } catch (...) {
            ArrayPool<T>::Shared().Return(std::move(scratch));
            throw;
        }
        T middle = scratch[count / 2];
        ArrayPool<T>::Shared().Return(std::move(scratch));
        return middle;
    }

    // ---- lazy sequences ----

    // The elements at positions 0, n, 2n, ...: the remainder is truncated, so a negative n acts
    // as its absolute value; n = 0 keeps only position 0.
    template <class T>
    static Sequence<T> EveryNthElement(const Sequence<T>& list, int n) {
        return Filtered<T>(list, [n](std::int64_t i, const T&) {
            if (n == 0) return i == 0;
            return i % static_cast<std::int64_t>(n) == 0;
        });
    }

    // The run-time type of each element; a null element fails with a null-reference error at
    // its step.
    template <class T>
    static Sequence<std::type_index> Types(const Sequence<T>& set) {
        return Sequence<std::type_index>([set] {
            return std::unique_ptr<IEnumerator<std::type_index>>(new TypesEnumerator<T>(set));
        });
    }

    // The elements, then default values until `len` items in all.
    template <class T>
    static Sequence<T> EnsureMinLength(const Sequence<T>& list, int len) {
        return Sequence<T>::Generate([list, len] {
            auto e = std::shared_ptr<IEnumerator<T>>();
            return std::function<bool(T&)>(
                [list, len, e, produced = std::int64_t{0}, ended = false](T& out) mutable {
                    if (!ended) {
                        if (!e) e = list.GetEnumerator();
                        if (e->MoveNext()) {
                            out = e->Current();
                            ++produced;
                            return true;
                        }
                        ended = true;
                        e.reset();
                    }
                    if (produced >= len) return false;
                    out = T{};
                    ++produced;
                    return true;
                });
        });
    }

    // The positions of the null elements, ascending.
    template <class T>
    static Sequence<int> NullIndices(const Sequence<T>& list) {
        return Sequence<int>::Generate([list] {
            auto e = std::shared_ptr<IEnumerator<T>>();
            return std::function<bool(int&)>([list, e, i = 0](int& out) mutable {
                if (!e) e = list.GetEnumerator();
                while (e->MoveNext()) {
                    const int position = i++;
                    if (IsNullValue(e->Current())) {
                        out = position;
                        return true;
                    }
                }
                return false;
            });
        });
    }

private:
    template <class Range>
    static auto Materialise(const Range& range) {
        using T = std::decay_t<decltype(*std::begin(range))>;
        if constexpr (std::is_same_v<Range, std::vector<T>>) {
            return range;
        } else {
            std::vector<T> out;
            for (const auto& v : range) out.push_back(v);
            return out;
        }
    }

    template <class T>
    static T CloneOne(const T& item) {
        if constexpr (kIsNullable<T>) {
            if (IsNullValue(item)) throw Platform::NullReferenceError(kNullReference);
            auto copy = item->Clone();
            if constexpr (requires { std::dynamic_pointer_cast<typename T::element_type>(copy); }) {
                auto cast = std::dynamic_pointer_cast<typename T::element_type>(copy);
                if (!cast) throw Platform::InvalidCastError(kInvalidCast);
                return cast;
            } else {
                return T(copy);
            }
        } else {
            return T(item.Clone());
        }
    }

    template <class T>
    static std::type_index TypeOf(const T& value) {
        if constexpr (std::is_same_v<T, std::any>) {
            if (!value.has_value()) throw Platform::NullReferenceError(kNullReference);
            return std::type_index(value.type());
        } else if constexpr (kIsNullable<T>) {
            if (IsNullValue(value)) throw Platform::NullReferenceError(kNullReference);
            return std::type_index(typeid(*value));
        } else {
            return std::type_index(typeid(T));
        }
    }

    template <class T>
    class TypesEnumerator final : public IEnumerator<std::type_index> {
    public:
        explicit TypesEnumerator(Sequence<T> source) : source_(std::move(source)) {}
        bool MoveNext() override {
            if (done_) return false;
            try {
                if (!e_) e_ = source_.GetEnumerator();
                if (!e_->MoveNext()) {
                    Finish();
                    return false;
                }
                current_.emplace(TypeOf(e_->Current()));
                return true;
            } catch (...) {
                Finish();
                throw;
            }
        }
        const std::type_index& Current() const override { return *current_; }

    private:
        void Finish() {
            done_ = true;
            e_.reset();
        }
        Sequence<T> source_;
        std::unique_ptr<IEnumerator<T>> e_;
        std::optional<std::type_index> current_;
        bool done_ = false;
    };

    // The elements for which keep(position, element) holds; reads no further than needed.
    template <class T, class K>
    static Sequence<T> Filtered(const Sequence<T>& list, K keep) {
        return Sequence<T>::Generate([list, keep] {
            auto e = std::shared_ptr<IEnumerator<T>>();
            return std::function<bool(T&)>([list, keep, e, i = std::int64_t{0}](T& out) mutable {
                if (!e) e = list.GetEnumerator();
                while (e->MoveNext()) {
                    const std::int64_t position = i++;
                    if (keep(position, e->Current())) {
                        out = e->Current();
                        return true;
                    }
                }
                return false;
            });
        });
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
