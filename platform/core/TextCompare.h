#pragma once
// Invariant text comparison: ASCII letters compare without case, every other byte as it is,
// whatever the device's locale.
#include <algorithm>
#include <string_view>

namespace Platform {

inline char ToLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
}

}  // namespace Platform
