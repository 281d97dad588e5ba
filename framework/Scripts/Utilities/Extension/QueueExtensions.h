#pragma once
// Queue conveniences: several elements off the front into a list, many onto the back.
#include <queue>
#include <vector>

#include "platform/core/Errors.h"

namespace Tovarin::Scripts::Utilities::Extension {

struct QueueExtensions {
    // Takes `count` elements off the front into a new list; when the queue runs out first the
    // call fails with "Queue empty." and the elements taken stay removed.
    template <class T, class C>
    static std::vector<T> DequeueIntoList(std::queue<T, C>& queue, int count) {
        std::vector<T> out;
        for (int i = 0; i < count; ++i) {
            if (queue.empty()) throw Platform::InvalidOperationError("Queue empty.");
            out.push_back(std::move(queue.front()));
            queue.pop();
        }
        return out;
    }
    template <class T, class C, class Range>
    static void AddRange(std::queue<T, C>& queue, const Range& enu) {
        for (const auto& v : enu) queue.push(v);
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
