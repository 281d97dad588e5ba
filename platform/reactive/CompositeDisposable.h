#pragma once
// A group of disposables released together.
//
// Dispose() disposes every item in the order they were added and marks the group disposed:
// an item added afterwards is disposed at once. Clear() disposes the items held when it is
// called but keeps the group usable. Items may add to or remove from the group while it disposes
// them. The destructor disposes whatever is still held, so callbacks owned by a destroyed object
// cannot outlive it. Main thread only.
#include <memory>
#include <vector>

#include "platform/reactive/Disposable.h"

namespace Platform {

class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    ~CompositeDisposable() override;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    // Null items are ignored.
    void Add(std::shared_ptr<IDisposable> item);
    // Disposes and removes the item; false when the group does not hold it.
    bool Remove(const std::shared_ptr<IDisposable>& item);
    void Clear();
    void Dispose() override;

    std::size_t Count() const { return items_.size(); }
    bool IsDisposed() const { return disposed_; }

private:
    void DisposeItems();

    std::vector<std::shared_ptr<IDisposable>> items_;
    bool disposed_ = false;
};

// Adds `item` to `group` and returns it, for chaining after Subscribe(...).
template <class D>
std::shared_ptr<D> AddTo(std::shared_ptr<D> item, CompositeDisposable& group) {
    group.Add(item);
    return item;
}

}  // namespace Platform
