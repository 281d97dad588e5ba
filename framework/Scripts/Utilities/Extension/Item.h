#pragma once
// Ready-made one-argument functions to pass to queries instead of writing one at the call.
#include <utility>

#include "framework/Scripts/Utilities/Extension/Values.h"

namespace Tovarin::Scripts::Utilities::Extension {

struct Item {
    // The argument itself, unchanged.
    template <class T>
    static T S(T item) {
        return item;
    }
    static bool IsTrue(bool item) { return item; }
    static bool IsFalse(bool item) { return !item; }
    // For nullable types only (pointers, shared pointers, optionals).
    template <class T>
    requires(kIsNullable<T>) static bool IsNull(const T& item) { return IsNullValue(item); }
    template <class T>
    requires(kIsNullable<T>) static bool IsNotNull(const T& item) { return !IsNullValue(item); }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
