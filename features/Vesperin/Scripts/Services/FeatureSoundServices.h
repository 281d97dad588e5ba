#pragma once
// FeatureSoundServices: plays the feature layer's fixed sounds through the shared audio service
// (once, volume 1, one-second fade). The keys are overridable: "victory", "lose",
// "click_button". PlayMusic starts a playlist (not shuffled, not persistent) and remembers it in
// CurrentPlayList. Without an audio service nothing plays.
#include <string>

namespace Vesperin::Scripts::Services {

class FeatureSoundServices {
public:
    virtual ~FeatureSoundServices() = default;

    virtual std::string KeySoundWin() const { return "victory"; }
    virtual std::string KeySoundLose() const { return "lose"; }
    virtual std::string KeySoundClick() const { return "click_button"; }
    virtual void PlaySoundWin() { PlaySound(KeySoundWin()); }
    virtual void PlaySoundLose() { PlaySound(KeySoundLose()); }
    virtual void PlaySoundClick() { PlaySound(KeySoundClick()); }

    void PlaySound(const std::string& key);
    // Stops every playing sound; the key is not used.
    void StopSound(const std::string& key);
    void PlayMusic(const std::string& playList);

    std::string CurrentPlayList;
};

}  // namespace Vesperin::Scripts::Services
