/*
 * Keeps a list of running plays and acts on it for stopping, pausing, fading and volume. One-shots
 * are voices in the audio system, addressed by voice number; sounds and music run on an
 * AudioSource held by handle. Finished plays are not reported: Prune drops them before the list is
 * counted, paused, resumed or advanced. Advance runs every frame to move fades on and to reapply
 * the group volumes when the audio system has changed.
 */
#include "framework/Scripts/Utilities/AudioService/SoundManager.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"

namespace Tovarin::Scripts::Utilities {

using Platform::AudioSource;
using Platform::AudioSystem;

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

SoundManager::SoundManager() : app_(Platform::Application::Current()) {
    // Without an application no handlers are added, so fades do not advance and scene loads stop
    // no music.
    if (app_ == nullptr) return;
    // Unscaled time lets fades progress while the game's time scale is 0.
    updateHandler_ = app_->AddStageHandler(Platform::FrameStage::Update,
                                           [this] { Advance(app_->UnscaledDeltaTime()); });
    sceneHandler_ =
        app_->Scenes().SceneLoaded().Add([this](Platform::Scene*, Platform::LoadSceneMode mode) {
            if (mode == Platform::LoadSceneMode::Single) OnSceneLoadedSingle();
        });
    ApplyVolumes();
}

SoundManager::~SoundManager() {
    // The application may already be gone (it unhooks everything itself then).
    if (app_ == nullptr || Platform::Application::Current() != app_) return;
    app_->RemoveStageHandler(updateHandler_);
    app_->Scenes().SceneLoaded().Remove(sceneHandler_);
    // Only one-shots are stopped here; sounds and music belong to sources owned elsewhere and are
    // left as they are.
    if (AudioSystem* system = AudioSystem::Find()) {
        for (const Play& play : plays_) {
            if (play.kind == Kind::OneShot) system->Stop(play.voice);
        }
    }
}

// A paused source counts as alive. Otherwise Prune would drop it and ResumeAll could no longer
// find it. A source whose clip was cleared counts as finished.
bool SoundManager::Alive(const Play& play) const {
    if (play.kind == Kind::OneShot) {
        AudioSystem* system = AudioSystem::Find();
        return system != nullptr && system->IsActive(play.voice);
    }
    AudioSource* source = play.source.Get();
    return source != nullptr && source->Clip() != nullptr &&
           (source->IsPlaying() || source->IsPaused());
}

void SoundManager::Prune() {
    std::erase_if(plays_, [this](const Play& play) { return !Alive(play); });
}

int SoundManager::ActiveCount() {
    Prune();
    return static_cast<int>(plays_.size());
}

void SoundManager::Stop(Play& play) {
    if (play.kind == Kind::OneShot) {
        if (AudioSystem* system = AudioSystem::Find()) system->Stop(play.voice);
    } else if (AudioSource* source = play.source.Get()) {
        source->Stop();
    }
}

// Removes the matching plays from the list and then stops them. The filter is a plain function
// pointer, so only lambdas without captures fit.
void SoundManager::StopWhere(bool (*match)(const Play&)) {
    // Copied out first: a stop may not call back, but the list must not change under the loop.
    std::vector<Play> stopping;
    std::erase_if(plays_, [&](const Play& play) {
        if (!match(play)) return false;
        stopping.push_back(play);
        return true;
    });
    for (Play& play : stopping) Stop(play);
}

// Drops an earlier entry of the same kind for this source, so that two fades do not set its volume
// in turn when it is played again.
void SoundManager::Forget(AudioSource* source, Kind kind) {
    const Platform::Handle<AudioSource> handle(source);
    std::erase_if(plays_,
                  [&](const Play& play) { return play.kind == kind && play.source == handle; });
}

void SoundManager::PlayOneShot(AudioSource* source, std::shared_ptr<Platform::AudioClip> clip,
                               float volumeScale, bool isAverage) {
    AudioSystem* system = AudioSystem::Current();
    if (source == nullptr || clip == nullptr || system == nullptr) return;
    // Finished voices must go first, or they would count as copies in the averaging below.
    Prune();
    float scale = volumeScale;
    if (isAverage) {
        const std::uint64_t id = clip->Id();
        const auto same = std::count_if(plays_.begin(), plays_.end(), [id](const Play& p) {
            return p.kind == Kind::OneShot && p.clipId == id;
        });
        // With two copies of the clip already playing and volumeScale 0.9, the new one gets 0.9 /
        // 3 = 0.3. The running copies keep their volume.
        scale = volumeScale / static_cast<float>(same + 1);
    }
    Play play{Kind::OneShot, Platform::Handle<AudioSource>(source)};
    play.clipId = clip->Id();
    play.volumeScale = scale;
    Platform::VoiceSettings settings;
    // The source's settings are read once at the start: volume 0.5 with scale 0.8 plays at 0.4,
    // and later changes to the source are not passed on from here.
    settings.volume = source->Mute() ? 0.0f : source->Volume() * scale;
    settings.pitch = source->Pitch();
    settings.group = source->Group();
    play.voice = system->Play(std::move(clip), settings);
    // Voice 0 means nothing started, so there is nothing to track.
    if (play.voice == 0) return;
    plays_.push_back(play);
}

// Expects a live source with its group already set; both callers check for null before building
// the play.
void SoundManager::StartFaded(Play play) {
    AudioSource* source = play.source.Get();
    source->SetLoop(play.loop);
    // With a fade the source starts silent and Advance raises it; without one it gets its full
    // volume here.
    source->SetVolume(play.fadeSeconds > 0 ? 0.0f : play.volumeScale);
    source->Play();
    if (!source->IsPlaying()) return;  // no clip, or no audio system
    plays_.push_back(play);
}

void SoundManager::PlaySound(AudioSource* source, float volumeScale, bool loop,
                             float fadeInSeconds) {
    if (source == nullptr) return;
    Forget(source, Kind::Sound);
    Play play{Kind::Sound, Platform::Handle<AudioSource>(source)};
    play.loop = loop;
    play.volumeScale = volumeScale;
    // A negative fade is treated as no fade.
    play.fadeSeconds = std::max(0.0f, fadeInSeconds);
    source->SetGroup(Platform::AudioGroup::Sound);
    StartFaded(play);
}

void SoundManager::PlayLoopingMusic(AudioSource* source, float volumeScale, float fadeSeconds,
                                    bool persist) {
    if (source == nullptr) return;
    Forget(source, Kind::Music);
    Play play{Kind::Music, Platform::Handle<AudioSource>(source)};
    play.loop = true;
    play.persist = persist;
    play.volumeScale = volumeScale;
    play.fadeSeconds = std::max(0.0f, fadeSeconds);
    source->SetGroup(Platform::AudioGroup::Music);
    StartFaded(play);
}

// Stops the source only if it is tracked as music, so a source now used for a sound is left
// playing.
void SoundManager::StopLoopingMusic(AudioSource* source) {
    if (source == nullptr) return;
    const Platform::Handle<AudioSource> handle(source);
    bool found = false;
    std::erase_if(plays_, [&](const Play& play) {
        const bool match = play.kind == Kind::Music && play.source == handle;
        found = found || match;
        return match;
    });
    if (found) source->Stop();
}

void SoundManager::StopAllLoopingSounds() {
    // The kind test matters: music also has loop set and would otherwise stop with the sounds.
    StopWhere([](const Play& p) { return p.kind == Kind::Sound && p.loop; });
}

void SoundManager::StopAllNonLoopingSounds() {
    StopWhere([](const Play& p) { return p.kind == Kind::Sound && !p.loop; });
}

void SoundManager::StopAllOneShotSounds() {
    StopWhere([](const Play& p) { return p.kind == Kind::OneShot; });
}

void SoundManager::PauseAll() {
    Prune();
    AudioSystem* system = AudioSystem::Find();
    for (Play& play : plays_) {
        if (play.kind == Kind::OneShot) {
            if (system && !system->IsPaused(play.voice)) {
                system->SetPaused(play.voice, true);
                // Set only for plays this call paused, so ResumeAll leaves alone those paused by
                // someone else.
                play.pausedByManager = true;
            }
        } else if (AudioSource* source = play.source.Get(); source && !source->IsPaused()) {
            source->Pause();
            play.pausedByManager = true;
        }
    }
}

void SoundManager::ResumeAll() {
    Prune();
    AudioSystem* system = AudioSystem::Find();
    for (Play& play : plays_) {
        if (!play.pausedByManager) continue;
        // Cleared as it is used, so a second ResumeAll does not undo a later pause made elsewhere.
        play.pausedByManager = false;
        if (play.kind == Kind::OneShot) {
            if (system) system->SetPaused(play.voice, false);
        } else if (AudioSource* source = play.source.Get()) {
            source->UnPause();
        }
    }
}

void SoundManager::SetGlobalSoundVolume(float volume) {
    // Values outside 0 to 1 are clamped, so 1.4 is stored as 1. The value is kept even when no
    // audio system exists yet.
    soundVolume_ = Clamp01(volume);
    ApplyVolumes();
}

void SoundManager::SetGlobalMusicVolume(float volume) {
    musicVolume_ = Clamp01(volume);
    ApplyVolumes();
}

void SoundManager::ApplyVolumes() {
    // Remembered so that Advance can notice a different audio system and give it the stored
    // volumes.
    appliedTo_ = AudioSystem::Find();
    if (AudioSystem* system = appliedTo_) {
        system->SetGroupVolume(Platform::AudioGroup::Sound, soundVolume_);
        system->SetGroupVolume(Platform::AudioGroup::Music, musicVolume_);
    }
}

void SoundManager::Advance(double seconds) {
    if (AudioSystem::Find() != appliedTo_) ApplyVolumes();
    Prune();
    for (Play& play : plays_) {
        // Skipping finished fades also keeps a fade length of 0 away from the division below.
        if (play.kind == Kind::OneShot || play.fadeElapsed >= play.fadeSeconds) continue;
        AudioSource* source = play.source.Get();
        // A paused play keeps its fade position and continues from there when resumed.
        if (source == nullptr || source->IsPaused()) continue;
        // The cap makes the last step land exactly on volumeScale. With scale 0.8 and a 2 s fade,
        // 0.5 s gives 0.8 * 0.5 / 2 = 0.2.
        play.fadeElapsed =
            std::min(play.fadeSeconds, play.fadeElapsed + static_cast<float>(seconds));
        source->SetVolume(play.volumeScale * play.fadeElapsed / play.fadeSeconds);
    }
}

// Reached for single-mode loads only, so an additive load leaves all music running. Sounds and
// one-shots are not stopped here.
void SoundManager::OnSceneLoadedSingle() {
    StopWhere([](const Play& p) { return p.kind == Kind::Music && !p.persist; });
}

}  // namespace Tovarin::Scripts::Utilities
