#pragma once
// AudioListener: the global listener of the current application's AudioSystem. Pause holds
// every voice where it is (sources keep their own play/pause state and go on when the pause
// is lifted); Volume scales everything. Without an application the calls do nothing and the
// reads answer false / 1. Main thread only.
namespace Platform {

class AudioListener {
public:
    static bool Pause();
    static void SetPause(bool paused);
    static float Volume();
    static void SetVolume(float volume);
};

}  // namespace Platform
