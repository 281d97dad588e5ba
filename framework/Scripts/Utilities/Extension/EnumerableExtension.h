#pragma once
// For-each over any sequence or range. The enumerator (iterator) is released when the walk ends
// or when the action or the sequence fails; the failure passes on unchanged.
#include <utility>

namespace Tovarin::Scripts::Utilities::Extension {

struct EnumerableExtension {
    template <class Range, class F>
    static void ForEach(const Range& enumerable, F&& action) {
        for (const auto& item : enumerable) action(item);
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
