#pragma once
// Shared state behind CancellationSource and CancellationToken (internal).
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/async/CancellationToken.h"

namespace Platform::Detail {

class CancellationState {
public:
    bool IsCanceled() const { return canceled_.load(std::memory_order_acquire); }
    // Returns 0 (and runs the callback now) when already cancelled.
    std::uint64_t Add(std::function<void()>& callback);
    void Remove(std::uint64_t id);
    void Cancel();
    void KeepLink(CancellationRegistration registration);

private:
    std::mutex mutex_;
    std::atomic<bool> canceled_{false};
    std::uint64_t nextId_ = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks_;
    std::vector<CancellationRegistration> links_;
};

}  // namespace Platform::Detail
