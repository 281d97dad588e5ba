/*
 * Turns the text of a behaviour row into parts, numbers and booleans. The parsers that return an
 * optional hold the rules, and the throwing ones wrap them, so ParseFloat and ParseBool accept
 * exactly what their Try forms accept.
 */
#include "game/Scripts/Gameplay/Behaviour/ValueText.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Errors.h"
#include "platform/core/Numbers.h"

namespace Game::Scripts::Gameplay::Behaviour {

// Splitting "a::b" at ':' gives "a", "" and "b", and an empty text gives one empty part. The
// result therefore has at least one element, and index 0 is valid.
std::vector<std::string> SplitValue(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t cut = text.find(separator, start);
        if (cut == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, cut - start));
        start = cut + 1;
    }
}

std::optional<float> TryParseFloat(std::string_view text) {
    float value = 0;
    if (!Platform::TryParseNumber(text, value)) return std::nullopt;
    return value;
}

std::optional<int> TryParseInt(std::string_view text) {
    int value = 0;
    if (!Platform::TryParseNumber(text, value)) return std::nullopt;
    return value;
}

std::optional<bool> TryParseBool(std::string_view text) {
    std::string lower(text);
    // tolower is undefined for negative values, so each byte passes through unsigned char first.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

float ParseFloat(std::string_view text) {
    if (auto v = TryParseFloat(text)) return *v;
    throw Platform::FormatError("'" + std::string(text) + "' is not a number");
}

bool ParseBool(std::string_view text) {
    if (auto v = TryParseBool(text)) return *v;
    throw Platform::FormatError("'" + std::string(text) + "' is not true or false");
}

}  // namespace Game::Scripts::Gameplay::Behaviour
