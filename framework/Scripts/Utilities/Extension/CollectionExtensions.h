#pragma once
// Collection, stack and queue conveniences: a random element, clearing with a callback, peek,
// pop and dequeue with a fallback, conversions to a stack, a queue, a read-only view, a
// rectangular or a jagged array.
#include <map>
#include <queue>
#include <stack>
#include <vector>

#include "framework/Scripts/Utilities/Extension/Array2D.h"
#include "framework/Scripts/Utilities/Extension/EnumerableExtension.h"
#include "framework/Scripts/Utilities/Extension/ListExtensions.h"
#include "framework/Scripts/Utilities/Extension/ReadOnlyCollection.h"
#include "platform/core/Errors.h"
#include "platform/core/Random.h"

namespace Tovarin::Scripts::Utilities::Extension {

struct CollectionExtensions {
    // The element at one draw of the engine's generator in [0, count); an empty list fails out
    // of range.
    template <class T>
    static const T& Choice(const std::vector<T>& list) {
        const int p = Platform::Random::Range(0, static_cast<int>(list.size()));
        if (p < 0 || static_cast<size_t>(p) >= list.size())
            throw Platform::OutOfRangeError(kIndexOutOfRange);
        return list[static_cast<size_t>(p)];
    }

    // Calls `action` on every element, then empties the collection; a failing action leaves it
    // as it was.
    template <class C, class F>
    static void Clear(C& collection, F&& action) {
        EnumerableExtension::ForEach(collection, action);
        collection.clear();
    }

    // The last element ends on top.
    template <class Range>
    static auto ToStack(const Range& enumerable) {
        std::stack<std::decay_t<decltype(*std::begin(enumerable))>> out;
        for (const auto& v : enumerable) out.push(v);
        return out;
    }
    // The first element ends at the front.
    template <class Range>
    static auto ToQueue(const Range& enumerable) {
        std::queue<std::decay_t<decltype(*std::begin(enumerable))>> out;
        for (const auto& v : enumerable) out.push(v);
        return out;
    }

    // The fallbacks (the default value, or one call of `valueFactory`) are used only when the
    // container is empty, and are not put into it.
    template <class T, class C>
    static T PeekOrDefault(const std::stack<T, C>& stack) {
        return stack.empty() ? T{} : stack.top();
    }
    template <class T, class C, class F>
    static T PeekOrDefault(const std::stack<T, C>& stack, F&& valueFactory) {
        return stack.empty() ? T(valueFactory()) : stack.top();
    }
    template <class T, class C>
    static T PopOrDefault(std::stack<T, C>& stack) {
        if (stack.empty()) return T{};
        T top = std::move(stack.top());
        stack.pop();
        return top;
    }
    template <class T, class C, class F>
    static T PopOrDefault(std::stack<T, C>& stack, F&& valueFactory) {
        if (stack.empty()) return valueFactory();
        T top = std::move(stack.top());
        stack.pop();
        return top;
    }
    template <class T, class C>
    static T PeekOrDefault(const std::queue<T, C>& queue) {
        return queue.empty() ? T{} : queue.front();
    }
    template <class T, class C, class F>
    static T PeekOrDefault(const std::queue<T, C>& queue, F&& valueFactory) {
        return queue.empty() ? T(valueFactory()) : queue.front();
    }
    template <class T, class C>
    static T DequeueOrDefault(std::queue<T, C>& queue) {
        if (queue.empty()) return T{};
        T front = std::move(queue.front());
        queue.pop();
        return front;
    }
    template <class T, class C, class F>
    static T DequeueOrDefault(std::queue<T, C>& queue, F&& valueFactory) {
        if (queue.empty()) return valueFactory();
        T front = std::move(queue.front());
        queue.pop();
        return front;
    }

    // A view that reads the array by position and shows later changes to it.
    template <class T>
    static ReadOnlyCollection<T> AsReadOnly(const std::vector<T>& array) {
        return ReadOnlyCollection<T>::Over(array);
    }

    // Rows of one common length (at least one row) into a rectangular array.
    template <class T>
    static Array2D<T> To2DArray(const std::vector<std::vector<T>>& source) {
        std::map<size_t, int> lengths;
        for (const auto& row : source) ++lengths[row.size()];
        if (lengths.size() != 1)
            throw Platform::InvalidOperationError("The given jagged array is not rectangular");
        Array2D<T> out(static_cast<int>(source.size()), static_cast<int>(lengths.begin()->first));
        for (size_t i = 0; i < source.size(); ++i)
            for (size_t j = 0; j < source[i].size(); ++j)
                out(static_cast<int>(i), static_cast<int>(j)) = source[i][j];
        return out;
    }

    template <class T>
    static std::vector<std::vector<T>> ToJaggedArray(const Array2D<T>& source) {
        std::vector<std::vector<T>> out;
        for (int i = 0; i < source.GetLength(0); ++i) {
            std::vector<T> row;
            for (int j = 0; j < source.GetLength(1); ++j) row.push_back(source(i, j));
            out.push_back(std::move(row));
        }
        return out;
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
