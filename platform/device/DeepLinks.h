#pragma once
// DeepLinks: the address the application was opened with, and the links that reach it while it
// runs. The launch address comes from the command line (--deep-link); Activate() is how a link
// arrives later (the platform, or a test). A link is only handed on as text: nothing here opens,
// fetches or runs it. The host registers one in Application::Services(). Main thread only.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

class DeepLinks {
public:
    explicit DeepLinks(std::string launchUrl = {}) : absoluteUrl_(std::move(launchUrl)) {}

    // The latest link that opened the application (empty when none did).
    const std::string& AbsoluteUrl() const { return absoluteUrl_; }

    // Listeners of links that arrive while running; returns an id for RemoveListener.
    int AddListener(std::function<void(const std::string&)> listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        for (auto& entry : listeners_)
            if (entry.id == id) entry.fn = nullptr;
    }

    // A link reached the running application: it becomes the absolute address and every
    // listener hears it, in the order they were added.
    void Activate(const std::string& url) {
        absoluteUrl_ = url;
        const auto listeners = listeners_;
        for (const auto& entry : listeners)
            if (entry.fn) entry.fn(url);
    }

private:
    struct Entry {
        int id;
        std::function<void(const std::string&)> fn;
    };
    std::string absoluteUrl_;
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace Platform
