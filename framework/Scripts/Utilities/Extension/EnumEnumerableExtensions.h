#pragma once
// Walks over enumeration values that skip the values the type excludes from iteration.
#include <functional>
#include <memory>
#include <type_traits>

#include "framework/Scripts/Utilities/Extension/EnumEnumerableExcludeAttribute.h"
#include "framework/Scripts/Utilities/Extension/Sequence.h"

namespace Tovarin::Scripts::Utilities::Extension {

struct EnumEnumerableExtensions {
    // Calls `executionPerItem` with every value of `enums` that is not excluded, in order.
    template <class Range, class F>
    static void ForEachWithoutExclusions(const Range& enums, F&& executionPerItem) {
        using TEnum = std::decay_t<decltype(*std::begin(enums))>;
        static_assert(std::is_enum_v<TEnum>);
        const auto attribute = Utils::EnumEnumerableExclude<TEnum>::Attribute();
        for (const TEnum value : enums)
            if (!attribute.IsExcluded(value)) executionPerItem(value);
    }

    // Lazy: the values of `enums` that are not excluded; the exclusions are read now.
    template <class Range>
    static auto WithoutExclusions(Range&& enums) {
        auto seq = SequenceOf(std::forward<Range>(enums));
        using TEnum = typename decltype(seq)::value_type;
        static_assert(std::is_enum_v<TEnum>);
        const auto attribute = Utils::EnumEnumerableExclude<TEnum>::Attribute();
        return Sequence<TEnum>::Generate([seq, attribute] {
            auto e = std::shared_ptr<IEnumerator<TEnum>>();
            return std::function<bool(TEnum&)>([seq, attribute, e](TEnum& out) mutable {
                if (!e) e = seq.GetEnumerator();
                while (e->MoveNext()) {
                    if (attribute.IsExcluded(e->Current())) continue;
                    out = e->Current();
                    return true;
                }
                return false;
            });
        });
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
