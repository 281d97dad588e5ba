/*
 * Forwards sound and music requests to the shared audio service, which is looked up on each call,
 * so an instance may exist before the service does.
 */
#include "features/Vesperin/Scripts/Services/FeatureSoundServices.h"

#include "framework/Scripts/Utilities/AudioService/AudioService.h"

namespace Vesperin::Scripts::Services {

void FeatureSoundServices::PlaySound(const std::string& key) {
    if (auto* audio = Tovarin::Scripts::Utilities::AudioService::Instance()) {
        audio->PlaySound(key, false, 1.0f, 1.0f, false);
    }
}

void FeatureSoundServices::StopSound(const std::string& /*key*/) {
    if (auto* audio = Tovarin::Scripts::Utilities::AudioService::Instance()) audio->StopAllSound();
}

void FeatureSoundServices::PlayMusic(const std::string& playList) {
    if (auto* audio = Tovarin::Scripts::Utilities::AudioService::Instance()) {
        audio->PlayPlayList(playList, false, 1.0f, 1.0f, false);
    }
    // Set outside the check, so the name is remembered even when no audio service was there to
    // play it.
    CurrentPlayList = playList;
}

}  // namespace Vesperin::Scripts::Services
