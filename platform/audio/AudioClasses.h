#pragma once
// Registers the audio components (AudioSource with its fields "clip" (content key), "volume",
// "pitch", "loop", "mute", "playOnAwake", "group") and the AudioGroup enumeration, so prefabs
// can carry sources. Call once, after RegisterEngineClasses, in the program's registration
// order.
namespace Platform {
class Registry;
void RegisterAudioClasses(Registry& registry);
}  // namespace Platform
