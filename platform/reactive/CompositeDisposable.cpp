#include "platform/reactive/CompositeDisposable.h"

#include <algorithm>

namespace Platform {

CompositeDisposable::~CompositeDisposable() {
    Dispose();
}

void CompositeDisposable::Add(std::shared_ptr<IDisposable> item) {
    if (!item) return;
    if (disposed_) {
        item->Dispose();
        return;
    }
    items_.push_back(std::move(item));
}

bool CompositeDisposable::Remove(const std::shared_ptr<IDisposable>& item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return false;
    std::shared_ptr<IDisposable> held = std::move(*it);
    items_.erase(it);
    held->Dispose();
    return true;
}

void CompositeDisposable::Clear() {
    DisposeItems();
}

void CompositeDisposable::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    DisposeItems();
}

void CompositeDisposable::DisposeItems() {
    // Swapped out first: items may add to or remove from the group while being disposed.
    // After Dispose() such additions are disposed at once; after Clear() they stay.
    std::vector<std::shared_ptr<IDisposable>> items;
    items.swap(items_);
    for (auto& item : items) item->Dispose();
}

}  // namespace Platform
