#pragma once
// A skin text is a comma-separated list of skin paths ("body/normal,head/head"); empty parts are
// dropped.
#include <string>
#include <vector>

namespace Game::Scripts::Gameplay::Skin {

inline std::vector<std::string> SplitSkinPaths(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

// The skin every figure wears when nothing else is worn.
inline constexpr const char* kDefaultSkin = "body/normal,head/head";

}  // namespace Game::Scripts::Gameplay::Skin
