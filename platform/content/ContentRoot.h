#pragma once
// The content root and content-key resolution.
//
// Everything authored is loaded by key from one folder, found when the program starts: the
// environment variable RP_CONTENT_DIR when set, else the first folder named "content" holding
// a Resources folder beside the program or beside a folder above it (a build tree keeps a copy
// at its top, so it can move; a checkout's own content/ is found the same way). Set()
// overrides it (--content, tests). A key is a path relative to that root, '/'-separated.
// Resolve() refuses, with InvalidKeyError, an empty key, an absolute path (leading '/' or '\',
// or a drive letter), any ".." segment, a NUL byte, and a path that leaves the root through a
// symbolic link. Nothing outside the root is ever opened.
//
// Threads: Get() and Set() are safe from any thread; workers should capture the root on the
// main thread when a load starts so a Set() in between does not split one load over two roots.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Errors.h"

namespace Platform {

// A content key was refused (malformed, absolute, or leaving the content root).
class InvalidKeyError : public Error {
public:
    explicit InvalidKeyError(const std::string& message)
        : Error(ErrorKind::InvalidOperation, message) {}
};

class ContentRoot {
public:
    // The current content root (absolute).
    static std::filesystem::path Get();
    // Overrides the root (tests, --content). A relative path is made absolute now.
    static void Set(const std::filesystem::path& root);
    // Back to the default above (looked up again).
    static void ResetToDefault();
    // The resources folder, <root>/Resources.
    static std::filesystem::path ResourcesDir();

    // Throws InvalidKeyError when the key is not an acceptable relative content path.
    static void ValidateKey(std::string_view key);
    // The file a relative key names under `base` (default: the content root). Validates the
    // key and checks that the result, after following links, is still inside `base`.
    static std::filesystem::path Resolve(std::string_view key);
    static std::filesystem::path Resolve(std::string_view key, const std::filesystem::path& base);
};

}  // namespace Platform
