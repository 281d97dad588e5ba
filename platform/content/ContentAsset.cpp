/*
 * Turns one content location into an asset whose variant alternative is fixed at load time. Read
 * picks that alternative from the generated key or the file extension, and the typed accessors all
 * go through As, which checks it on each call.
 */
#include "platform/content/ContentAsset.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/content/Resources.h"
#include "platform/core/Errors.h"

namespace Platform {

ContentAsset ContentAsset::Read(std::string key, std::string internalId,
                                std::filesystem::path file) {
    if (ProceduralContent::IsSpriteKey(internalId)) {
        auto sprite = ProceduralContent::MakeSprite(internalId);
        return ContentAsset(std::move(key), std::move(internalId), {}, std::move(sprite));
    }
    if (ProceduralContent::IsSoundKey(internalId)) {
        auto sound = ProceduralContent::MakeSound(internalId);
        return ContentAsset(std::move(key), std::move(internalId), {}, std::move(sound));
    }
    // The two known kinds have returned by now, so a generated key that gets here would otherwise
    // be treated as a file.
    if (ProceduralContent::IsGeneratedKey(internalId)) {
        throw FormatError("Bad generated content key '" + internalId +
                          "': kinds are gen:sprite/ and gen:sound/");
    }
    std::string ext = file.extension().string();
    // Matching ignores case, so "Config.JSON" is parsed as JSON. The unsigned char parameter
    // matters because std::tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The alternative stored here also decides Kind(), which casts the variant index; ContentKind
    // must keep the order of Payload.
    Payload payload;
    if (ext == ".json") {
        payload = std::make_shared<const nlohmann::ordered_json>(
            ParseJsonText(ReadTextFile(file), file.string()));
    } else if (ext == ".txt" || ext == ".csv" || ext == ".xml" || ext == ".md") {
        payload = ReadTextFile(file);
    } else {
        payload = ReadBinaryFile(file);
    }
    return ContentAsset(std::move(key), std::move(internalId), std::move(file), std::move(payload));
}

template <class T>
const T& ContentAsset::As(const char* what) const {
    if (const T* value = std::get_if<T>(&payload_)) return *value;
    throw InvalidCastError("Content '" + key_ + "' is not " + what);
}

const std::string& ContentAsset::Text() const {
    return As<std::string>("text");
}
const nlohmann::ordered_json& ContentAsset::Json() const {
    return *As<std::shared_ptr<const nlohmann::ordered_json>>("JSON");
}
// The span points into this asset's payload, so it must not outlive the asset.
std::span<const std::byte> ContentAsset::Bytes() const {
    return As<std::vector<std::byte>>("raw bytes");
}
const SpriteData& ContentAsset::Sprite() const {
    return As<SpriteData>("a generated sprite");
}
const SoundData& ContentAsset::Sound() const {
    return As<SoundData>("a generated sound");
}

}  // namespace Platform
