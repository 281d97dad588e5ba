#pragma once
// JSON helpers on nlohmann::ordered_json (members keep their textual order, so a file that is
// read and written back keeps its layout).
//
// ParseJson throws FormatError naming the source (file name or content key) and the position;
// DumpJson never throws (invalid UTF-8 in strings is replaced by U+FFFD instead of failing the
// whole save). Number text is locale-independent both ways.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/JsonFwd.h"

namespace Platform {

// Parses text; on malformed input throws FormatError("Invalid JSON in <source>: <reason>").
Json ParseJson(std::string_view text, std::string_view source);

// Parses text; nullopt on malformed input.
std::optional<Json> TryParseJson(std::string_view text);

// Compact text when indent < 0, else pretty-printed with that many spaces.
std::string DumpJson(const Json& value, int indent = -1);

// The member `key` of an object, or nullptr when value is not an object or has no such member.
const Json* JsonFind(const Json& value, std::string_view key);

// The member `key` converted to T, or fallback when it is missing, null or of another type.
template <class T>
T JsonGetOr(const Json& value, std::string_view key, T fallback) {
    const Json* member = JsonFind(value, key);
    if (member == nullptr || member->is_null()) return fallback;
    try {
        return member->get<T>();
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}

}  // namespace Platform
