#pragma once
// Reading behaviour value texts: split on one separator keeping empty parts, invariant numbers
// and the "true"/"false" booleans (any case). The Try forms answer nullopt on anything else.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Scripts::Gameplay::Behaviour {

std::vector<std::string> SplitValue(std::string_view text, char separator);
std::optional<float> TryParseFloat(std::string_view text);
std::optional<int> TryParseInt(std::string_view text);
std::optional<bool> TryParseBool(std::string_view text);
// As above, throwing FormatError naming what was expected.
float ParseFloat(std::string_view text);
bool ParseBool(std::string_view text);

}  // namespace Game::Scripts::Gameplay::Behaviour
