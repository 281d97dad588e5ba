/*
 * Turns component calls into voices of the AudioSystem and holds just their ids: one main voice
 * plus a list of one-shots. The system ends voices by itself without telling the source, so Prune
 * drops dead ids before they are relied on. Play and PlayOneShot go through AudioSystem::Current,
 * which installs a system on demand; the rest use System(), which does not. A start time set while
 * the main clip is silent waits in pendingTime_ for the next Play.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClipCache.h"
#include "platform/core/Console.h"

namespace Platform {

// Voice ids, pending time and pause state are left at their defaults. A copy holding the
// original's ids would stop the original's sound when it is destroyed.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clipKey(other.clipKey),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake),
      group(other.group),
      clip_(other.clip_),
      loadedKey_(other.loadedKey_) {}

AudioSource::~AudioSource() {
    // Voices must not outlive the source (the system may outlive it).
    if (voice_ || !shots_.empty()) {
        if (AudioSystem* s = System()) {
            s->Stop(voice_);
            for (auto& shot : shots_) s->Stop(shot.voice);
        }
    }
}

AudioSystem* AudioSource::System() const {
    return AudioSystem::Find();
}

void AudioSource::Prune() {
    AudioSystem* s = System();
    if (!s) {
        voice_ = 0;
        shots_.clear();
        return;
    }
    if (voice_ && !s->IsActive(voice_)) voice_ = 0;
    std::erase_if(shots_, [s](const Shot& shot) { return !s->IsActive(shot.voice); });
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again changes nothing, so a playing voice and a pending time survive
    // it.
    if (clip == clip_) return;
    if (voice_) {
        if (AudioSystem* s = System()) s->Stop(voice_);
        voice_ = 0;
    }
    clip_ = std::move(clip);
    loadedKey_ = clip_ ? clip_->Name() : std::string();
    pendingTime_ = 0;
}

void AudioSource::SetClipKey(std::string key) {
    clipKey = std::move(key);
    if (clipKey.empty()) {
        SetClip(nullptr);
        return;
    }
    try {
        SetClip(AudioClipCache::Shared().Load(clipKey));
    } catch (const std::exception& e) {
        Console::Error("AudioSource on '" + Name() + "': " + e.what());
        SetClip(nullptr);
    }
    // Set after a failure too, where SetClip(nullptr) has just cleared it. Awake and Play compare
    // it with clipKey, so a bad key is reported once and not loaded again on every Play.
    loadedKey_ = clipKey;
}

void AudioSource::SetVolume(float v) {
    volume = v;
    Prune();
    if (AudioSystem* s = System()) {
        if (voice_) s->SetVolume(voice_, VoiceVolume(1));
        // Each one-shot keeps its own scale: volume 0.5 with scale 0.4 sends 0.2, or 0 while
        // muted.
        for (auto& shot : shots_) s->SetVolume(shot.voice, VoiceVolume(shot.scale));
    }
}
void AudioSource::SetMute(bool m) {
    mute = m;
    SetVolume(volume);
}
void AudioSource::SetPitch(float p) {
    pitch = p;
    Prune();
    if (AudioSystem* s = System(); s && voice_) s->SetPitch(voice_, pitch);
}
void AudioSource::SetLoop(bool l) {
    loop = l;
    Prune();
    if (AudioSystem* s = System(); s && voice_) s->SetLoop(voice_, loop);
}
void AudioSource::SetGroup(AudioGroup g) {
    if (group == g) return;
    group = g;
    // The group is part of the voice; a playing clip restarts where it is.
    Prune();
    if (voice_) {
        // Time and pause state are read first because Play starts from the beginning and clears
        // paused_. SetTime then moves the new voice to the old position before the pause is put
        // back.
        double t = Time();
        bool wasPaused = paused_;
        Play();
        SetTime(t);
        if (wasPaused) Pause();
    }
}

void AudioSource::Play() {
    AudioSystem* s = AudioSystem::Current();
    if (!s) return;
    Prune();
    if (voice_) s->Stop(voice_);
    voice_ = 0;
    paused_ = false;
    // paused_ covers the whole source, so clearing it for the main clip must also release the held
    // one-shots.
    for (auto& shot : shots_) s->SetPaused(shot.voice, false);
    if (!clip_) {
        // Covers a clipKey field written directly, without SetClipKey, when no clip is loaded yet.
        if (!clipKey.empty() && loadedKey_ != clipKey) SetClipKey(clipKey);
        if (!clip_) return;
    }
    voice_ = s->Play(clip_, {VoiceVolume(1), pitch, loop, pendingTime_, group});
    pendingTime_ = 0;
}

void AudioSource::Pause() {
    AudioSystem* s = System();
    if (!s) return;
    Prune();
    // With nothing sounding the source does not become paused; otherwise a later one-shot would
    // start held.
    if (!voice_ && shots_.empty()) return;
    paused_ = true;
    if (voice_) s->SetPaused(voice_, true);
    for (auto& shot : shots_) s->SetPaused(shot.voice, true);
}

void AudioSource::UnPause() {
    AudioSystem* s = System();
    if (!s || !paused_) return;
    paused_ = false;
    Prune();
    if (voice_) s->SetPaused(voice_, false);
    for (auto& shot : shots_) s->SetPaused(shot.voice, false);
}

void AudioSource::Stop() {
    AudioSystem* s = System();
    paused_ = false;
    pendingTime_ = 0;
    if (!s) return;
    if (voice_) s->Stop(voice_);
    for (auto& shot : shots_) s->Stop(shot.voice);
    voice_ = 0;
    shots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    AudioSystem* s = AudioSystem::Current();
    if (!s) return;
    if (!clip) {
        Console::Error("AudioSource on '" + Name() + "': PlayOneShot without a clip");
        return;
    }
    Prune();
    int v = s->Play(std::move(clip), {VoiceVolume(volumeScale), pitch, false, 0, group});
    if (!v) return;
    if (paused_) s->SetPaused(v, true);
    shots_.push_back({v, volumeScale});
}

void AudioSource::PlayOneShot(std::string_view key, float volumeScale) {
    try {
        PlayOneShot(AudioClipCache::Shared().Load(key), volumeScale);
    } catch (const std::exception& e) {
        Console::Error("AudioSource on '" + Name() + "': " + e.what());
    }
}

bool AudioSource::IsPlaying() const {
    const_cast<AudioSource*>(this)->Prune();
    return !paused_ && (voice_ != 0 || !shots_.empty());
}

double AudioSource::Time() const {
    const_cast<AudioSource*>(this)->Prune();
    if (!voice_) return pendingTime_;
    AudioSystem* s = System();
    return s ? s->Time(voice_) : 0.0;
}

void AudioSource::SetTime(double seconds) {
    Prune();
    if (voice_) {
        if (AudioSystem* s = System()) s->SetTime(voice_, seconds);
        return;
    }
    double len = clip_ ? clip_->Length() : 0.0;
    // Times outside the clip fall back to the start: with a 2 s clip 1.5 is kept, while 2, -1 and
    // NaN give 0. Without a clip the length is 0, so the result is 0 as well.
    pendingTime_ = seconds > 0 && seconds < len ? seconds : 0.0;
}

void AudioSource::Awake() {
    if (!clipKey.empty() && loadedKey_ != clipKey) SetClipKey(clipKey);
}

void AudioSource::OnEnable() {
    // Relies on Awake having loaded the clip; a key that failed there leaves clip_ null and
    // nothing starts.
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace Platform
