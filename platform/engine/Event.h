#pragma once
// Event<Args...>: an ordered list of callbacks. Add returns an id (> 0) for Remove.
// Invoke calls them in the order they were added; callbacks added during an Invoke are not
// called by it, callbacks removed during it are skipped. A throwing callback propagates.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

template <class... Args>
class Event {
public:
    int Add(std::function<void(Args...)> fn) {
        entries_.push_back(
            {nextId_, std::make_shared<std::function<void(Args...)>>(std::move(fn))});
        return nextId_++;
    }
    bool Remove(int id) {
        for (auto& e : entries_)
            if (e.id == id && e.fn) {
                e.fn = nullptr;
                dirty_ = true;
                if (depth_ == 0) Compact();
                return true;
            }
        return false;
    }
    void Invoke(Args... args) {
        ++depth_;
        struct Guard {
            Event* e;
            ~Guard() {
                if (--e->depth_ == 0 && e->dirty_) e->Compact();
            }
        } guard{this};
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!entries_[i].fn) continue;
            auto fn = entries_[i].fn;  // shared: the entry may be removed while it runs
            (*fn)(args...);
        }
    }
    size_t Count() const {
        return std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return bool(e.fn); });
    }
    void Clear() {
        for (auto& e : entries_) e.fn = nullptr;
        dirty_ = true;
        if (depth_ == 0) Compact();
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<std::function<void(Args...)>> fn;
    };
    void Compact() {
        std::erase_if(entries_, [](auto& e) { return !e.fn; });
        dirty_ = false;
    }
    std::vector<Entry> entries_;
    int nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace Platform
