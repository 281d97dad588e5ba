#pragma once
// SoundServices: the game's one entry for sound effects, by "CommonSound" row id (never by
// clip name). A row's clip is picked at random on every play.
//   PlaySound(id, volume, isLoop)  IAudioService::PlaySound(clip, isLoop, volume, 1 s fade, false);
//                                  an id missing from the table throws KeyNotFoundError
//   StopSound()                    every effect stops (the music does not)
//   PlayWinSound()                 StopSound, then row "8" once at volume 1
//   PlayBgm(id, isLoop)            a clip of the row as the music playlist
// Initialize: every feature button press plays "44"; a scene change's start stops every
// effect; the active object "BGMAudioSource" is found (its absence is logged once, and the
// music volume then has nothing to act on); once user data is loaded, the music source's volume
// follows SoundSetting::MusicValue, a full setting (approximately 1) playing at 0.8.
// Dispose removes the subscriptions. Project-wide; main thread only.
#include <memory>
#include <string>

#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/Utilities/AudioService/IAudioService.h"
#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "game/Scripts/Blueprints/GameTables.h"
#include "platform/audio/AudioSource.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Handle.h"
#include "platform/reactive/Disposable.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::Gameplay::Services {

class SoundServices : public Platform::IInitializable, public Platform::IDisposableHook {
public:
    using Inject =
        Platform::Deps<Blueprints::SoundBlueprint, Tovarin::Scripts::Utilities::IAudioService,
                       Platform::SignalBus, Tovarin::Scripts::Models::SoundSetting,
                       Platform::Optional<Tovarin::Scripts::Utilities::LogService::ILogService>>;

    SoundServices(
        std::shared_ptr<Blueprints::SoundBlueprint> soundBlueprint,
        std::shared_ptr<Tovarin::Scripts::Utilities::IAudioService> audioService,
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Tovarin::Scripts::Models::SoundSetting> soundSetting,
        std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService = nullptr);
    ~SoundServices() override;

    void Initialize() override;
    void Dispose() override;

    void PlaySound(const std::string& id, float volume = 1.0f, bool isLoop = false);
    void StopSound();
    void PlayWinSound();
    void PlayBgm(const std::string& id, bool isLoop);

    // The music source's volume for a music setting.
    static float MusicVolumeFor(float value);
    Platform::AudioSource* BgmAudioSource() const { return bgmAudioSource_.Get(); }

    static constexpr const char* kBgmObjectName = "BGMAudioSource";
    static void Register(Platform::Registry& registry);

private:
    void OnMusicValue(float value);

    std::shared_ptr<Blueprints::SoundBlueprint> soundBlueprint_;
    std::shared_ptr<Tovarin::Scripts::Utilities::IAudioService> audioService_;
    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<Tovarin::Scripts::Models::SoundSetting> soundSetting_;
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService_;
    Platform::Handle<Platform::AudioSource> bgmAudioSource_;
    std::vector<Platform::SignalToken> tokens_;
    std::shared_ptr<Platform::IDisposable> musicSubscription_;
};

}  // namespace Game::Scripts::Gameplay::Services
