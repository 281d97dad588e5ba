/*
 * Turns sound row ids into clips for the audio service and ties the music source's volume to a
 * setting. Initialize must run first for the signal reactions to work. The volume is linked in two
 * steps: the user data signal opens a subscription to MusicValue, and each value then passes
 * through OnMusicValue and MusicVolumeFor to the source. tokens_ and musicSubscription_ hold what
 * Dispose has to undo.
 */
#include "game/Scripts/Gameplay/Services/SoundServices.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "framework/Scripts/Utilities/UserData/UserDataLoadedSignal.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"

namespace Game::Scripts::Gameplay::Services {

using Tovarin::Scripts::UIModule::ScreenFlow::Signals::StartLoadingNewSceneSignal;
using Tovarin::Scripts::Utilities::UserData::UserDataLoadedSignal;
using Vesperin::Scripts::Signals::FeaturePreProcessButtonClickSignal;

SoundServices::SoundServices(
    std::shared_ptr<Blueprints::SoundBlueprint> soundBlueprint,
    std::shared_ptr<Tovarin::Scripts::Utilities::IAudioService> audioService,
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<Tovarin::Scripts::Models::SoundSetting> soundSetting,
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService)
    : soundBlueprint_(std::move(soundBlueprint)),
      audioService_(std::move(audioService)),
      signalBus_(std::move(signalBus)),
      soundSetting_(std::move(soundSetting)),
      logService_(std::move(logService)) {}

SoundServices::~SoundServices() {
    // The music callback captures this object, so it is ended here too if Dispose has not run;
    // after Dispose the pointer is empty and nothing happens.
    if (musicSubscription_) musicSubscription_->Dispose();
}

void SoundServices::Initialize() {
    tokens_.push_back(signalBus_->Subscribe<FeaturePreProcessButtonClickSignal>(
        [this](const FeaturePreProcessButtonClickSignal&) { PlaySound("44", 1.0f, false); }));
    tokens_.push_back(signalBus_->Subscribe<StartLoadingNewSceneSignal>(
        [this](const StartLoadingNewSceneSignal&) { audioService_->StopAllSound(); }));
    // Looked up once; a source that appears after this is not picked up.
    if (auto* bgm = Platform::GameObject::Find(kBgmObjectName))
        bgmAudioSource_ = bgm->GetComponent<Platform::AudioSource>();
    if (!bgmAudioSource_ && logService_)
        logService_->Warning(std::string("[SoundServices] No ") + kBgmObjectName +
                             " audio source: the music volume setting has nothing to act on");
    tokens_.push_back(
        signalBus_->Subscribe<UserDataLoadedSignal>([this](const UserDataLoadedSignal&) {
            // The signal may come more than once, and the first test keeps a single music
            // subscription. If MusicValue is still null nothing is stored, so a later signal tries
            // again.
            if (musicSubscription_ || !soundSetting_ || !soundSetting_->MusicValue) return;
            musicSubscription_ =
                soundSetting_->MusicValue->Subscribe([this](float v) { OnMusicValue(v); });
        }));
}

void SoundServices::Dispose() {
    // The bus tokens go first, so no user data signal can open a new music subscription after the
    // old one is disposed. Clearing both members makes a second call do nothing.
    for (auto& token : tokens_) signalBus_->TryUnsubscribe(token);
    tokens_.clear();
    if (musicSubscription_) musicSubscription_->Dispose();
    musicSubscription_.reset();
}

void SoundServices::PlaySound(const std::string& id, float volume, bool isLoop) {
    std::string clip = (*soundBlueprint_)[id]->GetRandomSound();
    // The service takes the loop flag before the volume, the reverse of this method's order. Bool
    // and float convert into each other silently, so swapped arguments would still compile.
    audioService_->PlaySound(clip, isLoop, volume, 1.0f, false);
}

void SoundServices::StopSound() {
    audioService_->StopAllSound();
}

void SoundServices::PlayWinSound() {
    // Stopping has to come first, or it would silence the win sound as well.
    audioService_->StopAllSound();
    PlaySound("8", 1.0f, false);
}

void SoundServices::PlayBgm(const std::string& id, bool isLoop) {
    std::string clip = (*soundBlueprint_)[id]->GetRandomSound();
    audioService_->PlayPlayList(clip, false, 1.0f, 0.2f, true);
    // isLoop is not part of the play call above; it is applied to the playlist afterwards.
    audioService_->SetPlayListLoop(isLoop);
}

float SoundServices::MusicVolumeFor(float value) {
    // Equal within a millionth of the larger magnitude (or a few of the smallest floats).
    const float difference = std::fabs(1.0f - value);
    // For settings from 0 to 1 the tolerance is 1e-6. A setting of 1 has difference 0 and gives
    // 0.8, while 0.5 differs by 0.5 and is returned as it is. Nothing is clamped, so values
    // outside that range pass through too.
    const float tolerance = std::max(1e-6f * std::max(1.0f, std::fabs(value)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    return difference < tolerance ? 0.8f : value;
}

void SoundServices::OnMusicValue(float value) {
    // The source is looked up on each change; if it is missing or gone, the new value is dropped.
    if (auto* source = bgmAudioSource_.Get()) source->SetVolume(MusicVolumeFor(value));
}

void SoundServices::Register(Platform::Registry& registry) {
    registry.Add<SoundServices>("SoundServices", "Game.Scripts.Gameplay.Services.SoundServices");
}

RP_REGISTER_CLASS(Game, SoundServices)

}  // namespace Game::Scripts::Gameplay::Services
