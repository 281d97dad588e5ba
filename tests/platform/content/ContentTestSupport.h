#pragma once
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>

#include "platform/content/ContentRoot.h"

namespace Platform::Testing {

inline std::filesystem::path FixtureRoot() {
    return std::filesystem::path(RP_TEST_DATA_DIR) / "content" / "root";
}

// Points the content root at a folder for one test and restores the default after.
class ScopedContentRoot {
public:
    explicit ScopedContentRoot(const std::filesystem::path& root) { ContentRoot::Set(root); }
    ~ScopedContentRoot() { ContentRoot::ResetToDefault(); }
};

// A main-thread queue the worker posts into; the test drains it on its own thread.
class MainQueue {
public:
    void Post(std::function<void()> fn) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(fn));
        }
        changed_.notify_all();
    }
    // Blocks until `count` posts have arrived (no sleeping: waits on the post itself).
    void WaitForPosts(size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return queue_.size() >= count; });
    }
    size_t RunAll() {
        size_t ran = 0;
        while (true) {
            std::function<void()> fn;
            {
                std::lock_guard lock(mutex_);
                if (queue_.empty()) return ran;
                fn = std::move(queue_.front());
                queue_.pop_front();
            }
            fn();
            ++ran;
        }
    }
    std::function<void(std::function<void()>)> Poster() {
        return [this](std::function<void()> fn) { Post(std::move(fn)); };
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace Platform::Testing
