/*
 * Wraps nlohmann parsing, dumping and member lookup so that bad input reaches callers as
 * FormatError, nullopt or nullptr.
 */
#include "platform/core/Json.h"

#include "platform/core/Errors.h"

namespace Platform {

Json ParseJson(std::string_view text, std::string_view source) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers too large for a double (out_of_range), alike.
        throw FormatError("Invalid JSON in " + std::string(source) + ": " + e.what());
    }
}

std::optional<Json> TryParseJson(std::string_view text) {
    // The nullptr means no parser callback; false turns exceptions off, so failure comes back as a
    // discarded value.
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::string DumpJson(const Json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

const Json* JsonFind(const Json& value, std::string_view key) {
    if (!value.is_object()) return nullptr;
    auto it = value.find(key);
    // Points into value, so it must not outlive it.
    return it == value.end() ? nullptr : &*it;
}

}  // namespace Platform
