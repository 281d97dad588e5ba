#pragma once
// An observable value.
//
// Subscribe calls the callback at once with the current value, then with every change, in
// subscription order. Setting a value equal to the current one (operator==, when T has one)
// notifies nobody; SetValueAndForceNotify always notifies. Value() is updated before anyone is
// notified. A value set from inside a callback is delivered after the current notification
// has reached every subscriber (see ObserverList.h), so each subscriber sees the values in
// order and ends on the current one. Subscribing or disposing inside a callback is safe.
// The property is neither copied nor moved (subscribers hold on to it); data classes that
// copy such members by reference hold a std::shared_ptr<ReactiveProperty<T>>. Destroying the
// property drops its subscribers. Main thread only.
//
// JSON: a property is written as its value and read by setting its value (which notifies).
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Numbers.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/ObserverList.h"

namespace Platform {

template <class T>
class ReactiveProperty {
public:
    ReactiveProperty() requires std::default_initializable<T> : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial)
        : value_(std::move(initial)), list_(std::make_shared<detail::ObserverList<T>>()) {}
    ~ReactiveProperty() { list_->Clear(); }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const { return value_; }

    void SetValue(T value) {
        if constexpr (std::equality_comparable<T>) {
            if (value == value_) return;
        }
        SetValueAndForceNotify(std::move(value));
    }
    ReactiveProperty& operator=(T value) {
        SetValue(std::move(value));
        return *this;
    }

    void SetValueAndForceNotify(T value) {
        value_ = std::move(value);
        list_->Publish(value_);
    }

    std::shared_ptr<IDisposable> Subscribe(std::function<void(const T&)> onNext) const {
        auto observer = std::make_shared<typename detail::ObserverList<T>::Observer>();
        observer->onNext = onNext;
        auto handle = list_->Add(std::move(observer));
        if (onNext) onNext(value_);
        return handle;
    }

    bool HasObservers() const { return list_->Count() > 0; }
    std::size_t ObserverCount() const { return list_->Count(); }

private:
    T value_;
    std::shared_ptr<detail::ObserverList<T>> list_;
};

template <class T, class BasicJson>
void to_json(BasicJson& json, const ReactiveProperty<T>& property) {
    if constexpr (std::is_same_v<T, float>) {
        // Shortest float text (0.3, not 0.30000001192092896); reads back to the same float.
        json = ParseNumber<double>(FormatNumber(property.Value()));
    } else {
        json = property.Value();
    }
}

template <class T, class BasicJson>
void from_json(const BasicJson& json, ReactiveProperty<T>& property) {
    property.SetValue(json.template get<T>());
}

}  // namespace Platform
