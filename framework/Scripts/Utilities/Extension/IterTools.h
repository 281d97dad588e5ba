#pragma once
// Zips up to the shortest input. Results are lazy: each walk obtains fresh enumerators of the
// inputs at its first step and releases them when it ends, fails or is abandoned.
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/Scripts/Utilities/Extension/Sequence.h"

namespace Tovarin::Scripts::Utilities::Extension {

struct IterTools {
    // Two inputs with a selector. A step advances `first`, and `second` only when `first`
    // yielded. Enumerators are released in reverse input order.
    template <class A, class B, class F>
    static auto Zip(const Sequence<A>& first, const Sequence<B>& second, F resultSelector) {
        using R = std::decay_t<std::invoke_result_t<F&, const A&, const B&>>;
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
        return Zip(first, second, [](const A& a, const B& b) { return std::pair<A, B>(a, b); });
    }

    template <class A, class B, class C>
    static Sequence<std::tuple<A, B, C>> Zip(const Sequence<A>& first, const Sequence<B>& second,
                                             const Sequence<C>& third) {
        return Zip(first, second, third,
                   [](const A& a, const B& b, const C& c) { return std::tuple<A, B, C>(a, b, c); });
    }

    // Any number of inputs of one element type. Every step advances every input in order, even
    // after one has run out; enumerators are released in input order. No inputs: an endless
    // series of empty arrays.
    template <class T>
    static Sequence<std::vector<T>> Zip(std::vector<Sequence<T>> enumerables) {
        return Sequence<std::vector<T>>([enumerables] {
            return std::unique_ptr<IEnumerator<std::vector<T>>>(new ZipNEnumerator<T>(enumerables));
        });
    }
    template <class T, class... Rest>
    requires(sizeof...(Rest) >= 3 &&
             (std::is_same_v<Rest, Sequence<T>> &&
              ...)) static Sequence<std::vector<T>> Zip(const Sequence<T>& first,
                                                        const Rest&... rest) {
        return Zip(std::vector<Sequence<T>>{first, rest...});
    }

private:
    // Two or three inputs: each step advances the inputs in order and stops at the first that
    // has no element left, so later inputs are not advanced again; enumerators are released in
    // reverse input order.
    template <class R, class F, class... Ts>
    class ZipEnumerator final : public IEnumerator<R> {
    public:
        explicit ZipEnumerator(F f, Sequence<Ts>... inputs)
            : f_(std::move(f)), inputs_(std::move(inputs)...) {}
        ~ZipEnumerator() override { Release(std::index_sequence_for<Ts...>{}); }
        bool MoveNext() override {
            if (done_) return false;
            try {
                if (!started_) {
                    started_ = true;
                    Obtain(std::index_sequence_for<Ts...>{});
                }
                if (!AdvanceAll(std::index_sequence_for<Ts...>{})) {
                    Finish();
                    return false;
                }
                current_.reset();
                current_.emplace(Select(std::index_sequence_for<Ts...>{}));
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
        bool AdvanceAll(std::index_sequence<I...>) {
            return (std::get<I>(enums_)->MoveNext() && ...);  // stops at the first exhausted
        }
        template <size_t... I>
        R Select(std::index_sequence<I...>) {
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
        F f_;
        std::tuple<Sequence<Ts>...> inputs_;
        std::tuple<std::unique_ptr<IEnumerator<Ts>>...> enums_;
        std::optional<R> current_;
        bool started_ = false, done_ = false;
    };

    template <class T>
    class ZipNEnumerator final : public IEnumerator<std::vector<T>> {
    public:
        explicit ZipNEnumerator(std::vector<Sequence<T>> inputs) : inputs_(std::move(inputs)) {}
        ~ZipNEnumerator() override { Release(); }
        bool MoveNext() override {
            if (done_) return false;
            try {
                if (!started_) {
                    started_ = true;
                    for (auto& s : inputs_) enums_.push_back(s.GetEnumerator());
                }
                bool all = true;
                for (auto& e : enums_) all = e->MoveNext() && all;
                if (!all) {
                    Finish();
                    return false;
                }
                std::vector<T> row;
                row.reserve(enums_.size());
                for (auto& e : enums_) row.push_back(e->Current());
                current_ = std::move(row);
                return true;
            } catch (...) {
                Finish();
                throw;
            }
        }
        const std::vector<T>& Current() const override { return current_; }

    private:
        void Finish() {
            done_ = true;
            Release();
        }
        void Release() {
            for (auto& e : enums_) e.reset();
            enums_.clear();
        }
        std::vector<Sequence<T>> inputs_;
        std::vector<std::unique_ptr<IEnumerator<T>>> enums_;
        std::vector<T> current_;
        bool started_ = false, done_ = false;
    };
};

}  // namespace Tovarin::Scripts::Utilities::Extension
