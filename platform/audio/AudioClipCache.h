#pragma once
// AudioClipCache: audio clips by content key, loaded once and shared.
//
// Keys: `gen:sound/...` is made by the content layer's generator; any other key names a file
// under the content root: "Sounds/click" tries Sounds/click.wav, then Sounds/click.ogg, then
// the key as written. Keys are checked like every content key (InvalidKeyError for absolute
// paths and ".."); a missing file throws KeyNotFoundError, a malformed one FormatError naming
// the key. Failures are not cached. Shared() is the cache the audio sources use. Main thread
// only.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace Platform {

class AudioClipCache {
public:
    static AudioClipCache& Shared();

    std::shared_ptr<AudioClip> Load(std::string_view key);
    // The cached clip, or nullptr (no load).
    std::shared_ptr<AudioClip> Find(std::string_view key) const;
    void Add(std::string key, std::shared_ptr<AudioClip> clip);
    bool Release(std::string_view key);
    void Clear() { clips_.clear(); }
    std::size_t Count() const { return clips_.size(); }

private:
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace Platform
