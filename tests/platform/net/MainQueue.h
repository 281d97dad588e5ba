#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/net/HttpClient.h"

// Stands in for the main-thread scheduler: workers post, the test thread runs the closures.
class MainQueue {
public:
    Platform::MainThreadPost Poster() {
        return [this](std::function<void()> fn) {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(fn));
            ready_.notify_all();
        };
    }

    // Runs posted closures until done() holds. False when nothing arrives for a long while, so a
    // broken client fails the test instead of hanging it.
    bool RunUntil(const std::function<bool()>& done) {
        while (!done()) {
            std::function<void()> next;
            {
                std::unique_lock lock(mutex_);
                if (!ready_.wait_for(lock, std::chrono::seconds(20),
                                     [&] { return !queue_.empty(); }))
                    return false;
                next = std::move(queue_.front());
                queue_.pop_front();
            }
            next();
        }
        return true;
    }

    // Runs what is queued now.
    void Drain() {
        for (;;) {
            std::function<void()> next;
            {
                std::lock_guard lock(mutex_);
                if (queue_.empty()) return;
                next = std::move(queue_.front());
                queue_.pop_front();
            }
            next();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
};
