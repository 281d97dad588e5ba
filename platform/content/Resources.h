#pragma once
// The resources folder, <content root>/Resources, loaded synchronously by path without
// extension ("GameConfigs/ZQXConfig" is Resources/GameConfigs/ZQXConfig.json).
//
// A path that is not there answers std::nullopt (callers decide whether that is an error).
// A refused path (absolute, "..") throws InvalidKeyError; an unreadable file throws IoError;
// malformed JSON throws FormatError naming the file and the parser's position.
// Prefab templates from this folder are loaded by the prefab library
// (platform/engine/PrefabLibrary.h, `PrefabLibrary::LoadResource`).
//
// Extensions tried, in this order: for text ".txt", ".json", ".csv", ".xml", ".md", ".bytes";
// for JSON ".json" only. Main thread or workers: every call is independent and stateless.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Resources {
public:
    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<nlohmann::ordered_json> LoadJson(std::string_view path);
    static std::optional<std::vector<std::byte>> LoadBytes(std::string_view pathWithExtension);
    static bool Exists(std::string_view path);

    // The file for `path` with the first extension of `extensions` that exists, else nullopt.
    static std::optional<std::filesystem::path> Find(std::string_view path,
                                                     std::span<const std::string_view> extensions);
};

// Whole-file helpers shared by the content system (IoError on failure, with the path).
std::string ReadTextFile(const std::filesystem::path& file);
std::vector<std::byte> ReadBinaryFile(const std::filesystem::path& file);
// Parses JSON text; FormatError "<origin>: <parser message>" on malformed text.
nlohmann::ordered_json ParseJsonText(std::string_view text, std::string_view origin);

}  // namespace Platform
