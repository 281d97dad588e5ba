#pragma once
// SdlAudioBackend: voices on SDL2_mixer channels (44.1 kHz, 16-bit, stereo, 32 channels).
//
// TryOpen starts SDL's audio subsystem and opens the device; it answers nullptr (and the
// reason in *error) when there is no device, so callers fall back to the null backend.
// Clips are decoded once per clip (WAV and Ogg Vorbis through Mix_LoadWAV_RW, into the device
// format) and freed when the clip is gone and no channel plays it. A start offset plays from
// that frame on; a pitch other than 1 plays a resampled copy (made once per clip and pitch in
// steps of 0.01). When every channel is busy a start is dropped with one console warning.
// Main thread only; one backend at a time (it owns the mixer).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/IAudioBackend.h"

struct Mix_Chunk;

namespace Platform {

class SdlAudioBackend : public IAudioBackend {
public:
    static std::unique_ptr<SdlAudioBackend> TryOpen(std::string* error = nullptr);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* Name() const override { return "sdl"; }
    void Start(int voice, const std::shared_ptr<AudioClip>& clip, const VoiceStart& start) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;
    void SetListenerPaused(bool paused) override;

    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }
    std::size_t DecodedCount() const { return decoded_.size(); }

private:
    struct Decoded {
        std::weak_ptr<AudioClip> owner;
        Mix_Chunk* chunk = nullptr;
        std::map<int, std::vector<std::uint8_t>> pitched;  // by pitch x 100
    };
    struct Playing {
        int channel = -1;
        std::uint64_t clip = 0;
        std::unique_ptr<Mix_Chunk> view;  // the part of a buffer this voice plays
        bool paused = false;
    };

    SdlAudioBackend() = default;
    Decoded* Decode(const std::shared_ptr<AudioClip>& clip);
    void Purge();

    int frequency_ = 0;
    int channels_ = 2;
    std::uint16_t format_ = 0;
    bool listenerPaused_ = false;
    bool warnedBusy_ = false;
    bool warnedPitch_ = false;
    std::unordered_map<std::uint64_t, Decoded> decoded_;
    std::unordered_map<int, Playing> playing_;
};

}  // namespace Platform
