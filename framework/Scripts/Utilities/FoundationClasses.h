#pragma once
// Registers the framework foundation's classes in a class registry: the marker interfaces
// (ILocalData, IIgnoreCreateFromReflection, IGameConfig, IResourceAsset), the configuration
// asset ZQXConfig, the data class SoundSetting, PlayerData and the user-data store classes
// (with the store's non-public `userDataCache` field), the interface IAudioService, the
// lifecycle and user-data signals, and the components scenes place (ObjectPool, StartupPool,
// GameInfoMono, DetectRotateOrientation, SwipeManager, Fps). Call once per registry, in the
// program's fixed registration order, after the engine's classes and before any class of a higher
// layer that names one of these as base or interface. Registering twice throws DuplicateKeyError.
namespace Platform {
class Registry;
}

namespace Tovarin::Scripts::Utilities {

void RegisterFoundationClasses(Platform::Registry& registry);

}  // namespace Tovarin::Scripts::Utilities
