#pragma once
// IAudioBackend: what plays the voices the AudioSystem keeps. The system owns the timing
// (position, loop wraps, ends), so every backend observes the same plays; a backend only
// mirrors the commands to a device (SdlAudioBackend) or records them (NullAudioBackend).
//
// Voice ids are chosen by the system and never reused in a run. Start may be called again for
// a running voice (seek, pitch change, a loop of a voice started mid-clip): it replaces what
// that voice played. Stop of an unknown voice is ignored. Volumes are final (source volume,
// group, listener and mute already applied), 0..1. Main thread only.
#include <memory>

#include "platform/audio/AudioClip.h"

namespace Platform {

struct VoiceStart {
    float volume = 1;
    float pitch = 1;  // playback rate; > 0
    bool loop = false;
    double time = 0;  // seconds into the clip to start at
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual const char* Name() const = 0;
    virtual void Start(int voice, const std::shared_ptr<AudioClip>& clip,
                       const VoiceStart& start) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // The global listener pause: holds every voice, keeps each voice's own pause.
    virtual void SetListenerPaused(bool paused) = 0;
};

}  // namespace Platform
