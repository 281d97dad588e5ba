/*
 * Stands in for a device by writing each accepted command to a log. Start puts the voice in
 * sounding_ and its clip name in clips_; Stop takes it out of both. Voice commands for an id not
 * in sounding_ leave no record, while listener commands are logged unconditionally under voice 0.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>

#include "platform/core/RecentRecords.h"

namespace Platform {

std::string NullAudioBackend::ClipOf(int voice) const {
    for (const auto& [v, name] : clips_)
        if (v == voice) return name;
    return {};
}

void NullAudioBackend::Start(int voice, const std::shared_ptr<AudioClip>& clip,
                             const VoiceStart& start) {
    std::string name = clip ? clip->Name() : std::string();
    // A restart of a running voice replaces its name entry, so ClipOf finds one entry per voice.
    std::erase_if(clips_, [voice](const auto& e) { return e.first == voice; });
    clips_.emplace_back(voice, name);
    sounding_.insert(voice);
    AppendRecent(log_, AudioCommandRecord{AudioCommand::Start, voice, name, start, start.volume});
}

void NullAudioBackend::Stop(int voice) {
    if (!sounding_.erase(voice)) return;
    // Logged before the name is erased, because ClipOf would return an empty string afterwards.
    AppendRecent(log_, AudioCommandRecord{AudioCommand::Stop, voice, ClipOf(voice), {}, 0});
    std::erase_if(clips_, [voice](const auto& e) { return e.first == voice; });
}

void NullAudioBackend::SetPaused(int voice, bool paused) {
    if (!sounding_.count(voice)) return;
    AppendRecent(
        log_,
        AudioCommandRecord{
            paused ? AudioCommand::Pause : AudioCommand::Resume, voice, ClipOf(voice), {}, 0});
}

void NullAudioBackend::SetVolume(int voice, float volume) {
    if (!sounding_.count(voice)) return;
    AppendRecent(log_, AudioCommandRecord{AudioCommand::Volume, voice, ClipOf(voice), {}, volume});
}

void NullAudioBackend::SetListenerPaused(bool paused) {
    AppendRecent(
        log_,
        AudioCommandRecord{
            paused ? AudioCommand::ListenerPause : AudioCommand::ListenerResume, 0, {}, {}, 0});
}

}  // namespace Platform
