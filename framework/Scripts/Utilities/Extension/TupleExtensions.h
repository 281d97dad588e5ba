#pragma once
// For-each over a sequence of pairs, with the pair split into two arguments.
#include <utility>

#include "framework/Scripts/Utilities/Extension/EnumerableExtension.h"

namespace Tovarin::Scripts::Utilities::Extension {

struct TupleExtensions {
    template <class Range, class F>
    static void ForEach(const Range& tuples, F&& action) {
        EnumerableExtension::ForEach(tuples, [&action](const auto& pair) {
            const auto& [first, second] = pair;
            action(first, second);
        });
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
