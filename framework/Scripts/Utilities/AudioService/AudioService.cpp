/*
 * Turns play requests into background coroutines that load a clip, borrow a pooled source and hand
 * both to the sound manager. Each coroutine can outlive the service or be overtaken by a stop, so
 * after a wait it tests a weak liveness token before it touches members. It then compares a
 * counter taken at the start: soundEpoch_ for effects, musicRequest_ for music. Borrowed sources
 * are tracked by numbered leases, which keep a late return from taking a source away from its next
 * user. Initialize must run before the loaded signal fires for the saved volumes to be applied.
 */
#include "framework/Scripts/Utilities/AudioService/AudioService.h"

#include "framework/Scripts/Utilities/UserData/UserDataLoadedSignal.h"
#include "platform/async/Awaitables.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Errors.h"
#include "platform/engine/GameObject.h"

namespace Tovarin::Scripts::Utilities {

using Platform::AudioClip;
using Platform::AudioSource;
using Platform::GameObject;

namespace {
// The pointer sits in a function-local static, so it is ready on first use whatever the order of
// static initialisation.
AudioService*& CurrentInstance() {
    static AudioService* instance = nullptr;
    return instance;
}
}  // namespace

AudioService::AudioService(std::shared_ptr<Platform::SignalBus> signalBus,
                           std::shared_ptr<Models::SoundSetting> soundSetting,
                           std::shared_ptr<AssetLibrary::IGameAssets> gameAssets,
                           std::shared_ptr<ObjectPool::ObjectPoolManager> objectPoolManager,
                           std::shared_ptr<LogService::ILogService> logService)
    : signalBus(std::move(signalBus)),
      soundSetting(std::move(soundSetting)),
      gameAssets(std::move(gameAssets)),
      objectPoolManager(std::move(objectPoolManager)),
      logService(std::move(logService)) {
    CurrentInstance() = this;
}

AudioService::~AudioService() {
    // Cleared only if it still points here: when a newer service has replaced this one, destroying
    // the older must not unpublish the newer.
    if (CurrentInstance() == this) CurrentInstance() = nullptr;
}

AudioService* AudioService::Instance() {
    return CurrentInstance();
}

// --- sources and clips ---------------------------------------------------------------------

Platform::Task<std::shared_ptr<AudioClip>> AudioService::LoadClip(const std::string& name) {
    auto handle = gameAssets->LoadAssetAsync<AudioClip>(name, true, "");
    return handle.ToTask();
}

// Spawns a pooled object and records a fresh lease for it. The pool pointer is copied before the
// wait, so the object can be recycled even if the service has been destroyed meanwhile. Both error
// paths use only that copy, so they too work without the service.
Platform::Task<AudioService::Lease> AudioService::GetSource() {
    std::weak_ptr<int> alive = alive_;
    std::shared_ptr<ObjectPool::ObjectPoolManager> pool = objectPoolManager;
    GameObject* obj = co_await pool->Spawn(std::string(AudioSourceKey));
    if (obj == nullptr) {
        throw Platform::InvalidOperationError(std::string("The object pool gave no object for ") +
                                              AudioSourceKey);
    }
    auto* source = obj->GetComponent<AudioSource>();
    if (source == nullptr) {
        pool->Recycle(obj);
        throw Platform::InvalidOperationError(std::string("The pooled object ") + AudioSourceKey +
                                              " carries no AudioSource");
    }
    // Must come before leases_ and nextLease_ are touched, since they are gone with the service.
    // The empty lease has id 0, which callers take as "nothing was borrowed".
    if (alive.expired()) {
        pool->Recycle(obj);
        co_return Lease{};
    }
    source->SetClip(nullptr);
    source->SetVolume(1.0f);
    // Ids start at 1, so 0 never names a real lease.
    Lease lease{Platform::Handle<GameObject>(obj), nextLease_++};
    leases_[obj->GetHandle()] = lease.id;
    co_return lease;
}

AudioSource* AudioService::SourceOf(const Lease& lease) const {
    GameObject* obj = lease.object.Get();
    return obj ? obj->GetComponent<AudioSource>() : nullptr;
}

// Gives a source back only if the lease is still the current one for that object. If an object was
// leased as 4, recycled elsewhere and leased again as 9, a late return of 4 finds 9 and does
// nothing.
void AudioService::ReturnSource(const Lease& lease) {
    auto it = leases_.find(lease.object.Raw());
    if (it == leases_.end() || it->second != lease.id) return;
    // Erased before the recycle, so a second return of the same lease stops at the lookup above.
    leases_.erase(it);
    GameObject* obj = lease.object.Get();
    // Gone with its pool, or handed back by someone else: nothing of ours to return.
    if (obj == nullptr || !objectPoolManager->IsSpawned(obj)) return;
    // Besides dropping the clip, this makes the sound manager treat a remaining play on this
    // source as finished.
    if (AudioSource* source = obj->GetComponent<AudioSource>()) source->SetClip(nullptr);
    objectPoolManager->Recycle(obj);
}

AudioSource* AudioService::LoopingSource(const std::string& name) const {
    auto it = loopingSoundNameToSources.find(name);
    return it == loopingSoundNameToSources.end() ? nullptr : SourceOf(it->second);
}

// --- sounds --------------------------------------------------------------------------------

void AudioService::PlaySound(const std::string& name, AudioSource* sender) {
    PlaySoundOnSenderAsync(name, Platform::Handle<AudioSource>(sender)).Forget();
}

// Parameters are taken by value because the coroutine outlives the call that started it; a
// reference to the caller's string could dangle after the first wait. The handle yields null if
// the sender is destroyed during the load.
Platform::Task<> AudioService::PlaySoundOnSenderAsync(std::string name,
                                                      Platform::Handle<AudioSource> sender) {
    std::weak_ptr<int> alive = alive_;
    std::shared_ptr<AudioClip> clip = co_await LoadClip(name);
    if (alive.expired()) co_return;
    if (AudioSource* source = sender.Get()) soundManager.PlayOneShot(source, clip, 1.0f, false);
}

void AudioService::PlaySound(const std::string& name, bool isLoop, float volumeScale,
                             float fadeSeconds, bool /*isAverage*/) {
    PlaySoundAsync(name, isLoop, volumeScale, fadeSeconds).Forget();
}

// Loads, borrows a source, then either registers a loop or plays once and waits out the clip. The
// steps after the last check run without a wait, so no stop can slip in between checking and
// playing.
Platform::Task<> AudioService::PlaySoundAsync(std::string name, bool isLoop, float volumeScale,
                                              float fadeSeconds) {
    std::weak_ptr<int> alive = alive_;
    // Taken before the first wait. If it is 3 here and StopAllSound raises the counter to 4 during
    // the load, the comparison below fails and the sound is dropped.
    const std::uint64_t epoch = soundEpoch_;
    std::shared_ptr<AudioClip> clip = co_await LoadClip(name);
    if (alive.expired()) co_return;
    Lease lease = co_await GetSource();
    // Liveness is tested first, because the lines after it use members. An id of 0 means GetSource
    // found the service gone.
    if (alive.expired() || lease.id == 0) co_return;
    AudioSource* source = SourceOf(lease);
    if (epoch != soundEpoch_ || source == nullptr) {
        ReturnSource(lease);
        co_return;
    }
    if (isLoop) {
        // The check and the registration happen with no wait between them, so overlapping
        // loads of one key cannot both start a loop.
        auto it = loopingSoundNameToSources.find(name);
        // An entry whose source no longer exists does not block the key; the new lease overwrites
        // it below.
        if (it != loopingSoundNameToSources.end() && SourceOf(it->second) != nullptr) {
            logService->Warning("You already played  looping - " + name +
                                "!!!!, do you want to play it again?");
            ReturnSource(lease);
            co_return;
        }
        // A loop plays the clip set on its source, while a one-shot passes the clip along and
        // leaves the source's own clip empty.
        source->SetClip(clip);
        soundManager.PlayLoopingSound(source, volumeScale, fadeSeconds);
        loopingSoundNameToSources[name] = lease;
        co_return;
    }
    soundManager.PlayOneShot(source, clip, volumeScale, false);
    // The source stays leased for the whole clip, even if the sound is stopped early. A 2 s clip
    // at time scale 0.5 holds it for about 4 real seconds.
    co_await Platform::Delay(clip->Length(), Platform::ClockKind::Scaled);
    if (alive.expired()) co_return;
    ReturnSource(lease);
}

// Silences the sounds first and returns the looping sources afterwards, so the manager stops them
// while they are still on loan.
void AudioService::StopAllSound() {
    soundManager.StopAllLoopingSounds();
    soundManager.StopAllNonLoopingSounds();
    soundManager.StopAllOneShotSounds();
    auto looping = std::move(loopingSoundNameToSources);
    // A moved-from map has an unspecified content, so it is emptied explicitly before new loops
    // are registered.
    loopingSoundNameToSources.clear();
    for (const auto& [name, lease] : looping) ReturnSource(lease);
    ++soundEpoch_;
}

void AudioService::StopAll() {
    StopAllSound();
    StopPlayList();
}

// --- music ---------------------------------------------------------------------------------

void AudioService::PlayPlayList(const std::string& musicName, bool /*random*/, float volumeScale,
                                float fadeSeconds, bool persist) {
    StopPlayList();
    // The counter rises twice per call: from 5, StopPlayList makes it 6 and this makes it 7, which
    // becomes the request's number.
    PlayPlayListAsync(musicName, nullptr, ++musicRequest_, volumeScale, fadeSeconds, persist)
        .Forget();
}

void AudioService::PlayPlayList(std::shared_ptr<AudioClip> clip, bool /*random*/, float volumeScale,
                                float fadeSeconds, bool persist) {
    StopPlayList();
    // A null clip therefore just stops the music. Passed on, it would be taken as a request to
    // load by name.
    if (clip == nullptr) return;
    PlayPlayListAsync({}, std::move(clip), ++musicRequest_, volumeScale, fadeSeconds, persist)
        .Forget();
}

// Loads the clip only when none was given, then borrows a source and becomes the current music if
// its request number is still the latest.
Platform::Task<> AudioService::PlayPlayListAsync(std::string musicName,
                                                 std::shared_ptr<AudioClip> clip,
                                                 std::uint64_t request, float volumeScale,
                                                 float fadeSeconds, bool persist) {
    std::weak_ptr<int> alive = alive_;
    if (clip == nullptr) {
        clip = co_await LoadClip(musicName);
        if (alive.expired()) co_return;
    }
    // Checked before borrowing, so a request overtaken during the load does not take a source from
    // the pool.
    if (request != musicRequest_) co_return;
    Lease lease = co_await GetSource();
    if (alive.expired() || lease.id == 0) co_return;
    AudioSource* source = SourceOf(lease);
    // A later PlayPlayList or StopPlayList won while this one was loading.
    if (request != musicRequest_ || source == nullptr) {
        ReturnSource(lease);
        co_return;
    }
    // The lease is needed to return the source and the handle to control it; StopPlayList clears
    // both together.
    musicLease = lease;
    musicAudioSource = source;
    source->SetClip(clip);
    soundManager.PlayLoopingMusic(source, volumeScale, fadeSeconds, persist);
}

void AudioService::StopPlayList() {
    // Raised even when nothing is playing, because a track may still be loading and must not start
    // after this stop.
    ++musicRequest_;
    AudioSource* source = musicAudioSource.Get();
    musicAudioSource.Reset();
    Lease lease = std::exchange(musicLease, Lease{});
    if (source == nullptr) return;
    // Stopped while the manager still tracks it and before the source goes back, where another
    // play could pick it up.
    soundManager.StopLoopingMusic(source);
    source->SetClip(nullptr);
    ReturnSource(lease);
}

void AudioService::StopAllPlayList() {
    StopPlayList();
}

void AudioService::SetPlayListTime(float time) {
    if (AudioSource* source = musicAudioSource.Get()) source->SetTime(time);
}

float AudioService::GetPlayListTime() {
    AudioSource* source = musicAudioSource.Get();
    return source ? static_cast<float>(source->Time()) : -1.0f;
}

void AudioService::SetPlayListPitch(float pitch) {
    if (AudioSource* source = musicAudioSource.Get()) source->SetPitch(pitch);
}

void AudioService::SetPlayListLoop(bool isLoop) {
    if (AudioSource* source = musicAudioSource.Get()) source->SetLoop(isLoop);
}

void AudioService::PausePlayList() {
    if (AudioSource* source = musicAudioSource.Get()) source->Pause();
}

void AudioService::ResumePlayList() {
    AudioSource* source = musicAudioSource.Get();
    if (source == nullptr) return;
    // A paused track continues from its position, a stopped one is started with Play, and one
    // already playing is left alone.
    if (source->IsPaused()) {
        source->UnPause();
    } else if (!source->IsPlaying()) {
        source->Play();
    }
}

bool AudioService::IsPlayingPlayList() {
    AudioSource* source = musicAudioSource.Get();
    return source != nullptr && source->IsPlaying();
}

// --- everything ----------------------------------------------------------------------------

void AudioService::PauseEverything() {
    soundManager.PauseAll();
    Platform::AudioListener::SetPause(true);
}

void AudioService::ResumeEverything() {
    Platform::AudioListener::SetPause(false);
    // Only what PauseAll paused is resumed, so music already paused through PausePlayList stays
    // paused.
    soundManager.ResumeAll();
}

void AudioService::SetSoundValue(float value) {
    soundManager.SetGlobalSoundVolume(value);
}
void AudioService::SetMusicValue(float value) {
    soundManager.SetGlobalMusicVolume(value);
}

// --- hooks ---------------------------------------------------------------------------------

void AudioService::Initialize() {
    if (!signalBus) return;
    userDataLoadedToken_ =
        signalBus->Subscribe<UserData::UserDataLoadedSignal>([this] { OnUserDataLoaded(); });
}

void AudioService::OnUserDataLoaded() {
    // Emptied with Clear rather than Dispose, because new subscriptions are added to the same
    // container right after.
    compositeDisposable.Clear();
    if (!soundSetting) return;
    // Subscribing hands over the current values at once, so both volumes are set here.
    compositeDisposable.Add(
        soundSetting->MusicValue->Subscribe([this](const float& v) { SetMusicValue(v); }));
    compositeDisposable.Add(
        soundSetting->SoundValue->Subscribe([this](const float& v) { SetSoundValue(v); }));
}

// Ends the callbacks that capture this. The token is reset, so a second call does not unsubscribe
// again.
void AudioService::Dispose() {
    if (signalBus && userDataLoadedToken_) signalBus->TryUnsubscribe(userDataLoadedToken_);
    userDataLoadedToken_ = {};
    compositeDisposable.Dispose();
}

}  // namespace Tovarin::Scripts::Utilities
