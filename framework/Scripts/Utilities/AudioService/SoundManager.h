#pragma once
// SoundManager: managed plays on audio sources, with fades, pause of everything and the two
// global volumes. The audio service drives it; it never owns a source.
//
// Kinds of managed play, each remembered with the source it sounds on:
//   sound    PlaySound(source, volumeScale, loop, fadeIn): the source's own clip, looping or
//            not, fading in from silence to volumeScale over fadeIn seconds (0: at once).
//   music    PlayLoopingMusic(source, volumeScale, fade, persist): the source's clip as the
//            music (Music volume group), looping, faded in; without persist it is stopped by
//            the next scene load in Single mode, with persist it plays on across loads for as
//            long as its source lives.
//   one-shot PlayOneShot(source, clip, volumeScale, isAverage): the clip once, at the source's
//            volume x volumeScale (its pitch, mute and group), beside whatever the source
//            plays. With isAverage the scale is shared out: n one-shots of one clip sounding
//            together each play at volumeScale / n.
// Stops end plays of one kind (StopAllLoopingSounds, StopAllNonLoopingSounds,
// StopAllOneShotSounds, StopLoopingMusic(source)); a managed play also ends when it finishes
// or its source is destroyed. PauseAll pauses every managed play that sounds and ResumeAll
// resumes exactly those, so a play paused by its owner before PauseAll stays paused.
//
// Global volumes: SetGlobalSoundVolume / SetGlobalMusicVolume set the Sound and Music groups
// of the application's AudioSystem (default 1; clamped into [0, 1]); they are kept and applied
// again when a system appears later.
//
// Fades advance in real time (unscaled delta) in the Update stage of the application current
// at construction. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Handle.h"

namespace Platform {
class Application;
class AudioSystem;
}  // namespace Platform

namespace Tovarin::Scripts::Utilities {

class SoundManager {
public:
    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    void PlayOneShot(Platform::AudioSource* source, std::shared_ptr<Platform::AudioClip> clip,
                     float volumeScale = 1.0f, bool isAverage = false);
    void PlaySound(Platform::AudioSource* source, float volumeScale, bool loop,
                   float fadeInSeconds);
    void PlayLoopingSound(Platform::AudioSource* source, float volumeScale, float fadeInSeconds) {
        PlaySound(source, volumeScale, true, fadeInSeconds);
    }
    void PlayLoopingMusic(Platform::AudioSource* source, float volumeScale, float fadeSeconds,
                          bool persist);
    void StopLoopingMusic(Platform::AudioSource* source);

    void StopAllLoopingSounds();
    void StopAllNonLoopingSounds();
    void StopAllOneShotSounds();

    void PauseAll();
    void ResumeAll();

    void SetGlobalSoundVolume(float volume);
    float GlobalSoundVolume() const { return soundVolume_; }
    void SetGlobalMusicVolume(float volume);
    float GlobalMusicVolume() const { return musicVolume_; }

    // Managed plays still sounding or paused (finished ones are dropped first).
    int ActiveCount();
    // Moves fades on by `seconds` (the Update stage does it each frame).
    void Advance(double seconds);

private:
    enum class Kind { Sound, Music, OneShot };
    struct Play {
        Kind kind;
        Platform::Handle<Platform::AudioSource> source;
        int voice = 0;  // one-shots: the AudioSystem voice
        std::uint64_t clipId = 0;
        bool loop = false;
        bool persist = false;
        bool pausedByManager = false;
        float volumeScale = 1;
        float fadeSeconds = 0;
        float fadeElapsed = 0;
    };
    bool Alive(const Play& play) const;
    void Prune();
    void Stop(Play& play);
    void StopWhere(bool (*match)(const Play&));
    void Forget(Platform::AudioSource* source, Kind kind);
    void StartFaded(Play play);
    void ApplyVolumes();
    void OnSceneLoadedSingle();

    std::vector<Play> plays_;
    float soundVolume_ = 1;
    float musicVolume_ = 1;
    Platform::Application* app_ = nullptr;
    Platform::AudioSystem* appliedTo_ = nullptr;
    int updateHandler_ = 0;
    int sceneHandler_ = 0;
};

}  // namespace Tovarin::Scripts::Utilities
