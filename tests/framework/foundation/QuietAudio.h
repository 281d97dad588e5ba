/*
 * Gives each playback command an empty body and each query a fixed answer, so code that needs an
 * audio service can run without sound.
 */
#pragma once
// An audio service that plays nothing, for tests at any layer; a test overrides the calls it
// records.
#include <memory>
#include <string>

#include "framework/Scripts/Utilities/AudioService/IAudioService.h"

namespace TestSupport {

class QuietAudio : public Tovarin::Scripts::Utilities::IAudioService {
public:
    void PlaySound(const std::string&, Platform::AudioSource*) override {}
    void PlaySound(const std::string&, bool, float, float, bool) override {}
    void StopAllSound() override {}
    void StopAll() override {}
    void PlayPlayList(const std::string&, bool, float, float, bool) override {}
    void PlayPlayList(std::shared_ptr<Platform::AudioClip>, bool, float, float, bool) override {}
    void StopPlayList() override {}
    void SetPlayListTime(float) override {}
    // Stays 0 whatever SetPlayListTime was given; a test that reads the time back must override
    // both.
    float GetPlayListTime() override { return 0; }
    void SetPlayListPitch(float) override {}
    void SetPlayListLoop(bool) override {}
    void PausePlayList() override {}
    void ResumePlayList() override {}
    // Stays false even after PlayPlayList, so code that waits for a playlist to start will not see
    // it start here.
    bool IsPlayingPlayList() override { return false; }
    void StopAllPlayList() override {}
    void PauseEverything() override {}
    void ResumeEverything() override {}
};

}  // namespace TestSupport
