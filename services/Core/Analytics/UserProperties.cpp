/*
 * Holds each property under its converted key in two maps: the lasting store and the changes
 * waiting to be sent. Setters write both and then notify, while getters read only the store.
 */
#include "services/Core/Analytics/UserProperties.h"

#include <memory>

#include "framework/Scripts/Utilities/Helpers/StringExtension.h"
#include "platform/core/Console.h"
#include "services/Core/Analytics/AnalyticEvents.h"

namespace Core::Analytics {

namespace {
std::string KeyOf(std::string_view name) {
    return Utilities::Extension::StringExtension::ToSnakeCase(name);
}
}  // namespace

bool UserProperties::Set(std::string_view name, EventValue value) {
    if (std::holds_alternative<std::monostate>(value)) return false;
    std::string key = KeyOf(name);
    auto it = store_.find(key);
    // Values of different types compare unequal, so an int 1 over a double 1.0 counts as a change.
    if (it != store_.end() && it->second == value) return false;
    store_[key] = value;
    changedProps_[key] = std::move(value);
    // Runs after both maps are written, so a listener reading the property sees the new value.
    if (propertyChanged_.Count() > 0) propertyChanged_.Invoke(std::string(name));
    return true;
}

const EventValue* UserProperties::Find(std::string_view name) const {
    std::string key = KeyOf(name);
    auto it = store_.find(key);
    if (it == store_.end()) return nullptr;
    return &it->second;
}

std::optional<std::string> UserProperties::GetText(std::string_view name) const {
    const EventValue* value = Find(name);
    if (!value) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(value)) return *text;
    Platform::Console::Error("attempted to get " + KeyOf(name) + " by wrong type string");
    return std::nullopt;
}

template <class T>
T UserProperties::Get(std::string_view name) const {
    const EventValue* value = Find(name);
    if (!value) return T{};
    if (const auto* typed = std::get_if<T>(value)) return *typed;
    const char* typeName = std::is_same_v<T, bool>  ? "bool"
                           : std::is_same_v<T, int> ? "int"
                                                    : "double";
    Platform::Console::Error("attempted to get " + KeyOf(name) + " by wrong type " + typeName);
    return T{};
}
// The header's inline getters call Get from other sources, so each type used there must be
// instantiated here; a new type also needs its own name in the message above.
template int UserProperties::Get<int>(std::string_view) const;
template bool UserProperties::Get<bool>(std::string_view) const;
template double UserProperties::Get<double>(std::string_view) const;

void UserProperties::SetLocation(const std::optional<std::string>& value) {
    if (!value) return;
    // Must be read before Set overwrites it. Going from "menu" to "shop" stores "shop", then
    // "menu" as LocationPrev, and only then tracks, so both changes are pending for that event. On
    // the first location LocationPrev stays unset and the event gets an empty text.
    auto previous = Location();
    if (previous == value) return;
    Set("Location", value);
    SetLocationPrev(previous);
    if (hub_) hub_->Track(std::make_shared<LocationChange>(*value, previous.value_or("")));
}

}  // namespace Core::Analytics
