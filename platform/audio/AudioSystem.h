#pragma once
// AudioSystem: the voices of a run and their timing, in front of one backend.
//
// Install(app) makes the system, registers it in app.Services() and advances it at the start
// of every frame (Input stage) by the frame's unscaled delta: sound runs in real time,
// whatever the time scale. A voice started during frame N has been playing one frame's delta
// at frame N+1. The position advances by delta x pitch; a voice that is not looping ends (and
// reports Finished) on the first frame at which its position reaches the clip's length, a
// looping one wraps. A paused voice, or every voice while the listener is paused, holds its
// position.
//
// Backends: Install(app, AudioBackendChoice::Auto) uses the null backend for headless
// applications and SDL2_mixer otherwise; Sdl asks for the device. When the device cannot be
// opened (no sound device, no driver), the null backend takes over with one console warning,
// so audio is always optional. Volumes: voice volume x group volume (Sound, Music) x listener
// volume. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/IAudioBackend.h"
#include "platform/engine/Event.h"

namespace Platform {

class Application;

enum class AudioBackendChoice { Auto, Null, Sdl };
enum class AudioGroup { Sound, Music };

struct VoiceSettings {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    double time = 0;
    AudioGroup group = AudioGroup::Sound;
};

class AudioSystem {
public:
    explicit AudioSystem(std::unique_ptr<IAudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The system of app (made on the first call; later calls return it whatever the choice).
    static AudioSystem& Install(Application& app,
                                AudioBackendChoice choice = AudioBackendChoice::Auto);
    // The current application's system, installed on demand; null without an application.
    static AudioSystem* Current();
    // The current application's system if one is installed (never installs).
    static AudioSystem* Find();
    // The backend for a choice, falling back to the null backend (with a warning).
    static std::unique_ptr<IAudioBackend> MakeBackend(AudioBackendChoice choice, bool headless);

    IAudioBackend& Backend() { return *backend_; }

    // Starts a voice; returns its id (> 0), or 0 for a null clip or one of zero length.
    int Play(std::shared_ptr<AudioClip> clip, const VoiceSettings& settings);
    void Stop(int voice);
    // True from Play until the voice ends or is stopped (paused voices are active).
    bool IsActive(int voice) const;
    bool IsPaused(int voice) const;
    void SetPaused(int voice, bool paused);
    double Time(int voice) const;  // 0 for inactive voices
    // Seconds, clamped into [0, length).
    void SetTime(int voice, double time);
    void SetVolume(int voice, float volume);
    void SetPitch(int voice, float pitch);  // values <= 0 are taken as a tiny positive rate
    void SetLoop(int voice, bool loop);
    const AudioClip* Clip(int voice) const;
    int ActiveCount() const { return static_cast<int>(voices_.size()); }
    void StopAll();

    // The global listener pause and volume.
    void SetListenerPaused(bool paused);
    bool ListenerPaused() const { return listenerPaused_; }
    void SetListenerVolume(float volume);
    float ListenerVolume() const { return listenerVolume_; }
    void SetGroupVolume(AudioGroup group, float volume);
    float GroupVolume(AudioGroup group) const { return groupVolume_[static_cast<int>(group)]; }

    // Moves every voice on by seconds of real time (the frame loop calls it).
    void Advance(double seconds);

    // A voice that reached its end (not one that was stopped): voice id and clip.
    Event<int, const AudioClip&>& Finished() { return finished_; }

private:
    struct Voice {
        int id;
        std::shared_ptr<AudioClip> clip;
        VoiceSettings settings;
        double time = 0;
        double startedAt = 0;  // the backend's start offset (loops restart when non-zero)
        bool paused = false;
    };
    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    float Effective(const Voice& v) const;
    void Restart(Voice& v);
    void PushVolumes();

    std::unique_ptr<IAudioBackend> backend_;
    std::vector<Voice> voices_;
    int nextVoice_ = 1;
    bool listenerPaused_ = false;
    float listenerVolume_ = 1;
    float groupVolume_[2] = {1, 1};
    Event<int, const AudioClip&> finished_;
    Application* app_ = nullptr;
    int handler_ = 0;
};

}  // namespace Platform
