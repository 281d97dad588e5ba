#pragma once
// IAudioService: sound effects and one music track by content key (AudioService.h has the
// semantics). Play calls return at once; loading and playing go on in the background on the
// main thread. `random` is accepted and has no effect; `isAverage` is accepted and one-shots
// are always played without averaging; `fadeSeconds` applies to looping sounds and music only.
// The music calls (SetPlayListTime ... IsPlayingPlayList) do nothing, or answer -1 / false,
// while there is no music source.
#include <memory>
#include <string>

namespace Platform {
class AudioClip;
class AudioSource;
}  // namespace Platform

namespace Tovarin::Scripts::Utilities {

class IAudioService {
public:
    virtual ~IAudioService() = default;

    // One-shot of the clip `name` on the caller's own source (no pooled source).
    virtual void PlaySound(const std::string& name, Platform::AudioSource* sender) = 0;
    // The clip `name` on a pooled source, once or in a loop.
    virtual void PlaySound(const std::string& name, bool isLoop = false, float volumeScale = 1.0f,
                           float fadeSeconds = 1.0f, bool isAverage = false) = 0;
    // Every sound stops (not the music); looping sources go back to the pool.
    virtual void StopAllSound() = 0;
    // StopAllSound(), then StopPlayList().
    virtual void StopAll() = 0;
    // Replaces the music track by the clip `musicName` (or the clip in hand).
    virtual void PlayPlayList(const std::string& musicName, bool random = false,
                              float volumeScale = 1.0f, float fadeSeconds = 1.0f,
                              bool persist = false) = 0;
    virtual void PlayPlayList(std::shared_ptr<Platform::AudioClip> clip, bool random = false,
                              float volumeScale = 1.0f, float fadeSeconds = 1.0f,
                              bool persist = false) = 0;
    // Stops the music and returns its source to the pool.
    virtual void StopPlayList() = 0;
    virtual void SetPlayListTime(float time) = 0;
    // Seconds into the music; -1 without music.
    virtual float GetPlayListTime() = 0;
    virtual void SetPlayListPitch(float pitch) = 0;
    virtual void SetPlayListLoop(bool isLoop) = 0;
    virtual void PausePlayList() = 0;
    // Plays the music source on from where it paused.
    virtual void ResumePlayList() = 0;
    virtual bool IsPlayingPlayList() = 0;
    // Same as StopPlayList().
    virtual void StopAllPlayList() = 0;
    // Pauses every sound, then the engine's audio listener.
    virtual void PauseEverything() = 0;
    // Unpauses the listener, then resumes every sound.
    virtual void ResumeEverything() = 0;
};

}  // namespace Tovarin::Scripts::Utilities
