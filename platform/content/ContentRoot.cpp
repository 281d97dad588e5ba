/*
 * Keeps one process-wide content folder behind a mutex and maps key text to file paths below it.
 * The folder is looked up on first use, and readers get a copy taken under the lock. Resolving a
 * key has two steps: the text is checked first, then the joined path and its base are compared in
 * canonical form, which catches a link that leads out of the folder.
 */
#include "platform/content/ContentRoot.h"

#include <cstdlib>
#include <mutex>

namespace Platform {
namespace {

std::mutex& RootMutex() {
    static std::mutex m;
    return m;
}

// The running program's folder (the working directory when the system cannot say).
std::filesystem::path ProgramDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::filesystem::current_path();
    return exe.parent_path();
}

std::filesystem::path DefaultRoot() {
    if (const char* env = std::getenv("RP_CONTENT_DIR"); env != nullptr && *env != '\0') {
        return std::filesystem::absolute(env);
    }
    const auto start = ProgramDir();
    std::error_code ec;
    // Climbs from the program's folder towards the filesystem root, which is its own parent and so
    // ends the loop. From /a/build/bin it tries /a/build/bin/content, /a/build/content, /a/content
    // and /content.
    for (auto dir = start;; dir = dir.parent_path()) {
        auto candidate = dir / "content";
        if (std::filesystem::is_directory(candidate / "Resources", ec)) return candidate;
        if (dir == dir.parent_path()) break;
    }
    // Nothing found: loads fail naming this folder.
    return start / "content";
}

// Callers hold RootMutex for as long as they use the reference, because Set() and ResetToDefault()
// replace the value in place.
std::filesystem::path& RootStorage() {
    static std::filesystem::path root = DefaultRoot();
    return root;
}

// Control bytes are escaped so a hostile key cannot cut or forge a log line.
std::string Printable(std::string_view key) {
    std::string out;
    // Unsigned, so bytes from 0x80 up are kept as they are instead of comparing as negative. A
    // newline comes out as \x0a.
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7F) {
            static const char* kHex = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

[[noreturn]] void Refuse(std::string_view key, std::string_view why) {
    throw InvalidKeyError("Content key '" + Printable(key) + "' is refused: " + std::string(why));
}

// True when `inner` equals `outer` or lies below it (both canonical).
bool IsInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // trailing separator
        // Compares whole components, so /data/content2 does not count as lying below
        // /data/content.
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace

std::filesystem::path ContentRoot::Get() {
    std::lock_guard lock(RootMutex());
    return RootStorage();
}

void ContentRoot::Set(const std::filesystem::path& root) {
    std::lock_guard lock(RootMutex());
    RootStorage() = std::filesystem::absolute(root);
}

void ContentRoot::ResetToDefault() {
    std::lock_guard lock(RootMutex());
    RootStorage() = DefaultRoot();
}

std::filesystem::path ContentRoot::ResourcesDir() {
    return Get() / "Resources";
}

void ContentRoot::ValidateKey(std::string_view key) {
    if (key.empty()) Refuse(key, "it is empty");
    if (key.find('\0') != std::string_view::npos) Refuse(key, "it contains a NUL byte");
    if (key.front() == '/' || key.front() == '\\') Refuse(key, "absolute paths are not allowed");
    if (key.size() >= 2 && key[1] == ':' &&
        ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= 'a' && key[0] <= 'z'))) {
        Refuse(key, "absolute paths are not allowed");
    }
    size_t start = 0;
    // Whole segments are compared, so "..a" passes while "a/.." is refused. After the last segment
    // start becomes size + 1, which ends the loop.
    while (start <= key.size()) {
        size_t end = key.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = key.size();
        if (key.substr(start, end - start) == "..") Refuse(key, "'..' is not allowed");
        start = end + 1;
    }
}

std::filesystem::path ContentRoot::Resolve(std::string_view key) {
    return Resolve(key, Get());
}

std::filesystem::path ContentRoot::Resolve(std::string_view key,
                                           const std::filesystem::path& base) {
    ValidateKey(key);
    std::filesystem::path path = base / std::filesystem::path(key);
    std::error_code ec;
    // weakly_canonical follows links in the part of the path that exists, so a key for a missing
    // file can be checked too.
    auto canonicalBase = std::filesystem::weakly_canonical(base, ec);
    if (ec) canonicalBase = base.lexically_normal();
    auto canonicalPath = std::filesystem::weakly_canonical(path, ec);
    if (ec) canonicalPath = path.lexically_normal();
    if (!IsInside(canonicalPath, canonicalBase)) Refuse(key, "it leaves the content root");
    // The joined path is returned, not the canonical one, which serves for the check alone.
    return path;
}

}  // namespace Platform
