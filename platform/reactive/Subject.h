#pragma once
// A source of values that code pushes into and others subscribe to.
//
// OnNext delivers to every subscriber in subscription order (see ObserverList.h for
// re-entrancy: values published from inside a callback are queued, never nested). OnError or
// OnCompleted ends the subject: each subscriber gets it once, later OnNext calls are ignored,
// and a later Subscribe receives the end at once. A subscriber without an error callback
// has the error written to the engine console. Destroying the subject drops its subscribers
// (their handles become no-ops). Main thread only.
#include <exception>
#include <functional>
#include <memory>

#include "platform/core/Console.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/ObserverList.h"

namespace Platform {

// The value of a subject that only signals that something happened.
struct Unit {
    friend bool operator==(Unit, Unit) { return true; }
};

template <class T>
class Subject {
public:
    Subject() : list_(std::make_shared<detail::ObserverList<T>>()) {}
    ~Subject() { list_->Clear(); }
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) { list_->Publish(value); }
    void OnError(std::exception_ptr error) {
        if (list_->Completed()) return;
        completedByError_ = true;
        lastError_ = error;
        list_->Error(error);
    }
    void OnCompleted() { list_->Complete(); }

    std::shared_ptr<IDisposable> Subscribe(std::function<void(const T&)> onNext,
                                           std::function<void(std::exception_ptr)> onError = {},
                                           std::function<void()> onCompleted = {}) const {
        if (!onError) onError = &LogError;
        if (list_->Completed()) {
            if (completedByError_) {
                onError(lastError_);
            } else if (onCompleted) {
                onCompleted();
            }
            return Disposable::Empty();
        }
        auto observer = std::make_shared<typename detail::ObserverList<T>::Observer>();
        observer->onNext = std::move(onNext);
        observer->onError = std::move(onError);
        observer->onCompleted = std::move(onCompleted);
        return list_->Add(std::move(observer));
    }

    bool HasObservers() const { return list_->Count() > 0; }
    std::size_t ObserverCount() const { return list_->Count(); }
    bool IsCompleted() const { return list_->Completed(); }

private:
    static void LogError(std::exception_ptr error) {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Console::Exception(e.what());
        } catch (...) {
            Console::Exception("unknown error in a subject");
        }
    }

    std::shared_ptr<detail::ObserverList<T>> list_;
    bool completedByError_ = false;
    std::exception_ptr lastError_;
};

}  // namespace Platform
