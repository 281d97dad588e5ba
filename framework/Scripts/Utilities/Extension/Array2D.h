#pragma once
// A rectangular two-dimensional array: grid(x, y) with x in the first dimension and y in the
// second, both from 0. Every element access tests both indexes and fails with an out-of-range
// error ("Index was outside the bounds of the array.") touching nothing.
#include <initializer_list>
#include <vector>

#include "platform/core/Errors.h"

namespace Tovarin::Scripts::Utilities::Extension {

inline const char* kOutsideArrayBounds = "Index was outside the bounds of the array.";

template <class T>
class Array2D {
public:
    Array2D() = default;
    Array2D(int length0, int length1)
        : length0_(Checked(length0)),
          length1_(Checked(length1)),
          cells_(static_cast<size_t>(length0_) * static_cast<size_t>(length1_)) {}
    // Rows of equal length, row i becoming first index i.
    Array2D(std::initializer_list<std::initializer_list<T>> rows) {
        length0_ = static_cast<int>(rows.size());
        length1_ = rows.size() ? static_cast<int>(rows.begin()->size()) : 0;
        for (const auto& row : rows) {
            if (static_cast<int>(row.size()) != length1_)
                throw Platform::InvalidOperationError(
                    "Rows of a rectangular array differ in length");
            cells_.insert(cells_.end(), row.begin(), row.end());
        }
    }

    // The length of dimension 0 or 1.
    int GetLength(int dimension) const {
        if (dimension == 0) return length0_;
        if (dimension == 1) return length1_;
        throw Platform::OutOfRangeError(kOutsideArrayBounds);
    }
    int Length() const { return length0_ * length1_; }

    const T& operator()(int x, int y) const { return cells_[Index(x, y)]; }
    T& operator()(int x, int y) { return cells_[Index(x, y)]; }

    bool operator==(const Array2D& other) const {
        return length0_ == other.length0_ && length1_ == other.length1_ && cells_ == other.cells_;
    }

private:
    static int Checked(int length) {
        if (length < 0)
            throw Platform::ArithmeticOverflowError(
                "Arithmetic operation resulted in an overflow.");
        return length;
    }
    size_t Index(int x, int y) const {
        if (x < 0 || x >= length0_ || y < 0 || y >= length1_)
            throw Platform::OutOfRangeError(kOutsideArrayBounds);
        return static_cast<size_t>(x) * static_cast<size_t>(length1_) + static_cast<size_t>(y);
    }
    int length0_ = 0;
    int length1_ = 0;
    std::vector<T> cells_;
};

}  // namespace Tovarin::Scripts::Utilities::Extension
