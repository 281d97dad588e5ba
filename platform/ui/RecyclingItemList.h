#pragma once
// RecyclingItemList<T>: the models behind a recycling view. ResetItems replaces them all and
// tells the view the new count (which refills the visible cells); the view's hooks read the
// model of a cell with operator[] / At. The view must outlive the list's calls (hold the list
// in the component that owns the view). Main thread only.
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/ui/RecyclingListView.h"

namespace Platform {

template <class T>
class RecyclingItemList {
public:
    explicit RecyclingItemList(RecyclingListView* view) : view_(view) {}

    int Count() const { return static_cast<int>(items_.size()); }
    // OutOfRangeError outside 0..Count()-1.
    const T& At(int index) const {
        if (index < 0 || index >= Count())
            throw OutOfRangeError("Item index " + std::to_string(index) +
                                  " is outside the list of " + std::to_string(Count()));
        return items_[static_cast<std::size_t>(index)];
    }
    const T& operator[](int index) const { return At(index); }
    const std::vector<T>& Items() const { return items_; }

    void ResetItems(std::vector<T> items) {
        items_ = std::move(items);
        if (view_) view_->ResetItems(Count());
    }

private:
    RecyclingListView* view_;
    std::vector<T> items_;
};

}  // namespace Platform
