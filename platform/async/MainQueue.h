#pragma once
// The thread-safe inbox of one Scheduler (internal). It is shared, not owned, by the scheduler:
// continuations and worker jobs hold it, so a late post after the scheduler stopped is refused
// instead of touching freed memory.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Platform {
class Scheduler;
}

namespace Platform::Detail {

class MainQueue {
public:
    struct Item {
        std::uint64_t sequence;
        std::function<void()> work;
    };

    explicit MainQueue(Scheduler* owner) : owner_(owner) {}

    // False (work dropped) once the scheduler has stopped.
    bool Post(std::function<void()> work);
    std::vector<Item> TakeAll();
    bool WaitForItems(std::chrono::milliseconds timeout);
    bool HasItems();
    void Close();

    // One counter orders posted work and waits together ("start order").
    std::uint64_t NextSequence() { return sequence_.fetch_add(1, std::memory_order_relaxed); }
    Scheduler* Owner() const { return owner_; }

private:
    Scheduler* owner_;
    std::mutex mutex_;
    std::condition_variable posted_;
    std::vector<Item> items_;
    bool closed_ = false;
    std::atomic<std::uint64_t> sequence_{1};
};

}  // namespace Platform::Detail
