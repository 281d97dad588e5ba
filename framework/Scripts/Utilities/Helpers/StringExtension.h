#pragma once
// StringExtension: snake-case keys and JSON text of objects.
//
// ToSnakeCase puts "_" before every upper-case letter that is not the first character, then
// lower-cases the whole text with invariant rules (the device's language never matters: "I"
// always becomes "i"). Digits never get an underscore and runs of capitals split letter by
// letter ("ABC" -> "a_b_c"). Text is UTF-8; upper-case letters of the Latin, Greek and Cyrillic
// blocks are recognised, other characters pass unchanged.
//
// ToJson writes a registered class through the class registry (see platform/core/ObjectJson.h),
// anything else through its JSON conversion; a value with neither does not compile.
#include <string>
#include <string_view>

#include "platform/core/Json.h"
#include "platform/core/ObjectJson.h"
#include "platform/core/Registry.h"

namespace Utilities::Extension {

struct StringExtension {
    static std::string ToSnakeCase(std::string_view str);

    template <class T>
    static std::string ToJson(const T& obj) {
        if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string>) {
            if (Platform::Registry::Instance().Find<T>() != nullptr) {
                return Platform::ObjectJson().ToText(obj);
            }
        }
        if constexpr (std::is_constructible_v<Platform::Json, const T&>) {
            return Platform::DumpJson(Platform::Json(obj));
        } else {
            throw Platform::NotSupportedError("No JSON form for " +
                                              Platform::Registry::TypeDisplayName(typeid(T)));
        }
    }
};

}  // namespace Utilities::Extension
