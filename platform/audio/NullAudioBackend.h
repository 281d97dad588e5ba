#pragma once
// NullAudioBackend: the headless backend. Plays nothing and records the recent commands (tests
// read Log() to see what a device would have been asked to play; see RecentRecords.h for how
// much is kept), and which voices are sounding now. Main thread only.
#include <set>
#include <string>
#include <vector>

#include "platform/audio/IAudioBackend.h"

namespace Platform {

enum class AudioCommand { Start, Stop, Pause, Resume, Volume, ListenerPause, ListenerResume };

struct AudioCommandRecord {
    AudioCommand command;
    int voice = 0;  // 0 for listener commands
    std::string clip;
    VoiceStart start;
    float volume = 0;
};

class NullAudioBackend : public IAudioBackend {
public:
    const char* Name() const override { return "null"; }
    void Start(int voice, const std::shared_ptr<AudioClip>& clip, const VoiceStart& start) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;
    void SetListenerPaused(bool paused) override;

    const std::vector<AudioCommandRecord>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // Voices started and not stopped.
    const std::set<int>& Sounding() const { return sounding_; }

private:
    std::string ClipOf(int voice) const;

    std::vector<AudioCommandRecord> log_;
    std::set<int> sounding_;
    std::vector<std::pair<int, std::string>> clips_;
};

}  // namespace Platform
