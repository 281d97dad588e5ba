#pragma once
// Disposable resources: subscriptions and anything else that must be released once.
//
// Dispose() is idempotent: the first call releases, later calls do nothing. Dropping the last
// reference to a subscription handle does NOT dispose it (a subscription whose handle is
// ignored stays active for the lifetime of its source); keep the handle, or add it to a
// CompositeDisposable, to end it. Main thread only.
#include <functional>
#include <memory>

namespace Platform {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

// Runs an action on the first Dispose().
class Disposable final : public IDisposable {
public:
    explicit Disposable(std::function<void()> action) : action_(std::move(action)) {}

    static std::shared_ptr<Disposable> Create(std::function<void()> action) {
        return std::make_shared<Disposable>(std::move(action));
    }
    // A disposable that does nothing.
    static std::shared_ptr<Disposable> Empty() { return Create(nullptr); }

    void Dispose() override {
        if (disposed_) return;
        disposed_ = true;
        // Moved out first, so an action that disposes this again (or destroys it) is safe.
        auto action = std::move(action_);
        action_ = nullptr;
        if (action) action();
    }
    bool IsDisposed() const { return disposed_; }

private:
    std::function<void()> action_;
    bool disposed_ = false;
};

}  // namespace Platform
