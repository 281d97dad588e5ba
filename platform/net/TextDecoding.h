#pragma once
// Bytes to UTF-8 text the way downloaded and zipped texts are read: UTF-8 unless a byte-order
// mark says otherwise. A UTF-8 mark is dropped; UTF-16 and UTF-32 texts with a mark (either
// byte order) are converted to UTF-8, with U+FFFD for broken code units. Bytes without a mark
// are returned as they are.
#include <string>
#include <string_view>

namespace Platform {

class TextDecoding {
public:
    static std::string ToUtf8(std::string_view bytes);
    static void AppendUtf8(std::string& out, char32_t codePoint);
};

}  // namespace Platform
