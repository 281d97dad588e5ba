#pragma once
// Lazy sequences. A Sequence<T> is a recipe for walks: creating one reads nothing; every walk
// (GetEnumerator, or a range-for) starts over with fresh enumerators of the inputs; an
// enumerator is released (destroyed) when its walk ends, fails or is abandoned. Rewinding a
// walk in place is not supported. Sequences built from containers keep references to them, not
// copies: a change to the container shows in later walks, and the container must outlive them.
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Errors.h"

namespace Tovarin::Scripts::Utilities::Extension {

template <class T>
class IEnumerator {
public:
    virtual ~IEnumerator() = default;
    // Advances to the next element; false once the walk has ended (and for ever after).
    virtual bool MoveNext() = 0;
    // The element of the last successful MoveNext.
    virtual const T& Current() const = 0;
    virtual void Reset() {
        throw Platform::NotSupportedError("Specified method is not supported.");
    }
};

template <class T>
class Sequence {
public:
    using value_type = T;
    using Factory = std::function<std::unique_ptr<IEnumerator<T>>()>;

    Sequence() : factory_([] { return MakeEmpty(); }) {}
    explicit Sequence(Factory factory) : factory_(std::move(factory)) {}

    // A walk over any container or range, held by reference.
    template <class Range>
    static Sequence FromRef(const Range& range) {
        return Sequence([&range] { return MakeRange(range.begin(), range.end()); });
    }
    // A walk over a copy owned by the sequence (shared by all walks).
    static Sequence FromValues(std::vector<T> values) {
        auto owned = std::make_shared<const std::vector<T>>(std::move(values));
        return Sequence([owned] {
            return std::unique_ptr<IEnumerator<T>>(
                new OwningRange<std::shared_ptr<const std::vector<T>>>(owned));
        });
    }
    // A generator: `next` fills its argument and returns true while elements remain. `start`
    // makes a fresh `next` for every walk. What `next` holds is released when it reports the
    // end or fails.
    static Sequence Generate(std::function<std::function<bool(T&)>()> start) {
        return Sequence(
            [start] { return std::unique_ptr<IEnumerator<T>>(new GeneratorEnumerator(start())); });
    }

    std::unique_ptr<IEnumerator<T>> GetEnumerator() const { return factory_(); }

    std::vector<T> ToVector() const {
        std::vector<T> out;
        for (const T& v : *this) out.push_back(v);
        return out;
    }

    class iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        explicit iterator(std::unique_ptr<IEnumerator<T>> e) : e_(std::move(e)) { Advance(); }
        const T& operator*() const { return e_->Current(); }
        const T* operator->() const { return &e_->Current(); }
        iterator& operator++() {
            Advance();
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return !e_; }
        bool operator!=(std::default_sentinel_t s) const { return !(*this == s); }

    private:
        void Advance() {
            if (e_ && !e_->MoveNext()) e_.reset();  // the walk ended: release at once
        }
        std::unique_ptr<IEnumerator<T>> e_;
    };
    iterator begin() const { return iterator(GetEnumerator()); }
    std::default_sentinel_t end() const { return {}; }

private:
    static std::unique_ptr<IEnumerator<T>> MakeEmpty() {
        struct Empty final : IEnumerator<T> {
            bool MoveNext() override { return false; }
            const T& Current() const override {
                throw Platform::InvalidOperationError("Enumeration has not started.");
            }
        };
        return std::make_unique<Empty>();
    }

    template <class It>
    class RangeEnumerator final : public IEnumerator<T> {
    public:
        RangeEnumerator(It b, It e) : it_(b), end_(e) {}
        bool MoveNext() override {
            if (!started_) {
                started_ = true;
            } else if (it_ != end_) {
                ++it_;
            }
            if (it_ == end_) return false;
            current_ = *it_;
            return true;
        }
        const T& Current() const override { return *current_; }

    private:
        It it_, end_;
        bool started_ = false;
        std::optional<T> current_;
    };
    template <class It>
    static std::unique_ptr<IEnumerator<T>> MakeRange(It b, It e) {
        return std::unique_ptr<IEnumerator<T>>(new RangeEnumerator<It>(b, e));
    }

    template <class Owner>
    class OwningRange final : public IEnumerator<T> {
    public:
        explicit OwningRange(Owner owner) : owner_(std::move(owner)) {}
        bool MoveNext() override {
            if (index_ + 1 >= owner_->size()) {
                index_ = owner_->size();
                return false;
            }
            ++index_;
            return true;
        }
        const T& Current() const override { return (*owner_)[index_]; }

    private:
        Owner owner_;
        size_t index_ = static_cast<size_t>(-1);
    };

    class GeneratorEnumerator final : public IEnumerator<T> {
    public:
        explicit GeneratorEnumerator(std::function<bool(T&)> next) : next_(std::move(next)) {}
        bool MoveNext() override {
            if (done_) return false;
            T value{};
            bool more = false;
            try {
                more = next_(value);
            } catch (...) {
                Finish();  // a failed walk is over: release what the generator holds first
                throw;
            }
            if (!more) {
                Finish();
                return false;
            }
            current_ = std::move(value);
            return true;
        }
        const T& Current() const override { return *current_; }

    private:
        void Finish() {
            done_ = true;
            next_ = nullptr;
        }
        std::function<bool(T&)> next_;
        std::optional<T> current_;
        bool done_ = false;
    };

    Factory factory_;
};

template <class T>
struct IsSequence : std::false_type {};
template <class T>
struct IsSequence<Sequence<T>> : std::true_type {};

// A sequence over any range: a Sequence as it is; a container the caller keeps is walked by
// reference (it must outlive the walks); a temporary container is copied into the sequence.
template <class Range>
auto SequenceOf(Range&& range) {
    using R = std::remove_cvref_t<Range>;
    if constexpr (IsSequence<R>::value) {
        return R(range);
    } else {
        using T = std::decay_t<decltype(*std::begin(range))>;
        if constexpr (std::is_lvalue_reference_v<Range>) {
            return Sequence<T>::FromRef(range);
        } else {
            return Sequence<T>::FromValues(std::vector<T>(std::begin(range), std::end(range)));
        }
    }
}

}  // namespace Tovarin::Scripts::Utilities::Extension
