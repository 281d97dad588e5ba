#pragma once
// Array helpers: a grid walked row by row, an arch order, extremes by distance, the smallest
// element, a walk with positions, and an element-wise hash and equality. Arrays are
// std::vector; lazy results read the array while walked, so it must outlive them.
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/Scripts/Utilities/Extension/Array2D.h"
#include "framework/Scripts/Utilities/Extension/ListExtensions.h"
#include "framework/Scripts/Utilities/Extension/Sequence.h"
#include "framework/Scripts/Utilities/Extension/Values.h"

namespace Tovarin::Scripts::Utilities::Extension {

struct ArrayExtensions {
    // Lazy: (0,0), (0,1), ... (1,0), ...: the second index varies fastest.
    template <class T>
    static Sequence<T> XYIter(const Array2D<T>& array) {
        const Array2D<T>* grid = &array;
        return Sequence<T>::Generate([grid] {
            return std::function<bool(T&)>([grid, x = 0, y = 0](T& out) mutable {
                while (x < grid->GetLength(0)) {
                    if (y < grid->GetLength(1)) {
                        out = (*grid)(x, y++);
                        return true;
                    }
                    ++x;
                    y = 0;
                }
                return false;
            });
        });
    }

    // Lazy: the even positions upwards, then the odd ones from the last down to 1
    // (a, b, c, d, e gives a, c, e, d, b).
    template <class T>
    static Sequence<T> CurveOrder(const std::vector<T>& listToOrder) {
        const std::vector<T>* list = &listToOrder;
        return Sequence<T>::Generate([list] {
            return std::function<bool(T&)>(
                [list, index = std::int64_t{0}, outward = true](T& out) mutable {
                    const auto length = static_cast<std::int64_t>(list->size());
                    if (outward) {
                        if (index < length) {
                            out = (*list)[static_cast<size_t>(index)];
                            index += 2;
                            return true;
                        }
                        outward = false;
                        index = length % 2 == 0 ? length - 1 : length - 2;
                    }
                    if (index < 1 || index >= length) return false;
                    out = (*list)[static_cast<size_t>(index)];
                    index -= 2;
                    return true;
                });
        });
    }

    // The element with the smallest distance; distances start at the largest finite float.
    template <class T, class F>
    static T MinObj(const std::vector<T>& enumeration, F&& distanceFunc) {
        return ListExtensions::MinObj(enumeration, distanceFunc);
    }
    // The element with the greatest distance; distances start at the lowest finite value of
    // the distance type; for nullable elements the first is always taken.
    template <class T, class F>
    static T MaxObj(const std::vector<T>& array, F&& distanceFunc) {
        return ListExtensions::MaxObj(array, distanceFunc);
    }
    // The smallest element itself (not its position); the default value when empty.
    template <class T>
    static T MinIndex(const std::vector<T>& array) {
        return ListExtensions::MinIndex(array);
    }

    template <class T, class F>
    static void ForEachIndex(const std::vector<T>& array, F&& handler) {
        ListExtensions::ForEachIndex(array, handler);
    }

    // length, then value * 314159 + hash per element, wrapping at 32 bits.
    template <class T>
    static std::int32_t GetArrayHashCode(const std::vector<T>& array) {
        auto value = static_cast<std::uint32_t>(array.size());
        for (const auto& element : array)
            value = value * 314159u + static_cast<std::uint32_t>(DefaultHash(element));
        return static_cast<std::int32_t>(value);
    }

    template <class T>
    static bool ArrayEquals(const std::vector<T>& array, const std::vector<T>& otherArray) {
        if (array.size() != otherArray.size()) return false;
        for (size_t i = 0; i < array.size(); ++i)
            if (!DefaultEquals(array[i], otherArray[i])) return false;
        return true;
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
