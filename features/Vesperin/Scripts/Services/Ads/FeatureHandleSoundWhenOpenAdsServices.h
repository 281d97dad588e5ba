#pragma once
// Silences all game audio while a full-screen ad is called or shown and brings it back when the
// ad ends or a level starts. Pause and resume are not counted: one resume after two pauses
// brings everything back. Subscribes when made (it is created at install) and lives for the run.
#include <memory>
#include <vector>

#include "framework/Scripts/Utilities/AudioService/IAudioService.h"
#include "platform/di/SignalBus.h"

namespace Vesperin::Scripts::Services {

class FeatureHandleSoundWhenOpenAdsServices {
public:
    FeatureHandleSoundWhenOpenAdsServices(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Tovarin::Scripts::Utilities::IAudioService> audioService);

    ~FeatureHandleSoundWhenOpenAdsServices();
    FeatureHandleSoundWhenOpenAdsServices(const FeatureHandleSoundWhenOpenAdsServices&) = delete;
    FeatureHandleSoundWhenOpenAdsServices& operator=(const FeatureHandleSoundWhenOpenAdsServices&) =
        delete;

    void PauseSound();
    void ResumeSound();

private:
    std::shared_ptr<Tovarin::Scripts::Utilities::IAudioService> audioService;
    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::vector<Platform::SignalToken> tokens_;
};

}  // namespace Vesperin::Scripts::Services
