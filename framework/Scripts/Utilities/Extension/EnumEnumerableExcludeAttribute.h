#pragma once
// Values of an enumeration type that are left out of its iteration, by value name (exact,
// case-sensitive). A type declares its exclusions by specialising EnumEnumerableExclude:
//
//   template <> struct EnumEnumerableExclude<Colour> {
//       static EnumEnumerableExcludeAttribute Attribute() { return {"None"}; }
//   };
//
// A type without the declaration has no exclusions. Value names come from the class registry
// (Registry::AddEnum); an unregistered value's name is its number.
#include <initializer_list>
#include <set>
#include <string>
#include <type_traits>

#include "framework/Scripts/Utilities/Extension/Values.h"

namespace Tovarin::Scripts::Utilities::Utils {

class EnumEnumerableExcludeAttribute {
public:
    EnumEnumerableExcludeAttribute() = default;
    EnumEnumerableExcludeAttribute(std::initializer_list<std::string> exclusions)
        : exclusions_(exclusions) {}

    template <class TEnum>
    requires(std::is_enum_v<TEnum>) bool IsExcluded(TEnum enumValue) const {
        const auto name = Tovarin::Scripts::Utilities::Extension::TextOf(enumValue);
        return name && exclusions_.count(*name) > 0;
    }
    const std::set<std::string>& Exclusions() const { return exclusions_; }

private:
    std::set<std::string> exclusions_;
};

// The declaration for one enumeration type; the primary template declares nothing.
template <class TEnum>
struct EnumEnumerableExclude {
    static EnumEnumerableExcludeAttribute Attribute() { return {}; }
};

}  // namespace Tovarin::Scripts::Utilities::Utils
