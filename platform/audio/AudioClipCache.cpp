/*
 * Maps content keys to shared clips held in one map. Load answers from the map first and otherwise
 * builds the clip, from the sound generator for generated keys or from a file for the rest, then
 * stores it. A hit skips key validation, so a clip put in by Add is found under whatever key it
 * was given.
 */
#include "platform/audio/AudioClipCache.h"

#include <filesystem>

#include "platform/content/ContentRoot.h"
#include "platform/content/ProceduralContent.h"
#include "platform/content/Resources.h"
#include "platform/core/Errors.h"

namespace Platform {

AudioClipCache& AudioClipCache::Shared() {
    static AudioClipCache cache;
    return cache;
}

std::shared_ptr<AudioClip> AudioClipCache::Load(std::string_view key) {
    if (auto found = Find(key)) return found;
    std::shared_ptr<AudioClip> clip;
    if (ProceduralContent::IsGeneratedKey(key)) {
        if (!ProceduralContent::IsSoundKey(key))
            throw FormatError("'" + std::string(key) + "' is no generated sound key");
        clip = AudioClip::FromSoundData(std::string(key), ProceduralContent::MakeSound(key));
    } else {
        ContentRoot::ValidateKey(key);
        std::filesystem::path file;
        // The first match wins, and the suffixes are appended even to a key that has one:
        // "Sounds/click.ogg" tries click.ogg.wav, then click.ogg.ogg, then the key itself.
        for (const char* ext : {".wav", ".ogg", ""}) {
            std::filesystem::path candidate = ContentRoot::Resolve(std::string(key) + ext);
            if (std::filesystem::is_regular_file(candidate)) {
                file = candidate;
                break;
            }
        }
        if (file.empty())
            throw KeyNotFoundError("No sound file for key '" + std::string(key) + "'");
        clip = AudioClip::FromFileImage(std::string(key), ReadBinaryFile(file));
    }
    // Reached only when nothing above threw, so a failed key is tried afresh on the next Load.
    clips_.emplace(std::string(key), clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioClipCache::Find(std::string_view key) const {
    auto it = clips_.find(key);
    return it == clips_.end() ? nullptr : it->second;
}

void AudioClipCache::Add(std::string key, std::shared_ptr<AudioClip> clip) {
    clips_[std::move(key)] = std::move(clip);
}

// Drops the cache's reference alone; sources and voices still holding the clip keep it alive.
bool AudioClipCache::Release(std::string_view key) {
    auto it = clips_.find(key);
    if (it == clips_.end()) return false;
    clips_.erase(it);
    return true;
}

}  // namespace Platform
