/*
 * Builds the typed getters on the virtual Find, so each store supplies one lookup and inherits the
 * same fallback to defaults.
 */
#include "platform/storage/IKeyValueStore.h"

namespace Platform {

std::string IKeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto value = Find(key);
    if (value && std::holds_alternative<std::string>(*value)) return std::get<std::string>(*value);
    return std::string(defaultValue);
}

int IKeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto value = Find(key);
    // The stored type must match exactly, with no conversion: a key holding the float 2.0 answers
    // defaultValue here, not 2.
    if (value && std::holds_alternative<int>(*value)) return std::get<int>(*value);
    return defaultValue;
}

float IKeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    auto value = Find(key);
    if (value && std::holds_alternative<float>(*value)) return std::get<float>(*value);
    return defaultValue;
}

}  // namespace Platform
