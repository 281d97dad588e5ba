/*
 * Decodes UTF-8 text one character at a time, looks each code point up in fixed case ranges, and
 * rebuilds the text with separators and lower-case letters. ToSnakeCase drives the loop: Decode
 * moves the byte position forward, LowerOf decides whether the character is a capital, and Encode
 * writes only the replaced letters. Everything else is copied from the input as its original
 * bytes, so characters without a lower-case partner and broken sequences come out unchanged.
 */
#include "framework/Scripts/Utilities/Helpers/StringExtension.h"

namespace Utilities::Extension {

namespace {

// Lower-case partner of an upper-case code point, or 0 when it is none. Fixed tables, so the
// result never depends on the locale.
char32_t LowerOf(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    // 0xD7 is the multiplication sign, which sits among the capitals but has no case.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;
    // Here capitals are the odd code points, unlike the ranges before and after: 0x139 gives
    // 0x13A.
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return 0;
}

// Lies outside every range in LowerOf, so a malformed byte counts as a character without case.
constexpr char32_t kMalformed = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at i; a malformed byte is passed over as kMalformed.
char32_t Decode(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    const std::size_t extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
    // A stray continuation byte, or a sequence cut off by the end of the text, uses up one byte
    // only, so decoding resumes at the next one.
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return kMalformed;
    }
    // Keeps the payload bits of the lead byte. For C3 89, extra is 1 and the mask 0x1F, giving 3;
    // the loop then makes 3 * 64 + 9 = 0xC9.
    char32_t c = b0 & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kMalformed;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return c;
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string StringExtension::ToSnakeCase(std::string_view str) {
    std::string out;
    out.reserve(str.size() + str.size() / 2);
    std::size_t index = 0;
    for (std::size_t i = 0; i < str.size(); ++index) {
        const std::size_t start = i;
        const char32_t c = Decode(str, i);
        const char32_t lower = LowerOf(c);
        if (lower == 0) {
            out.append(str.substr(start, i - start));  // unchanged bytes, malformed ones too
            continue;
        }
        // index counts decoded characters, malformed bytes included, so only a capital at the very
        // start goes without the underscore.
        if (index > 0) out += '_';
        Encode(lower, out);
    }
    return out;
}

}  // namespace Utilities::Extension
