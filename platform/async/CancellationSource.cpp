/*
 * Keeps registered callbacks in a list behind a mutex until the first Cancel sets the flag, takes
 * the whole list and runs it with the lock released. Tokens and sources share that state through
 * shared pointers, while a registration holds a weak pointer plus an id, so it never keeps the
 * state alive. Id 0 stands for "nothing registered" throughout. A linked source is an ordinary one
 * whose state also owns its registrations on the parents.
 */
#include "platform/async/CancellationSource.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/async/CancellationState.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"

namespace Platform {

namespace Detail {

std::uint64_t CancellationState::Add(std::function<void()>& callback) {
    {
        std::lock_guard lock(mutex_);
        // Checked under the same lock Cancel uses for its swap: the callback either lands in the
        // list Cancel takes or finds the flag set. Without the lock it could be added after the
        // swap and never run.
        if (!canceled_.load(std::memory_order_relaxed)) {
            const std::uint64_t id = nextId_++;
            callbacks_.emplace_back(id, std::move(callback));
            return id;
        }
    }
    // The lock is already released, so the callback may call back into this state without
    // deadlocking. An exception from it reaches the caller of Register, whereas Cancel catches and
    // logs.
    callback();
    return 0;
}

void CancellationState::Remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(callbacks_.begin(), callbacks_.end(),
                           [id](const auto& entry) { return entry.first == id; });
    if (it != callbacks_.end()) callbacks_.erase(it);
}

void CancellationState::Cancel() {
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    {
        std::lock_guard lock(mutex_);
        if (canceled_.load(std::memory_order_relaxed)) return;
        canceled_.store(true, std::memory_order_release);
        callbacks.swap(callbacks_);
    }
    for (auto& [id, callback] : callbacks) {
        try {
            callback();
        } catch (const std::exception& e) {
            Console::Exception(std::string("Cancellation callback failed: ") + e.what());
        } catch (...) {
            Console::Exception("Cancellation callback failed with an unknown exception");
        }
    }
}

void CancellationState::KeepLink(CancellationRegistration registration) {
    std::lock_guard lock(mutex_);
    links_.push_back(std::move(registration));
}

}  // namespace Detail

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // The old callback must be removed first, since overwriting the id would leave it
        // registered with no handle to remove it.
        Dispose();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void CancellationRegistration::Dispose() {
    if (id_ == 0) return;
    if (auto state = state_.lock()) state->Remove(id_);
    state_.reset();
    id_ = 0;
}

bool CancellationToken::IsCancellationRequested() const {
    return state_ != nullptr && state_->IsCanceled();
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledError("The operation was canceled.");
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback) return {};
    const std::uint64_t id = state_->Add(callback);
    if (id == 0) return {};
    return CancellationRegistration(state_, id);
}

CancellationSource::CancellationSource() : state_(std::make_shared<Detail::CancellationState>()) {}

void CancellationSource::Cancel() const {
    state_->Cancel();
}

bool CancellationSource::IsCancellationRequested() const {
    return state_->IsCanceled();
}

CancellationSource CancellationSource::CreateLinked(const std::vector<CancellationToken>& parents) {
    CancellationSource linked;
    // The parents' callbacks hold the linked state weakly, so a long-lived parent does not keep it
    // alive.
    std::weak_ptr<Detail::CancellationState> weak = linked.state_;
    for (const auto& parent : parents) {
        // For a parent that is already cancelled this runs at once, so the linked source is
        // returned cancelled and the stored registration is empty.
        auto registration = parent.Register([weak] {
            if (auto state = weak.lock()) state->Cancel();
        });
        linked.state_->KeepLink(std::move(registration));
    }
    return linked;
}

}  // namespace Platform
