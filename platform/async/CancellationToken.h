#pragma once
// CancellationToken: the read side of a cancellation source (see CancellationSource.h).
//
// A default token (or None()) is never cancelled. Tokens are cheap copies that share their
// source's state, so a token may outlive the source that made it; it then simply never changes.
// Register adds a callback run once, on the thread that cancels, in registration order; when
// the token is already cancelled the callback runs at once, inside Register. The returned
// CancellationRegistration removes the callback when disposed or destroyed, so a callback
// never runs after its owner is gone. Thread-safe.
//
// Waits that are given a token end with OperationCanceledError thrown into the awaiting
// coroutine; the engine hands out one token per object and per scene (owner cancellation).
#include <cstdint>
#include <functional>
#include <memory>

namespace Platform {

namespace Detail {
class CancellationState;
}

class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<Detail::CancellationState> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    ~CancellationRegistration() { Dispose(); }
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;

    // Removes the callback if it has not run yet. Safe to call more than once.
    void Dispose();

private:
    std::weak_ptr<Detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state)
        : state_(std::move(state)) {}

    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    // False for None(): such a token never needs a registration.
    bool CanBeCanceled() const { return state_ != nullptr; }
    // Throws OperationCanceledError("The operation was canceled.") when cancelled.
    void ThrowIfCancellationRequested() const;

    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

private:
    std::shared_ptr<Detail::CancellationState> state_;
};

}  // namespace Platform
