#pragma once
// Stack conveniences: pushing many.
#include <stack>

namespace Tovarin::Scripts::Utilities::Extension {

struct StackExtensions {
    // Pushes in order, so the last element ends on top.
    template <class T, class C, class Range>
    static void PushRange(std::stack<T, C>& source, const Range& enumerable) {
        for (const auto& v : enumerable) source.push(v);
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
