#pragma once
// Helpers for grids (one line read lazily or filled) and one-dimensional arrays. Lazy results
// read the grid while walked, so it must outlive them.
#include <functional>
#include <vector>

#include "framework/Scripts/Utilities/Extension/Array2D.h"
#include "framework/Scripts/Utilities/Extension/ListExtensions.h"
#include "framework/Scripts/Utilities/Extension/Sequence.h"
#include "platform/core/Errors.h"

namespace Tovarin::Scripts::Utilities::Extension {

struct ArrayUtil {
    // Lazy: array(x, 0), array(x, 1), ...; an `x` outside the first dimension fails at the
    // first advance, unless the second dimension is empty.
    template <class T>
    static Sequence<T> ValuesAtX(const Array2D<T>& array, int x) {
        const Array2D<T>* grid = &array;
        return Sequence<T>::Generate([grid, x] {
            return std::function<bool(T&)>([grid, x, i = 0](T& out) mutable {
                if (i >= grid->GetLength(1)) return false;
                out = (*grid)(x, i++);
                return true;
            });
        });
    }
    // Lazy: array(0, y), array(1, y), ...
    template <class T>
    static Sequence<T> ValuesAtY(const Array2D<T>& array, int y) {
        const Array2D<T>* grid = &array;
        return Sequence<T>::Generate([grid, y] {
            return std::function<bool(T&)>([grid, y, i = 0](T& out) mutable {
                if (i >= grid->GetLength(0)) return false;
                out = (*grid)(i++, y);
                return true;
            });
        });
    }

    // Stores `val` into every cell of line x; an out-of-range x fails on the first store,
    // before any cell has changed.
    template <class T>
    static void SetValuesAtX(Array2D<T>& array, int x, const T& val) {
        for (int i = 0; i < array.GetLength(1); ++i) array(x, i) = val;
    }
    template <class T>
    static void SetValuesAtY(Array2D<T>& array, int y, const T& val) {
        for (int i = 0; i < array.GetLength(0); ++i) array(i, y) = val;
    }

    // The element at position length - 1: the last one, not the one before it. An empty array
    // fails out of range.
    template <class T>
    static const T& SecondLast(const std::vector<T>& array) {
        if (array.empty()) throw Platform::OutOfRangeError(kOutsideArrayBounds);
        return array[array.size() - 1];
    }

    // `count` new instances (a distinct object per position for shared pointers); a negative
    // count fails.
    template <class T>
    static std::vector<T> MakeNew(int count) {
        if (count < 0)
            throw Platform::ArithmeticOverflowError(
                "Arithmetic operation resulted in an overflow.");
        std::vector<T> out;
        out.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) out.push_back(detail::NewInstance<T>::Make());
        return out;
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
