#pragma once
// AudioSource: a component that plays clips through the current application's AudioSystem.
//
// The clip is set directly (SetClip) or by content key (the `clip` field / SetClipKey, loaded
// through AudioClipCache when the component awakes or the key is set; a bad key is written to
// the console and leaves no clip). Play() (re)starts the clip from Time() set while stopped,
// else from 0; Pause()/UnPause() hold and resume it and every one-shot of the source; Stop()
// ends them all and puts Time() back to 0. PlayOneShot(clip, scale) plays a clip once beside
// the main clip, at volume x scale, and is not affected by Stop of a later Play.
// IsPlaying() is true while the main clip or a one-shot sounds and is not paused (the
// listener's pause does not change it). Volume, pitch, loop and mute apply at once to what is
// playing. `group` picks the Sound or Music volume of the system (a music source sets Music).
// Disabling or destroying the source stops it; with playOnAwake the clip starts when the
// source is enabled. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Component.h"

namespace Platform {

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // Stops the main clip when it changes.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::string& ClipKey() const { return clipKey; }
    void SetClipKey(std::string key);

    float Volume() const { return volume; }
    void SetVolume(float v);
    float Pitch() const { return pitch; }
    void SetPitch(float p);
    bool Loop() const { return loop; }
    void SetLoop(bool l);
    bool Mute() const { return mute; }
    void SetMute(bool m);
    AudioGroup Group() const { return group; }
    void SetGroup(AudioGroup g);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void PlayOneShot(std::string_view key, float volumeScale = 1.0f);
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    // Seconds into the main clip.
    double Time() const;
    void SetTime(double seconds);
    // The main clip's voice id in the AudioSystem (0 when not playing).
    int Voice() const { return voice_; }

    // Registered fields (prefabs): "clip" is the key.
    std::string clipKey;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    AudioGroup group = AudioGroup::Sound;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Shot {
        int voice;
        float scale;
    };
    AudioSystem* System() const;
    float VoiceVolume(float scale) const { return mute ? 0.0f : volume * scale; }
    void Prune();

    std::shared_ptr<AudioClip> clip_;
    std::string loadedKey_;
    int voice_ = 0;
    std::vector<Shot> shots_;
    double pendingTime_ = 0;
    bool paused_ = false;
};

}  // namespace Platform
