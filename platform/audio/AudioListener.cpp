/*
 * Forwards to the current application's AudioSystem: the reads use Find, so asking never installs
 * a system, while the setters use Current, which installs one to hold the value.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace Platform {

bool AudioListener::Pause() {
    AudioSystem* s = AudioSystem::Find();
    return s && s->ListenerPaused();
}
void AudioListener::SetPause(bool paused) {
    if (AudioSystem* s = AudioSystem::Current()) s->SetListenerPaused(paused);
}
float AudioListener::Volume() {
    AudioSystem* s = AudioSystem::Find();
    return s ? s->ListenerVolume() : 1.0f;
}
void AudioListener::SetVolume(float volume) {
    if (AudioSystem* s = AudioSystem::Current()) s->SetListenerVolume(volume);
}

}  // namespace Platform
