/*
 * Computes MD5 through OpenSSL's EVP interface and turns digests into hexadecimal text. Of and
 * OfFile each build a Hasher of their own, feed it with Update and end with one Finish, so no
 * digest state is shared between calls. OfFile passes the file through in 64 KiB pieces, and both
 * hexadecimal forms go through ToHex.
 */
#include "platform/net/Md5.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/core/Errors.h"

namespace Platform {
namespace {

// One instance yields one digest: Finish finalizes the context and nothing initializes it again.
class Hasher {
public:
    Hasher() : ctx_(EVP_MD_CTX_new()) {
        if (!ctx_ || EVP_DigestInit_ex(ctx_.get(), EVP_md5(), nullptr) != 1)
            throw InvalidOperationError("MD5 is not available from OpenSSL");
    }
    void Update(const void* data, size_t size) {
        // An empty view may carry a null pointer, so zero bytes never reach OpenSSL; Finish then
        // gives the digest of empty input.
        if (size > 0 && EVP_DigestUpdate(ctx_.get(), data, size) != 1)
            throw InvalidOperationError("MD5 update failed");
    }
    Md5Digest Finish() {
        Md5Digest digest{};
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(ctx_.get(), digest.data(), &length) != 1 || length != digest.size())
            throw InvalidOperationError("MD5 final failed");
        return digest;
    }

private:
    struct Free {
        void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> ctx_;
};

}  // namespace

std::string ToHex(std::span<const uint8_t> bytes, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        // High half first: 0xAF gives index 10, then 15, hence "AF".
        out += digits[byte >> 4];
        out += digits[byte & 0x0F];
    }
    return out;
}

Md5Digest Md5::Of(std::string_view bytes) {
    Hasher hasher;
    hasher.Update(bytes.data(), bytes.size());
    return hasher.Finish();
}

Md5Digest Md5::OfFile(const std::filesystem::path& file) {
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) throw IoError("Cannot open " + file.string() + ": " + std::strerror(errno));
    Hasher hasher;
    char buffer[64 * 1024];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) hasher.Update(buffer, got);
    // fread returns 0 both at the end and on an error; without this test a partly read file would
    // yield a digest.
    if (std::ferror(in.get()))
        throw IoError("Cannot read " + file.string() + ": " + std::strerror(errno));
    return hasher.Finish();
}

std::string Md5::ToHexUpper(const Md5Digest& digest) {
    return ToHex(digest, true);
}
std::string Md5::ToHexLower(const Md5Digest& digest) {
    return ToHex(digest, false);
}

}  // namespace Platform
