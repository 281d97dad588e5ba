/*
 * Converts text bytes to UTF-8 according to their byte-order mark. ToUtf8 picks the decoder and
 * strips the mark; FromUtf16 and FromUtf32 assemble code units with Unit and pass each code point
 * to AppendUtf8. Broken input never throws here, it becomes U+FFFD.
 */
#include "platform/net/TextDecoding.h"

#include <cstdint>

namespace Platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool StartsWith(std::string_view bytes, std::string_view mark) {
    // substr clamps to the length, so input shorter than the mark simply compares unequal.
    return bytes.substr(0, mark.size()) == mark;
}

// The caller guarantees that width bytes exist from at. Little-endian reads them backwards: 3D D8
// is taken as D8, then 3D, giving 0xD83D.
uint32_t Unit(std::string_view bytes, size_t at, int width, bool bigEndian) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        // Without the unsigned cast, bytes from 0x80 up could sign-extend and spoil the higher
        // bits.
        uint32_t byte = static_cast<unsigned char>(bytes[at + (bigEndian ? i : width - 1 - i)]);
        value = (value << 8) | byte;
    }
    return value;
}

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i + 1 < bytes.size()) {
        uint32_t unit = Unit(bytes, i, 2, bigEndian);
        i += 2;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < bytes.size()) {
                uint32_t low = Unit(bytes, i, 2, bigEndian);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    i += 2;
                    // A surrogate pair makes one code point: D83D DE00 gives 0x10000 + 0xF400 +
                    // 0x200 = 0x1F600.
                    TextDecoding::AppendUtf8(out,
                                             0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    continue;
                }
            }
            // Only the lone high surrogate is consumed; the unit after it is decoded on its own in
            // the next round.
            TextDecoding::AppendUtf8(out, kReplacement);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            TextDecoding::AppendUtf8(out, kReplacement);
        } else {
            TextDecoding::AppendUtf8(out, unit);
        }
    }
    if (i < bytes.size()) TextDecoding::AppendUtf8(out, kReplacement);  // odd trailing byte
    return out;
}

std::string FromUtf32(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() / 2);
    size_t i = 0;
    for (; i + 3 < bytes.size(); i += 4)
        TextDecoding::AppendUtf8(out, Unit(bytes, i, 4, bigEndian));
    // One to three leftover bytes become a single replacement character.
    if (i < bytes.size()) TextDecoding::AppendUtf8(out, kReplacement);
    return out;
}

}  // namespace

void TextDecoding::AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Example: U+20AC splits into 2, 2 and 0x2C, written as E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string TextDecoding::ToUtf8(std::string_view bytes) {
    using namespace std::string_view_literals;
    if (StartsWith(bytes, "\xEF\xBB\xBF"sv)) return std::string(bytes.substr(3));
    // The UTF-32 LE mark begins with the UTF-16 LE one, so it is tested first.
    if (StartsWith(bytes, "\xFF\xFE\x00\x00"sv)) return FromUtf32(bytes.substr(4), false);
    // The sv suffix keeps the zero bytes; as a plain C string this mark would be empty and match
    // any input.
    if (StartsWith(bytes, "\x00\x00\xFE\xFF"sv)) return FromUtf32(bytes.substr(4), true);
    if (StartsWith(bytes, "\xFF\xFE"sv)) return FromUtf16(bytes.substr(2), false);
    if (StartsWith(bytes, "\xFE\xFF"sv)) return FromUtf16(bytes.substr(2), true);
    return std::string(bytes);
}

}  // namespace Platform
