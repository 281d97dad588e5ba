#pragma once
// A queue whose Dequeue returns the element of greatest priority, and among equal priorities
// the one enqueued first. Entries are kept sorted ascending under the queue's comparer, which
// reports equal priorities as "greater" (0 becomes 1): a new entry goes before every entry of
// equal priority, so the earliest of them sits last and leaves first.
#include <functional>
#include <utility>
#include <vector>

#include "framework/Scripts/Utilities/Extension/Values.h"
#include "platform/core/Errors.h"

namespace Tovarin::Scripts::Utilities::Extension {

template <class TElement, class TPriority>
class PriorityQueue final {
public:
    using Comparison = std::function<int(const TPriority&, const TPriority&)>;

    // The default comparer of TPriority.
    PriorityQueue() : PriorityQueue(Comparison(&DefaultCompare<TPriority>)) {}
    // A function giving negative, zero or positive.
    explicit PriorityQueue(Comparison comparison)
        : compare_([comparison = std::move(comparison)](const TPriority& a, const TPriority& b) {
              const int c = comparison(a, b);
              return c == 0 ? 1 : c;
          }) {}
    // A comparer object with Compare(a, b).
    template <class Comparer>
    requires requires(const Comparer& c, const TPriority& p) {
        { c.Compare(p, p) } -> std::convertible_to<int>;
    }
    explicit PriorityQueue(Comparer comparer)
        : PriorityQueue(Comparison([comparer](const TPriority& a, const TPriority& b) {
              return comparer.Compare(a, b);
          })) {}

    int Count() const { return static_cast<int>(items_.size()); }

    // A null priority fails with an argument-missing error and adds nothing.
    void Enqueue(TElement element, TPriority priority) {
        if (IsNullValue(priority))
            throw Platform::ArgumentMissingError("Value cannot be null. (Parameter 'key')");
        size_t lo = 0, hi = items_.size();
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (compare_(items_[mid].first, priority) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(lo),
                      std::make_pair(std::move(priority), std::move(element)));
    }

    // Removes the next entry and returns its element; an empty queue fails out of range.
    TElement Dequeue() {
        TElement element = Last().second;
        items_.pop_back();
        return element;
    }
    // The next entry's element, kept in the queue; an empty queue fails out of range.
    const TElement& Peek() const { return Last().second; }

private:
    const std::pair<TPriority, TElement>& Last() const {
        if (items_.empty())
            throw Platform::OutOfRangeError(
                "Index was out of range. Must be non-negative and less than the size of the "
                "collection. (Parameter 'index')");
        return items_.back();
    }
    Comparison compare_;
    std::vector<std::pair<TPriority, TElement>> items_;
};

}  // namespace Tovarin::Scripts::Utilities::Extension
