#pragma once
// One piece of loaded content, immutable once made, shared by every handle that holds it.
// What it holds follows the location: ".json" files are parsed JSON, ".txt .csv .xml .md"
// are text, other files raw bytes (images and sounds the render and audio backends decode),
// gen:sprite keys a SpriteData and gen:sound keys a SoundData. Asking for a form it does not
// hold throws InvalidCastError naming the key.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/content/ProceduralContent.h"

namespace Platform {

enum class ContentKind { Text, Json, Bytes, Sprite, Sound };

class ContentAsset {
public:
    // Parsed JSON is held by pointer, so this header needs only the JSON type's name.
    using Payload = std::variant<std::string, std::shared_ptr<const nlohmann::ordered_json>,
                                 std::vector<std::byte>, SpriteData, SoundData>;

    ContentAsset(std::string key, std::string internalId, std::filesystem::path file,
                 Payload payload)
        : key_(std::move(key)),
          internalId_(std::move(internalId)),
          file_(std::move(file)),
          payload_(std::move(payload)) {}

    // Reads and decodes one location (file or gen: key). Throws IoError, FormatError.
    static ContentAsset Read(std::string key, std::string internalId, std::filesystem::path file);

    const std::string& Key() const { return key_; }
    const std::string& InternalId() const { return internalId_; }
    // Absolute file it came from; empty for generated content.
    const std::filesystem::path& File() const { return file_; }
    ContentKind Kind() const { return static_cast<ContentKind>(payload_.index()); }

    const std::string& Text() const;
    const nlohmann::ordered_json& Json() const;
    std::span<const std::byte> Bytes() const;
    const SpriteData& Sprite() const;
    const SoundData& Sound() const;

private:
    template <class T>
    const T& As(const char* what) const;

    std::string key_;
    std::string internalId_;
    std::filesystem::path file_;
    Payload payload_;
};

}  // namespace Platform
