#pragma once
// A read-only list view: reads by position and count, offers no change. A view over a list
// the caller keeps shows later changes to it; a view over its own copy never changes.
#include <memory>
#include <vector>

#include "platform/core/Errors.h"

namespace Tovarin::Scripts::Utilities::Extension {

template <class T>
class ReadOnlyCollection {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    // A view over `list`, which must outlive the view.
    static ReadOnlyCollection Over(const std::vector<T>& list) {
        return ReadOnlyCollection(
            std::shared_ptr<const std::vector<T>>(std::shared_ptr<const std::vector<T>>(), &list));
    }
    // A view over its own copy of `values`.
    static ReadOnlyCollection Owning(std::vector<T> values) {
        return ReadOnlyCollection(std::make_shared<const std::vector<T>>(std::move(values)));
    }

    int Count() const { return static_cast<int>(list_->size()); }
    size_t size() const { return list_->size(); }
    bool empty() const { return list_->empty(); }
    // Out-of-range positions fail with an out-of-range error.
    const T& operator[](int index) const {
        if (index < 0 || static_cast<size_t>(index) >= list_->size())
            throw Platform::OutOfRangeError(
                "Index was out of range. Must be non-negative and less than the size of the "
                "collection. (Parameter 'index')");
        return (*list_)[static_cast<size_t>(index)];
    }
    bool Contains(const T& value) const {
        for (const auto& v : *list_)
            if (v == value) return true;
        return false;
    }
    const_iterator begin() const { return list_->begin(); }
    const_iterator end() const { return list_->end(); }

private:
    explicit ReadOnlyCollection(std::shared_ptr<const std::vector<T>> list)
        : list_(std::move(list)) {}
    std::shared_ptr<const std::vector<T>> list_;
};

}  // namespace Tovarin::Scripts::Utilities::Extension
