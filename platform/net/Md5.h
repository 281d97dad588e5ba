#pragma once
// MD5 digests (OpenSSL EVP) of bytes and of whole files, and their hexadecimal text.
// OfFile streams the file, so any size works; it throws IoError when the file is missing or
// cannot be read. Checksums only: MD5 is no protection against a forged file.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace Platform {

using Md5Digest = std::array<uint8_t, 16>;

class Md5 {
public:
    static Md5Digest Of(std::string_view bytes);
    static Md5Digest OfFile(const std::filesystem::path& file);

    // 32 hexadecimal digits, two per byte in order.
    static std::string ToHexUpper(const Md5Digest& digest);
    static std::string ToHexLower(const Md5Digest& digest);

    // Shorthands: the upper-case digest of a file (throws as OfFile) and of bytes.
    static std::string FileHexUpper(const std::filesystem::path& file) {
        return ToHexUpper(OfFile(file));
    }
    static std::string HexUpper(std::string_view bytes) { return ToHexUpper(Of(bytes)); }
    static std::string HexLower(std::string_view bytes) { return ToHexLower(Of(bytes)); }
};

// Any bytes as hexadecimal text (upper or lower case digits).
std::string ToHex(std::span<const uint8_t> bytes, bool upperCase);

}  // namespace Platform
