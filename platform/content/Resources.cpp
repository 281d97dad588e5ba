/*
 * Turns a resource path into a file and then into text, JSON or bytes. Find is the shared lookup:
 * it checks the key, tries a caller-given list of extensions and hands back the first regular
 * file. The loaders pass that file to the whole-file readers, so absence shows up as an empty
 * optional, while trouble with a file that was found surfaces as an exception.
 */
#include "platform/content/Resources.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/content/ContentRoot.h"
#include "platform/core/Errors.h"

namespace Platform {
namespace {

// Order decides ties: with both a.txt and a.json present, LoadText("a") reads a.txt while
// LoadJson("a") reads a.json.
constexpr std::array<std::string_view, 6> kTextExtensions = {".txt", ".json", ".csv",
                                                             ".xml", ".md",   ".bytes"};
constexpr std::array<std::string_view, 1> kJsonExtensions = {".json"};

}  // namespace

std::string ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw IoError("Cannot open '" + file.string() + "'");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw IoError("Cannot read '" + file.string() + "'");
    // A UTF-8 byte-order mark is not part of the text.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}

std::vector<std::byte> ReadBinaryFile(const std::filesystem::path& file) {
    // Opening at the end makes tellg report the file size, so the buffer is allocated once; the
    // seekg below rewinds before reading.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw IoError("Cannot open '" + file.string() + "'");
    auto size = static_cast<std::streamsize>(in.tellg());
    // tellg answers -1 on failure, which the cast to size_t would turn into an enormous
    // allocation.
    if (size < 0) throw IoError("Cannot read '" + file.string() + "'");
    std::vector<std::byte> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        throw IoError("Cannot read '" + file.string() + "'");
    }
    return bytes;
}

nlohmann::ordered_json ParseJsonText(std::string_view text, std::string_view origin) {
    try {
        // ordered_json keeps object members in the order of the text.
        return nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers too large for a double (out_of_range), alike.
        throw FormatError(std::string(origin) + ": " + e.what());
    }
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path,
                                                     std::span<const std::string_view> extensions) {
    const auto base = ContentRoot::ResourcesDir();
    // Judges the caller's own key before an extension is added, even when the extension list is
    // empty.
    ContentRoot::ValidateKey(path);
    for (auto ext : extensions) {
        // The extension is appended, not substituted: "a.b" with ".json" looks for "a.b.json".
        std::string withExt = std::string(path) + std::string(ext);
        auto file = ContentRoot::Resolve(withExt, base);
        // With an error_code the check does not throw; a path that cannot be examined counts as
        // not found.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Find(path, kTextExtensions);
    if (!file) return std::nullopt;
    return ReadTextFile(*file);
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(std::string_view path) {
    auto file = Find(path, kJsonExtensions);
    if (!file) return std::nullopt;
    return ParseJsonText(ReadTextFile(*file), file->string());
}

std::optional<std::vector<std::byte>> Resources::LoadBytes(std::string_view pathWithExtension) {
    auto file = ContentRoot::Resolve(pathWithExtension, ContentRoot::ResourcesDir());
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return ReadBinaryFile(file);
}

bool Resources::Exists(std::string_view path) {
    // Looks for text extensions only, so a file that LoadBytes can open under another extension
    // answers false here.
    return Find(path, kTextExtensions).has_value();
}

}  // namespace Platform
