/*
 * Describes the audio enumeration and component to the registry by name, binding each field name
 * to a member, then registers the component's type with PrefabReferences under the same name.
 */
#include "platform/audio/AudioClasses.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/engine/PrefabReferences.h"

namespace Platform {

void RegisterAudioClasses(Registry& registry) {
    registry.AddEnum<AudioGroup>("AudioGroup", "Platform.AudioGroup")
        .Value("Sound", AudioGroup::Sound)
        .Value("Music", AudioGroup::Music);
    // The field "clip" is bound to the member clipKey; the other field names match their members.
    registry.Add<AudioSource>("AudioSource", "Platform.AudioSource")
        .Base<Component>()
        .Field("clip", &AudioSource::clipKey)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("group", &AudioSource::group);
    PrefabReferences::Register<AudioSource>("AudioSource");
}

}  // namespace Platform
