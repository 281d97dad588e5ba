#pragma once
// Probe sequences for the collection tests: they count what is done to them (obtain, advance,
// release) and write it to a shared log, so laziness, restarts, advance counts and release
// order can be checked.
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/Scripts/Utilities/Extension/Sequence.h"

namespace Probes {

using Tovarin::Scripts::Utilities::Extension::IEnumerator;
using Tovarin::Scripts::Utilities::Extension::Sequence;

struct Counts {
    int obtained = 0;
    int advanced = 0;
    int released = 0;
    int Live() const { return obtained - released; }
};

template <class T>
class Probe {
public:
    Probe(std::string name, std::vector<T> items, std::vector<std::string>* log = nullptr)
        : state_(std::make_shared<State>()) {
        state_->name = std::move(name);
        state_->items = std::move(items);
        state_->log = log;
    }
    // MoveNext fails when asked for the element at `index`.
    Probe& FailAt(int index) {
        state_->failAt = index;
        return *this;
    }

    Sequence<T> Seq() const {
        auto state = state_;
        return Sequence<T>([state] {
            ++state->counts.obtained;
            state->Note("get");
            return std::unique_ptr<IEnumerator<T>>(new Enumerator(state));
        });
    }
    const Counts& counts() const { return state_->counts; }

private:
    struct State {
        std::string name;
        std::vector<T> items;
        std::vector<std::string>* log = nullptr;
        int failAt = -1;
        Counts counts;
        void Note(const std::string& what) {
            if (log) log->push_back(name + "." + what);
        }
    };
    class Enumerator final : public IEnumerator<T> {
    public:
        explicit Enumerator(std::shared_ptr<State> s) : s_(std::move(s)) {}
        ~Enumerator() override {
            ++s_->counts.released;
            s_->Note("release");
        }
        bool MoveNext() override {
            ++s_->counts.advanced;
            if (static_cast<int>(next_) == s_->failAt)
                throw std::runtime_error(s_->name + " failed");
            if (next_ >= s_->items.size()) {
                s_->Note("end");
                return false;
            }
            cur_ = s_->items[next_++];
            s_->Note("next");
            return true;
        }
        const T& Current() const override { return cur_; }

    private:
        std::shared_ptr<State> s_;
        size_t next_ = 0;
        T cur_{};
    };
    std::shared_ptr<State> state_;
};

// Takes the first `n` elements of a walk, then abandons it.
template <class S>
auto TakeN(const S& seq, int n) {
    std::vector<typename S::value_type> out;
    if (n <= 0) return out;
    for (const auto& v : seq) {
        out.push_back(v);
        if (static_cast<int>(out.size()) >= n) break;
    }
    return out;
}

// Sequences from literal lists, and the text of the error a call raises.
template <class T>
Tovarin::Scripts::Utilities::Extension::Sequence<T> Of(std::vector<T> v) {
    return Tovarin::Scripts::Utilities::Extension::Sequence<T>::FromValues(std::move(v));
}

template <class F>
std::string ErrorText(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace Probes
