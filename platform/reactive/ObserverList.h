#pragma once
// The subscriber list behind Subject and ReactiveProperty (internal).
//
// Delivery is in subscription order and never nested: a value published while subscribers
// are being called (from inside a callback) is queued and delivered after the current one
// has reached everybody, so every subscriber sees the values in publication order. A
// subscriber added during a delivery does not receive the value being delivered; one disposed
// during a delivery receives nothing more, from that moment on. An exception thrown by a
// callback propagates to the publisher; the list stays consistent and queued values are
// dropped.
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/reactive/Disposable.h"

namespace Platform::detail {

template <class T>
class ObserverList : public std::enable_shared_from_this<ObserverList<T>> {
public:
    struct Observer {
        std::function<void(const T&)> onNext;
        std::function<void(std::exception_ptr)> onError;
        std::function<void()> onCompleted;
        // Last publication this observer has seen (or was subscribed after).
        std::uint64_t seen = 0;
        bool active = true;
    };

    std::uint64_t Version() const { return version_; }
    bool Completed() const { return completed_; }
    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& o : observers_) n += o->active ? 1 : 0;
        return n;
    }

    std::shared_ptr<IDisposable> Add(std::shared_ptr<Observer> observer) {
        observer->seen = version_;
        observers_.push_back(observer);
        std::weak_ptr<ObserverList> list = this->shared_from_this();
        std::weak_ptr<Observer> weak = observer;
        return Disposable::Create([list, weak] {
            auto o = weak.lock();
            if (!o) return;
            o->active = false;
            if (auto l = list.lock()) l->Compact();
        });
    }

    void Publish(const T& value) {
        if (completed_) return;
        pending_.push_back(Pending{++version_, value, nullptr, false});
        Drain();
    }

    void Error(std::exception_ptr error) {
        if (completed_) return;
        completed_ = true;
        pending_.push_back(Pending{++version_, std::nullopt, error, false});
        Drain();
    }

    void Complete() {
        if (completed_) return;
        completed_ = true;
        pending_.push_back(Pending{++version_, std::nullopt, nullptr, true});
        Drain();
    }

    // Drops every observer (the source is going away); their handles become no-ops.
    void Clear() {
        for (auto& o : observers_) o->active = false;
        pending_.clear();
        if (!delivering_) observers_.clear();
    }

private:
    struct Pending {
        std::uint64_t version;
        std::optional<T> value;
        std::exception_ptr error;
        bool completed;
    };

    void Drain() {
        if (delivering_) return;
        delivering_ = true;
        struct Reset {
            ObserverList* list;
            ~Reset() {
                list->delivering_ = false;
                list->pending_.clear();
                list->Compact();
            }
        } reset{this};
        while (!pending_.empty()) {
            Pending item = std::move(pending_.front());
            pending_.pop_front();
            // Indexing, not iterators: callbacks may append observers.
            for (std::size_t i = 0; i < observers_.size(); ++i) {
                std::shared_ptr<Observer> o = observers_[i];
                if (!o->active || o->seen >= item.version) continue;
                o->seen = item.version;
                if (item.value) {
                    if (o->onNext) o->onNext(*item.value);
                } else if (item.error) {
                    o->active = false;
                    if (o->onError) o->onError(item.error);
                } else {
                    o->active = false;
                    if (o->onCompleted) o->onCompleted();
                }
            }
        }
    }

    void Compact() {
        if (delivering_) return;
        std::erase_if(observers_, [](const std::shared_ptr<Observer>& o) { return !o->active; });
    }

    std::vector<std::shared_ptr<Observer>> observers_;
    std::deque<Pending> pending_;
    std::uint64_t version_ = 0;
    bool delivering_ = false;
    bool completed_ = false;
};

}  // namespace Platform::detail
