/*
 * Combines sequences into new ones by wrapping copies of the inputs, and where needed a selector,
 * in a factory that runs per walk. For most functions the factory builds a private enumerator: its
 * MoveNext obtains the input enumerators, advances them and stores a result, which Current then
 * hands out by reference. Forms with two or three inputs mix element types through tuples, while
 * array forms take one element type and share the helpers from GetEnumerators to Dispose. Current
 * may be read only after MoveNext returned true. Once a walk has ended or failed, done_ makes
 * further calls return false.
 */
#pragma once
// Walks over several sequences at once: zips (up to the shortest, strict, up to the longest),
// cartesian products, integer ranges and repeats. Results are lazy: each walk obtains fresh
// enumerators of the inputs at its first step and releases them when it ends, fails or is
// abandoned.
#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/Scripts/Utilities/Extension/Sequence.h"
#include "platform/core/Errors.h"

namespace Tovarin::Scripts::Utilities::Extension {

// Everything here is static and the struct holds no state. The position of a walk lives in the
// enumerator made for it, so one result can be walked several times, as far as its inputs allow
// it.
struct IterTools {
    // Used by both strict enumerators, so the tuple and array forms fail with the same text.
    static constexpr const char* kItemCountMismatch = "The number of items is different";

    // ---- Zip: up to the shortest input ----

    // Two inputs with a selector. A step advances `first`, and `second` only when `first`
    // yielded. Enumerators are released in reverse input order.
    template <class A, class B, class F>
    static auto Zip(const Sequence<A>& first, const Sequence<B>& second, F resultSelector) {
        using R = std::decay_t<std::invoke_result_t<F&, const A&, const B&>>;
        // The lambda is a factory, not an enumerator: nothing is read from the inputs here. It
        // captures the inputs and the selector by copy and copies them again into each enumerator,
        // so a selector holding its own state starts every walk from the state captured here.
        return Sequence<R>([first, second, resultSelector] {
            return std::unique_ptr<IEnumerator<R>>(
                new ZipEnumerator<R, F, A, B>(resultSelector, first, second));
        });
    }

    // Three inputs with a selector; `third` advances only when `second` yielded.
    template <class A, class B, class C, class F>
    static auto Zip(const Sequence<A>& first, const Sequence<B>& second, const Sequence<C>& third,
                    F resultSelector) {
        using R = std::decay_t<std::invoke_result_t<F&, const A&, const B&, const C&>>;
        return Sequence<R>([first, second, third, resultSelector] {
            return std::unique_ptr<IEnumerator<R>>(
                new ZipEnumerator<R, F, A, B, C>(resultSelector, first, second, third));
        });
    }

    template <class A, class B>
    static Sequence<std::pair<A, B>> Zip(const Sequence<A>& first, const Sequence<B>& second) {
        // MakePair serves as the selector, so the stepping logic exists only once. The pair copies
        // both elements and therefore stays valid after the input enumerators move on.
        return Zip(first, second, MakePair<A, B>);
    }

    // Three sequences would also fit the two-input form with `third` taken as its selector.
    // Overload resolution prefers this one because Sequence<C> is more specialised than a plain F.
    // The pair and triple forms of the other operations rely on the same rule.
    template <class A, class B, class C>
    static Sequence<std::tuple<A, B, C>> Zip(const Sequence<A>& first, const Sequence<B>& second,
                                             const Sequence<C>& third) {
        return Zip(first, second, third, MakeTriple<A, B, C>);
    }

    // Any number of inputs of one element type. Every step advances every input in order, even
    // after one has run out; enumerators are released in input order. No inputs: an endless
    // series of empty arrays.
    template <class T>
    static Sequence<std::vector<T>> Zip(std::vector<Sequence<T>> enumerables) {
        // Shortest mode counts the inputs that yielded only after advancing all of them. For {5}
        // and {1, 2} the second step still reads the 2, although the first input has ended, and
        // drops it; the two-input form would leave it unread.
        return Sequence<std::vector<T>>([enumerables] {
            return std::unique_ptr<IEnumerator<std::vector<T>>>(
                new ArrayZipEnumerator<T, Mode::Shortest>(enumerables));
        });
    }
    template <class T, class... Rest>
    requires(sizeof...(Rest) >= 3 &&
             (std::is_same_v<Rest, Sequence<T>> &&
              ...)) static Sequence<std::vector<T>> Zip(const Sequence<T>& first,
                                                        const Rest&... rest) {
        // Packing the inputs into a vector selects the array enumerator, so its rules on stepping
        // and release order apply here, not those of the forms with a selector.
        return Zip(std::vector<Sequence<T>>{first, rest...});
    }

    // ---- StrictZip: the inputs must end together ----
    // Every step advances every input, in input order. When some inputs end and others still
    // have an element, the enumerators are released and the advance fails with an
    // invalid-operation error "The number of items is different".

    template <class A, class B, class F>
    static auto StrictZip(const Sequence<A>& first, const Sequence<B>& second, F resultSelector) {
        using R = std::decay_t<std::invoke_result_t<F&, const A&, const B&>>;
        // For {1, 2} and {7} the first step delivers the result for (1, 7). The mismatch shows
        // only at the second step, so a caller may already have used results when the walk fails.
        return Sequence<R>([first, second, resultSelector] {
            return std::unique_ptr<IEnumerator<R>>(
                new AllStepEnumerator<Mode::Strict, R, F, A, B>(resultSelector, first, second));
        });
    }
    template <class A, class B, class C, class F>
    static auto StrictZip(const Sequence<A>& first, const Sequence<B>& second,
                          const Sequence<C>& third, F resultSelector) {
        using R = std::decay_t<std::invoke_result_t<F&, const A&, const B&, const C&>>;
        return Sequence<R>([first, second, third, resultSelector] {
            return std::unique_ptr<IEnumerator<R>>(
                new AllStepEnumerator<Mode::Strict, R, F, A, B, C>(resultSelector, first, second,
                                                                   third));
        });
    }
    template <class A, class B>
    static Sequence<std::pair<A, B>> StrictZip(const Sequence<A>& first,
                                               const Sequence<B>& second) {
        return StrictZip(first, second, MakePair<A, B>);
    }
    template <class A, class B, class C>
    static Sequence<std::tuple<A, B, C>> StrictZip(const Sequence<A>& first,
                                                   const Sequence<B>& second,
                                                   const Sequence<C>& third) {
        return StrictZip(first, second, third, MakeTriple<A, B, C>);
    }
    // Array form. With no inputs it delivers nothing.
    template <class T>
    static Sequence<std::vector<T>> StrictZip(std::vector<Sequence<T>> enumerables) {
        return Sequence<std::vector<T>>([enumerables] {
            return std::unique_ptr<IEnumerator<std::vector<T>>>(
                new ArrayZipEnumerator<T, Mode::Strict>(enumerables));
        });
    }
    template <class T, class... Rest>
    requires(sizeof...(Rest) >= 3 &&
             (std::is_same_v<Rest, Sequence<T>> &&
              ...)) static Sequence<std::vector<T>> StrictZip(const Sequence<T>& first,
                                                              const Rest&... rest) {
        return StrictZip(std::vector<Sequence<T>>{first, rest...});
    }

    // ---- ZipLongest: until the longest input ends ----
    // Every step advances every input; an input that has ended gives the default value of its
    // element type and its current element is never read again.

    template <class A, class B, class F>
    static auto ZipLongest(const Sequence<A>& first, const Sequence<B>& second, F resultSelector) {
        using R = std::decay_t<std::invoke_result_t<F&, const A&, const B&>>;
        // For int inputs {1, 2} and {7} the selector receives (1, 7) and then (2, 0). It can't
        // tell a filled-in default from a real 0.
        return Sequence<R>([first, second, resultSelector] {
            return std::unique_ptr<IEnumerator<R>>(
                new AllStepEnumerator<Mode::Longest, R, F, A, B>(resultSelector, first, second));
        });
    }
    template <class A, class B, class C, class F>
    static auto ZipLongest(const Sequence<A>& first, const Sequence<B>& second,
                           const Sequence<C>& third, F resultSelector) {
        using R = std::decay_t<std::invoke_result_t<F&, const A&, const B&, const C&>>;
        return Sequence<R>([first, second, third, resultSelector] {
            return std::unique_ptr<IEnumerator<R>>(
                new AllStepEnumerator<Mode::Longest, R, F, A, B, C>(resultSelector, first, second,
                                                                    third));
        });
    }
    template <class A, class B>
    static Sequence<std::pair<A, B>> ZipLongest(const Sequence<A>& first,
                                                const Sequence<B>& second) {
        return ZipLongest(first, second, MakePair<A, B>);
    }
    template <class A, class B, class C>
    static Sequence<std::tuple<A, B, C>> ZipLongest(const Sequence<A>& first,
                                                    const Sequence<B>& second,
                                                    const Sequence<C>& third) {
        return ZipLongest(first, second, third, MakeTriple<A, B, C>);
    }
    // Array form. With no inputs it delivers nothing.
    template <class T>
    static Sequence<std::vector<T>> ZipLongest(std::vector<Sequence<T>> enumerables) {
        return Sequence<std::vector<T>>([enumerables] {
            return std::unique_ptr<IEnumerator<std::vector<T>>>(
                new ArrayZipEnumerator<T, Mode::Longest>(enumerables));
        });
    }
    template <class T, class... Rest>
    requires(sizeof...(Rest) >= 3 &&
             (std::is_same_v<Rest, Sequence<T>> &&
              ...)) static Sequence<std::vector<T>> ZipLongest(const Sequence<T>& first,
                                                               const Rest&... rest) {
        return ZipLongest(std::vector<Sequence<T>>{first, rest...});
    }

    // ---- Product: cartesian product, last input fastest ----

    // Nested walks: `second` is walked anew for every element of `first` (and `third` for every
    // pair); nothing is buffered.
    template <class A, class B, class F>
    static auto Product(const Sequence<A>& first, const Sequence<B>& second, F resultSelector) {
        using R = std::decay_t<std::invoke_result_t<F&, const A&, const B&>>;
        // For {1, 2} and {5, 6} the selector receives (1, 5), (1, 6), (2, 5), (2, 6). As `second`
        // is walked once per element of `first`, it must be a sequence that can be walked
        // repeatedly and give the same elements if a true product is wanted.
        return Sequence<R>([first, second, resultSelector] {
            return std::unique_ptr<IEnumerator<R>>(
                new Product2Enumerator<R, F, A, B>(resultSelector, first, second));
        });
    }
    template <class A, class B, class C, class F>
    static auto Product(const Sequence<A>& first, const Sequence<B>& second,
                        const Sequence<C>& third, F resultSelector) {
        using R = std::decay_t<std::invoke_result_t<F&, const A&, const B&, const C&>>;
        return Sequence<R>([first, second, third, resultSelector] {
            return std::unique_ptr<IEnumerator<R>>(
                new Product3Enumerator<R, F, A, B, C>(resultSelector, first, second, third));
        });
    }
    template <class A, class B>
    static Sequence<std::pair<A, B>> Product(const Sequence<A>& first, const Sequence<B>& second) {
        return Product(first, second, MakePair<A, B>);
    }
    template <class A, class B, class C>
    static Sequence<std::tuple<A, B, C>> Product(const Sequence<A>& first,
                                                 const Sequence<B>& second,
                                                 const Sequence<C>& third) {
        return Product(first, second, third, MakeTriple<A, B, C>);
    }
    // Array form (odometer): at the first advance every input is read once into memory, in
    // input order; an empty input ends the walk without a result. With no inputs one empty
    // array is delivered, then the walk ends.
    template <class T>
    static Sequence<std::vector<T>> Product(std::vector<Sequence<T>> enumerables) {
        // Reading the inputs into memory means each is walked once, but an endless input keeps the
        // first advance from ever returning. The two- and three-input forms can deliver results
        // from endless inputs.
        return Sequence<std::vector<T>>([enumerables] {
            return std::unique_ptr<IEnumerator<std::vector<T>>>(
                new ProductArrayEnumerator<T>(enumerables));
        });
    }
    template <class T, class... Rest>
    requires(sizeof...(Rest) >= 3 &&
             (std::is_same_v<Rest, Sequence<T>> &&
              ...)) static Sequence<std::vector<T>> Product(const Sequence<T>& first,
                                                            const Rest&... rest) {
        return Product(std::vector<Sequence<T>>{first, rest...});
    }
    // Power form: the array form over `repeat` copies of `enumerable` (read `repeat` times at
    // the first advance).
    template <class T>
    static Sequence<std::vector<T>> Product(const Sequence<T>& enumerable, int repeat) {
        // For {0, 1} and repeat = 2 this gives [0,0], [0,1], [1,0], [1,1]. With repeat <= 0 the
        // list stays empty, which the array form turns into a single empty array.
        std::vector<Sequence<T>> inputs;
        for (int i = 0; i < repeat; ++i) inputs.push_back(enumerable);
        return Product(std::move(inputs));
    }

    // ---- Range and Repeat ----

    // 0, 1, ..., stop - 1.
    static Sequence<int> Range(int stop) { return Range(0, stop); }
    // start, start + 1, ..., stop - 1; empty when start >= stop. Never computes a value past
    // stop - 1, so stop = INT_MAX ends at INT_MAX - 1.
    static Sequence<int> Range(int start, int stop) {
        // The outer lambda runs per walk and the inner one per element. `next` belongs to the
        // inner one, so each walk begins again at `start`. Range(2, 5) gives 2, 3, 4.
        return Sequence<int>::Generate([start, stop] {
            return std::function<bool(int&)>([next = start, stop](int& out) mutable {
                if (!(next < stop)) return false;
                out = next++;  // next < stop <= INT_MAX, so this cannot overflow
                return true;
            });
        });
    }

    // `itemFactory` called once per delivered item, at the advance, at most `count` times per
    // walk; count <= 0 gives nothing.
    template <class F>
    requires(!std::is_void_v<std::invoke_result_t<F&>>) static auto Repeat(F itemFactory,
                                                                           int count) {
        using T = std::decay_t<std::invoke_result_t<F&>>;
        // The result type of the callable picks the overload: one that returns a value is deferred
        // as here, one that returns void is run at once by the form below.
        return Sequence<T>::Generate([itemFactory, count] {
            return std::function<bool(T&)>([itemFactory, remaining = count](T& out) mutable {
                if (remaining <= 0) return false;
                // Counted down before the call, so a call that throws has still used up one of the
                // `count` deliveries.
                --remaining;
                out = itemFactory();
                return true;
            });
        });
    }

    // Calls `action` `count` times at once; count <= 0 calls nothing.
    template <class F>
    requires(std::is_void_v<std::invoke_result_t<F&>>) static void Repeat(F&& action, int count) {
        // An exception from `action` leaves the loop, and the remaining calls are not made.
        for (int i = 0; i < count; ++i) action();
    }

private:
    template <class A, class B>
    static std::pair<A, B> MakePair(const A& a, const B& b) {
        return std::pair<A, B>(a, b);
    }
    template <class A, class B, class C>
    static std::tuple<A, B, C> MakeTriple(const A& a, const B& b, const C& c) {
        return std::tuple<A, B, C>(a, b, c);
    }

    template <class T>
    using Enumerators = std::vector<std::unique_ptr<IEnumerator<T>>>;

    // The enumerator of each sequence, in array order. When obtaining one fails, those already
    // obtained are released in array order.
    template <class T>
    static Enumerators<T> GetEnumerators(const std::vector<Sequence<T>>& enumerables) {
        // The reserve makes room for all the pointers up front, so the push_backs don't
        // reallocate.
        Enumerators<T> out;
        out.reserve(enumerables.size());
        // The explicit release is needed for the order: the standard library doesn't specify in
        // which order a vector destroys its elements.
        try {
            for (const auto& s : enumerables) out.push_back(s.GetEnumerator());
        } catch (...) {
            Dispose(out);
            throw;
        }
        return out;
    }
    // Advances every enumerator once, in order, also after one has ended.
    template <class T>
    static std::vector<bool> MoveNexts(Enumerators<T>& enumerators) {
        // Flag i belongs to enumerator i. If one advance throws, the flags are lost and the later
        // enumerators are not advanced; the calling MoveNext then ends the walk.
        std::vector<bool> flags;
        flags.reserve(enumerators.size());
        for (auto& e : enumerators) flags.push_back(e->MoveNext());
        return flags;
    }
    template <class T>
    static std::vector<T> GetCurrents(const Enumerators<T>& enumerators) {
        // Needs every enumerator to be on an element, so callers check first that all flags are
        // true. The elements are copied, which keeps the array independent of later advances.
        std::vector<T> out;
        out.reserve(enumerators.size());
        for (const auto& e : enumerators) out.push_back(e->Current());
        return out;
    }
    // Releases every enumerator, in array order.
    template <class T>
    static void Dispose(Enumerators<T>& enumerators) {
        // Resetting one by one fixes the order that clear() alone would leave open. Afterwards the
        // vector is empty, so a second call, such as the destructor's after Finish, does nothing.
        for (auto& e : enumerators) e.reset();
        enumerators.clear();
    }
    template <class T>
    static T GetCurrentOrDefault(const IEnumerator<T>& enumerator, bool hasValue) {
        // Current is not touched when hasValue is false. T{} has to compile for every element type
        // that reaches this helper, whichever mode uses it.
        return hasValue ? enumerator.Current() : T{};
    }

    // The array enumerator handles all three modes. AllStepEnumerator is used with Strict and
    // Longest only, as the shortest zip of two or three inputs has its own class that can stop in
    // the middle of a step.
    enum class Mode { Shortest, Strict, Longest };

    // Zip: each step advances the inputs in order and stops at the first that has no element
    // left, so later inputs are not advanced again; enumerators are released in reverse input
    // order.
    template <class R, class F, class... Ts>
    class ZipEnumerator final : public IEnumerator<R> {
    public:
        // Only stores its arguments. The input enumerators are obtained at the first MoveNext, so
        // a result that is never stepped obtains none.
        explicit ZipEnumerator(F f, Sequence<Ts>... inputs)
            : f_(std::move(f)), inputs_(std::move(inputs)...) {}
        // Covers a walk abandoned halfway. After Finish the pointers are already null and the
        // resets do nothing.
        ~ZipEnumerator() override { Release(std::index_sequence_for<Ts...>{}); }
        bool MoveNext() override {
            if (done_) return false;
            try {
                if (!started_) {
                    // Set before Obtain. If obtaining the second enumerator throws, the catch
                    // block releases the first and sets done_, so the walk is not started again.
                    started_ = true;
                    Obtain(std::index_sequence_for<Ts...>{});
                }
                // For {1, 2, 3} and {7, 8} the third step reads the 3 and then finds the second
                // input ended, so the 3 is dropped. With the inputs swapped, the 3 is never read.
                if (!AdvanceAll(std::index_sequence_for<Ts...>{})) {
                    Finish();
                    return false;
                }
                // Destroys the previous result before the selector runs, so two results never
                // exist side by side. Building the new one with emplace means R needs no
                // assignment operator. It also ends the life of a reference obtained earlier from
                // Current.
                current_.reset();
                current_.emplace(Select(std::index_sequence_for<Ts...>{}));
                return true;
            } catch (...) {
                // Releases the inputs before the exception leaves, so the caller need not destroy
                // the enumerator to free them.
                Finish();
                throw;
            }
        }
        // Dereferences the optional unchecked: before the first successful MoveNext, or after a
        // selector has thrown, there is no value to return.
        const R& Current() const override { return *current_; }

    private:
        template <size_t... I>
        void Obtain(std::index_sequence<I...>) {
            ((std::get<I>(enums_) = std::get<I>(inputs_).GetEnumerator()), ...);
        }
        template <size_t... I>
        bool AdvanceAll(std::index_sequence<I...>) {
            return (std::get<I>(enums_)->MoveNext() && ...);  // stops at the first exhausted
        }
        template <size_t... I>
        R Select(std::index_sequence<I...>) {
            // C++ leaves the evaluation order of function arguments open, so the Current calls may
            // run in any order. Only the advances are ordered.
            return f_(std::get<I>(enums_)->Current()...);
        }
        template <size_t... I>
        void Release(std::index_sequence<I...>) {
            constexpr size_t n = sizeof...(Ts);
            ((std::get<n - 1 - I>(enums_).reset()), ...);
        }
        void Finish() {
            done_ = true;
            Release(std::index_sequence_for<Ts...>{});
        }
        // Owned by this walk, as are the copies of the input sequences, so the enumerator doesn't
        // depend on the Sequence that made it staying alive.
        F f_;
        std::tuple<Sequence<Ts>...> inputs_;
        std::tuple<std::unique_ptr<IEnumerator<Ts>>...> enums_;
        std::optional<R> current_;
        // started_ delays obtaining the inputs to the first step. done_ is never cleared and
        // guards against stepping enumerators that have been released.
        bool started_ = false, done_ = false;
    };

    // StrictZip and ZipLongest of two or three inputs: every step advances every input, in
    // order; enumerators are released in reverse input order.
    template <Mode M, class R, class F, class... Ts>
    class AllStepEnumerator final : public IEnumerator<R> {
    public:
        explicit AllStepEnumerator(F f, Sequence<Ts>... inputs)
            : f_(std::move(f)), inputs_(std::move(inputs)...) {}
        ~AllStepEnumerator() override { Release(std::index_sequence_for<Ts...>{}); }
        bool MoveNext() override {
            if (done_) return false;
            try {
                if (!started_) {
                    started_ = true;
                    Obtain(std::index_sequence_for<Ts...>{});
                }
                std::array<bool, sizeof...(Ts)> flags{};
                // In Longest mode an input that has ended is advanced again at every later step,
                // so its enumerator must go on returning false.
                AdvanceAll(flags, std::index_sequence_for<Ts...>{});
                size_t have = 0;
                for (bool f : flags) have += f ? 1 : 0;
                // No input yielded: the regular end in both modes. For Strict it means that all
                // inputs ended in the same step.
                if (have == 0) {
                    Finish();
                    return false;
                }
                if (M == Mode::Strict && have != flags.size()) {
                    // The throw below lands in this function's own catch block, which calls Finish
                    // again. That is harmless, as resetting a null pointer does nothing.
                    Finish();
                    throw Platform::InvalidOperationError(kItemCountMismatch);
                }
                current_.reset();
                // The flags go along so that Select can put a default in place of an ended input.
                // In Strict mode all of them are true here.
                current_.emplace(Select(flags, std::index_sequence_for<Ts...>{}));
                return true;
            } catch (...) {
                Finish();
                throw;
            }
        }
        const R& Current() const override { return *current_; }

    private:
        template <size_t... I>
        void Obtain(std::index_sequence<I...>) {
            ((std::get<I>(enums_) = std::get<I>(inputs_).GetEnumerator()), ...);
        }
        template <size_t... I>
        void AdvanceAll(std::array<bool, sizeof...(Ts)>& flags, std::index_sequence<I...>) {
            ((flags[I] = std::get<I>(enums_)->MoveNext()), ...);  // left to right, all of them
        }
        template <size_t... I>
        R Select(const std::array<bool, sizeof...(Ts)>& flags, std::index_sequence<I...>) {
            // Strict mode compiles this call too, so its element types must also allow T{}
            // although the default is never used there. Each element is passed to the selector as
            // a copy.
            return f_(GetCurrentOrDefault(*std::get<I>(enums_), flags[I])...);
        }
        template <size_t... I>
        void Release(std::index_sequence<I...>) {
            constexpr size_t n = sizeof...(Ts);
            ((std::get<n - 1 - I>(enums_).reset()), ...);
        }
        void Finish() {
            done_ = true;
            Release(std::index_sequence_for<Ts...>{});
        }
        F f_;
        std::tuple<Sequence<Ts>...> inputs_;
        std::tuple<std::unique_ptr<IEnumerator<Ts>>...> enums_;
        std::optional<R> current_;
        bool started_ = false, done_ = false;
    };

    // Array forms of the three zips.
    template <class T, Mode M>
    class ArrayZipEnumerator final : public IEnumerator<std::vector<T>> {
    public:
        explicit ArrayZipEnumerator(std::vector<Sequence<T>> inputs) : inputs_(std::move(inputs)) {}
        // Releases the inputs of an abandoned walk in array order; after Finish the vector is
        // already empty.
        ~ArrayZipEnumerator() override { Dispose(enums_); }
        bool MoveNext() override {
            if (done_) return false;
            try {
                if (!started_) {
                    started_ = true;
                    // Strict and Longest end at once without inputs. Shortest goes on: zero yields
                    // out of zero flags counts as all inputs having yielded, hence its endless
                    // empty arrays.
                    if (M != Mode::Shortest && inputs_.empty()) {
                        done_ = true;
                        return false;
                    }
                    enums_ = GetEnumerators(inputs_);
                }
                // The tests on M below are plain ifs, so all branches are compiled for each mode.
                // Even the shortest and strict array forms therefore need an element type that
                // allows T{}.
                const std::vector<bool> flags = MoveNexts(enums_);
                size_t have = 0;
                for (bool f : flags) have += f ? 1 : 0;
                if (M == Mode::Shortest) {
                    if (have != flags.size()) return Finish();
                    current_ = GetCurrents(enums_);
                } else if (M == Mode::Strict) {
                    if (have == 0) return Finish();
                    if (have != flags.size()) {
                        // Called for its release and done_ only; its false result is not used
                        // because the throw follows.
                        Finish();
                        throw Platform::InvalidOperationError(kItemCountMismatch);
                    }
                    current_ = GetCurrents(enums_);
                } else {
                    if (have == 0) return Finish();
                    // Plain non-owning pointers, since the unique_ptrs in enums_ can't be copied
                    // into a sequence. They stay valid because enums_ doesn't change during this
                    // step.
                    std::vector<const IEnumerator<T>*> raw;
                    for (const auto& e : enums_) raw.push_back(e.get());
                    // Pairs each enumerator with its flag. `raw` and `flags` are locals held by
                    // reference, so the lazy zip must be turned into a vector before this block
                    // ends. For int inputs {1, 2} and {7} the second step has flags {true, false}
                    // and gives [2, 0].
                    current_ = Zip(Sequence<const IEnumerator<T>*>::FromRef(raw),
                                   Sequence<bool>::FromRef(flags),
                                   [](const IEnumerator<T>* e, bool hasValue) {
                                       return GetCurrentOrDefault(*e, hasValue);
                                   })
                                   .ToVector();
                }
                return true;
            } catch (...) {
                Finish();
                throw;
            }
        }
        const std::vector<T>& Current() const override { return current_; }

    private:
        // Returns false so that MoveNext can end the walk and report it in one statement.
        bool Finish() {
            done_ = true;
            Dispose(enums_);
            return false;
        }
        std::vector<Sequence<T>> inputs_;
        Enumerators<T> enums_;
        std::vector<T> current_;
        bool started_ = false, done_ = false;
    };

    // Product of two inputs: `second` is walked anew for every element of `first`.
    template <class R, class F, class A, class B>
    class Product2Enumerator final : public IEnumerator<R> {
    public:
        Product2Enumerator(F f, Sequence<A> first, Sequence<B> second)
            : f_(std::move(f)), first_(std::move(first)), second_(std::move(second)) {}
        ~Product2Enumerator() override { Release(); }
        bool MoveNext() override {
            if (done_) return false;
            try {
                // A null e1_ marks the first step. Finish also sets it to null, but the done_ test
                // above keeps the walk from starting over.
                if (!e1_) e1_ = first_.GetEnumerator();
                for (;;) {
                    // A null e2_ means that `first` has to move on. While e2_ is set, the element
                    // of `first` stays the same and is paired with the next one of `second`.
                    if (!e2_) {
                        if (!e1_->MoveNext()) return Finish();
                        // Obtained only after `first` yielded, so `second` is not touched at all
                        // when `first` is empty.
                        e2_ = second_.GetEnumerator();
                    }
                    if (e2_->MoveNext()) {
                        current_.reset();
                        current_.emplace(f_(e1_->Current(), e2_->Current()));
                        return true;
                    }
                    // Ends this pass over `second` and loops instead of returning. If `second` is
                    // empty, the loop runs through the whole of `first` before the walk ends, and
                    // never returns if `first` is endless.
                    e2_.reset();
                }
            } catch (...) {
                Finish();
                throw;
            }
        }
        const R& Current() const override { return *current_; }

    private:
        void Release() {
            // Inner walk first, the reverse of the order in which they were obtained.
            e2_.reset();
            e1_.reset();
        }
        bool Finish() {
            done_ = true;
            Release();
            return false;
        }
        F f_;
        Sequence<A> first_;
        Sequence<B> second_;
        std::unique_ptr<IEnumerator<A>> e1_;
        std::unique_ptr<IEnumerator<B>> e2_;
        std::optional<R> current_;
        bool done_ = false;
    };

    // Product of three inputs: `third` is walked anew for every pair of `first` and `second`.
    template <class R, class F, class A, class B, class C>
    class Product3Enumerator final : public IEnumerator<R> {
    public:
        Product3Enumerator(F f, Sequence<A> first, Sequence<B> second, Sequence<C> third)
            : f_(std::move(f)),
              first_(std::move(first)),
              second_(std::move(second)),
              third_(std::move(third)) {}
        ~Product3Enumerator() override { Release(); }
        bool MoveNext() override {
            if (done_) return false;
            try {
                if (!e1_) e1_ = first_.GetEnumerator();
                // Works from the outside in: each null enumerator is replaced after the level
                // above it has moved. For {1}, {2, 3} and {4, 5} the selector receives (1, 2, 4),
                // (1, 2, 5), (1, 3, 4), (1, 3, 5).
                for (;;) {
                    if (!e2_) {
                        if (!e1_->MoveNext()) return Finish();
                        e2_ = second_.GetEnumerator();
                    }
                    if (!e3_) {
                        if (!e2_->MoveNext()) {
                            // `second` has run out for this element of `first`. The continue
                            // returns to the check above, which advances `first` and obtains a new
                            // e2_; going on from here would use a null e2_.
                            e2_.reset();
                            continue;
                        }
                        e3_ = third_.GetEnumerator();
                    }
                    if (e3_->MoveNext()) {
                        current_.reset();
                        current_.emplace(f_(e1_->Current(), e2_->Current(), e3_->Current()));
                        return true;
                    }
                    // Only the innermost walk is dropped. e2_ is kept, so the next round moves
                    // `second` on by one element.
                    e3_.reset();
                }
            } catch (...) {
                Finish();
                throw;
            }
        }
        const R& Current() const override { return *current_; }

    private:
        void Release() {
            e3_.reset();
            e2_.reset();
            e1_.reset();
        }
        bool Finish() {
            done_ = true;
            Release();
            return false;
        }
        F f_;
        Sequence<A> first_;
        Sequence<B> second_;
        Sequence<C> third_;
        std::unique_ptr<IEnumerator<A>> e1_;
        std::unique_ptr<IEnumerator<B>> e2_;
        std::unique_ptr<IEnumerator<C>> e3_;
        std::optional<R> current_;
        bool done_ = false;
    };

    // Odometer over the materialised inputs, last position fastest.
    template <class T>
    class ProductArrayEnumerator final : public IEnumerator<std::vector<T>> {
    public:
        explicit ProductArrayEnumerator(std::vector<Sequence<T>> inputs)
            : inputs_(std::move(inputs)) {}
        // The enumerators go before the pool_ they read from.
        ~ProductArrayEnumerator() override { Dispose(enums_); }
        bool MoveNext() override {
            if (done_) return false;
            try {
                if (!started_) {
                    started_ = true;
                    // pool_ must be complete before sequences refer to its vectors, because a
                    // push_back can reallocate and move them. It isn't changed after this loop.
                    for (const auto& input : inputs_) pool_.push_back(input.ToVector());
                    length_ = static_cast<int>(pool_.size());
                    // From here on the walk reads the pool and not the inputs, so wheels can be
                    // rewound without walking an input again.
                    enums_ = GetEnumerators(PoolSequences());
                    const std::vector<bool> flags = MoveNexts(enums_);
                    // One false flag means an empty input and so an empty product. Without inputs
                    // there are no flags: the empty current_ is delivered once, and at the next
                    // call length_ is 0, the loop below is skipped and the walk ends.
                    for (bool f : flags)
                        if (!f) return Finish();
                    current_ = GetCurrents(enums_);
                    return true;
                }
                // For pools {0, 1} and {5, 6}, after [0,5] and [0,6] position 1 has ended; it is
                // rewound to 5 and position 0 moves to 1, giving [1,5]. After [1,6] both positions
                // are rewound and the loop runs out, which ends the walk.
                for (int i = length_ - 1; i >= 0; --i) {
                    if (enums_[i]->MoveNext()) {
                        current_ = GetCurrents(enums_);
                        return true;
                    }
                    enums_[i].reset();
                    enums_[i] = Sequence<T>::FromRef(pool_[i]).GetEnumerator();
                    // The result can be ignored: the first step has shown that no pool is empty,
                    // so a new enumerator has a first element. The call is needed because
                    // GetCurrents reads this position once one further left has moved.
                    enums_[i]->MoveNext();
                }
                return Finish();
            } catch (...) {
                Finish();
                throw;
            }
        }
        const std::vector<T>& Current() const override { return current_; }

    private:
        // The sequences refer to the vectors inside pool_ and don't copy them, so they are usable
        // only while pool_ is alive and unchanged.
        std::vector<Sequence<T>> PoolSequences() const {
            std::vector<Sequence<T>> out;
            for (const auto& values : pool_) out.push_back(Sequence<T>::FromRef(values));
            return out;
        }
        bool Finish() {
            done_ = true;
            Dispose(enums_);
            return false;
        }
        std::vector<Sequence<T>> inputs_;
        // Declared before enums_ so that it's destroyed after it, as members are destroyed in
        // reverse order of declaration.
        std::vector<std::vector<T>> pool_;
        int length_ = 0;
        Enumerators<T> enums_;
        std::vector<T> current_;
        bool started_ = false, done_ = false;
    };
};

}  // namespace Tovarin::Scripts::Utilities::Extension
