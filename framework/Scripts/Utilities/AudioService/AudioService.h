#pragma once
// AudioService: plays sound effects and one music track by content key. Clips come from the
// asset library (as AudioClip, auto-unloaded with the scene active at their first load),
// sources from the object pool (the template under AudioSourceKey, "AudioSource", which must
// carry a Platform::AudioSource), and the playing, fading, pausing and global volumes from
// the SoundManager it owns.
//
// Getting a source: spawn AudioSourceKey by key, take its AudioSource, clear its clip, volume 1.
// PlaySound(name, isLoop, volumeScale, fadeSeconds, isAverage): load the clip, then get a
// source. Looping: a key already looping writes the warning
// "You already played  looping - <name>!!!!, do you want to play it again?" and returns the
// new source to the pool (the running loop goes on); else the loop starts with a fade-in and is
// remembered by key until StopAllSound. One-shot: plays once at volumeScale, and the source goes
// back to the pool when the clip's length has passed in game time (time scale 0 holds it).
// PlaySound(name, sender): the clip once on the caller's source.
// StopAllSound(): stops looping, non-looping and one-shot plays, returns every looping source
// and forgets them; plays still loading are dropped (a sound asked for before the stop never
// starts after it). One-shot sources go back by their own waits.
// PlayPlayList: StopPlayList() at once, then load, get a source, play it as looping music.
// Only the last PlayPlayList (or StopPlayList) counts: an earlier one that finishes loading
// later returns its source to the pool and plays nothing.
// Volumes: when UserDataLoadedSignal fires, MusicValue and SoundValue of the shared
// SoundSetting drive SetMusicValue / SetSoundValue (at once, then on every change) until
// Dispose; a second firing replaces the subscriptions.
//
// Sources are held as generation-checked handles: a source destroyed with its pool (a scene
// change) is forgotten, never touched, and its key may loop again. A pooled source handed back
// to the pool by someone else and handed out to another play is never returned twice.
// Failures (a key that cannot load, a template without an AudioSource) end that play's
// background work; the error goes to the engine console and no source stays taken.
//
// Bound cached and eager to IAudioService and its hooks; the constructor publishes Instance().
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/Utilities/AudioService/IAudioService.h"
#include "framework/Scripts/Utilities/AudioService/SoundManager.h"
#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolManager.h"
#include "platform/async/Task.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Handle.h"
#include "platform/reactive/CompositeDisposable.h"

namespace Platform {
class AudioSource;
class GameObject;
}  // namespace Platform

namespace Tovarin::Scripts::Utilities {

class AudioService : public IAudioService,
                     public Platform::IInitializable,
                     public Platform::IDisposableHook {
public:
    static constexpr const char* AudioSourceKey = "AudioSource";

    using Inject =
        Platform::Deps<Platform::SignalBus, Models::SoundSetting, AssetLibrary::IGameAssets,
                       ObjectPool::ObjectPoolManager, LogService::ILogService>;
    using Interfaces = Platform::Interfaces<IAudioService>;

    AudioService(std::shared_ptr<Platform::SignalBus> signalBus,
                 std::shared_ptr<Models::SoundSetting> soundSetting,
                 std::shared_ptr<AssetLibrary::IGameAssets> gameAssets,
                 std::shared_ptr<ObjectPool::ObjectPoolManager> objectPoolManager,
                 std::shared_ptr<LogService::ILogService> logService);
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    // The service made last (nullptr once it is gone).
    static AudioService* Instance();

    void PlaySound(const std::string& name, Platform::AudioSource* sender) override;
    void PlaySound(const std::string& name, bool isLoop = false, float volumeScale = 1.0f,
                   float fadeSeconds = 1.0f, bool isAverage = false) override;
    void StopAllSound() override;
    void StopAll() override;
    void PlayPlayList(const std::string& musicName, bool random = false, float volumeScale = 1.0f,
                      float fadeSeconds = 1.0f, bool persist = false) override;
    void PlayPlayList(std::shared_ptr<Platform::AudioClip> clip, bool random = false,
                      float volumeScale = 1.0f, float fadeSeconds = 1.0f,
                      bool persist = false) override;
    void StopPlayList() override;
    void SetPlayListTime(float time) override;
    float GetPlayListTime() override;
    void SetPlayListPitch(float pitch) override;
    void SetPlayListLoop(bool isLoop) override;
    void PausePlayList() override;
    void ResumePlayList() override;
    bool IsPlayingPlayList() override;
    void StopAllPlayList() override;
    void PauseEverything() override;
    void ResumeEverything() override;

    void SetSoundValue(float value);
    void SetMusicValue(float value);

    void Initialize() override;
    void Dispose() override;

    // The source playing the music, or nullptr.
    Platform::AudioSource* MusicAudioSource() const { return musicAudioSource.Get(); }
    // The source looping `name`, or nullptr.
    Platform::AudioSource* LoopingSource(const std::string& name) const;
    std::size_t LoopingCount() const { return loopingSoundNameToSources.size(); }
    SoundManager& GetSoundManager() { return soundManager; }

private:
    struct Lease {
        Platform::Handle<Platform::GameObject> object;
        std::uint64_t id = 0;
    };

    Platform::Task<> PlaySoundAsync(std::string name, bool isLoop, float volumeScale,
                                    float fadeSeconds);
    Platform::Task<> PlaySoundOnSenderAsync(std::string name,
                                            Platform::Handle<Platform::AudioSource> sender);
    Platform::Task<> PlayPlayListAsync(std::string musicName,
                                       std::shared_ptr<Platform::AudioClip> clip,
                                       std::uint64_t request, float volumeScale, float fadeSeconds,
                                       bool persist);
    Platform::Task<std::shared_ptr<Platform::AudioClip>> LoadClip(const std::string& name);
    // A pooled source, leased to the caller until ReturnSource.
    Platform::Task<Lease> GetSource();
    void ReturnSource(const Lease& lease);
    Platform::AudioSource* SourceOf(const Lease& lease) const;
    void OnUserDataLoaded();

    std::shared_ptr<Platform::SignalBus> signalBus;
    std::shared_ptr<Models::SoundSetting> soundSetting;
    std::shared_ptr<AssetLibrary::IGameAssets> gameAssets;
    std::shared_ptr<ObjectPool::ObjectPoolManager> objectPoolManager;
    std::shared_ptr<LogService::ILogService> logService;

    Platform::CompositeDisposable compositeDisposable;
    std::map<std::string, Lease> loopingSoundNameToSources;
    Platform::Handle<Platform::AudioSource> musicAudioSource;
    Lease musicLease;
    SoundManager soundManager;

    // The lease each handed-out source is under; a return with an older lease is ignored.
    std::unordered_map<Platform::ObjectHandle, std::uint64_t> leases_;
    std::uint64_t nextLease_ = 1;
    std::uint64_t musicRequest_ = 0;
    std::uint64_t soundEpoch_ = 0;
    Platform::SignalToken userDataLoadedToken_;
    // Background plays check it after each wait: the service may be gone by then.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Tovarin::Scripts::Utilities
