#pragma once
// The content system's instantiation: a copy of a prefab loaded by key, placed in the active
// scene or under a parent, with the instances it made tracked so that ReleaseInstance can end
// them.
//
// Order: the prefab file is read on the content system's worker; on the main thread it is
// parsed through the prefab library (cached per key) and built (Awake and OnEnable run inside
// the build, with every field set), then placed. The handle completes in the same step.
// Failures (unknown key, unreadable or malformed prefab, a prefab with several roots, a parent
// destroyed while loading) complete the handle as Failed with a message naming the key; a
// refused key fails it too. Releasing the handle while loading cancels the instantiation.
//
// Tracking: with trackHandle the instance is remembered until ReleaseInstance(instance) (which
// destroys it at the end of the frame and releases its handle; true) or until it is destroyed
// some other way. ReleaseInstance of an object not made this way answers false and leaves the
// object alone. The table is shared by every user (asset library, references). Main thread.
#include <cstddef>
#include <string>

#include "framework/Scripts/AssetLibrary/AssetHandle.h"
#include "platform/engine/Math.h"

namespace Platform {
class ContentSystem;
class GameObject;
class PrefabLibrary;
class Transform;
}  // namespace Platform

namespace Tovarin::Scripts::AssetLibrary {

struct InstantiationParameters {
    Platform::Vector3 position{};
    Platform::Vector3 rotation{};  // Euler angles, degrees
    Platform::Transform* parent = nullptr;
    bool setPositionRotation = false;      // place at position/rotation (world)
    bool instantiateInWorldSpace = false;  // authored placement taken as world placement

    static InstantiationParameters At(Platform::Vector3 position, Platform::Vector3 rotation,
                                      Platform::Transform* parent) {
        return {position, rotation, parent, true, false};
    }
    static InstantiationParameters Under(Platform::Transform* parent, bool worldSpace) {
        return {{}, {}, parent, false, worldSpace};
    }
};

class ContentInstances {
public:
    static AssetHandle<Platform::GameObject> InstantiateAsync(Platform::ContentSystem& content,
                                                              Platform::PrefabLibrary& prefabs,
                                                              const std::string& key,
                                                              const InstantiationParameters& where,
                                                              bool trackHandle = true);
    // Through ContentSystem::Current() and PrefabLibrary::Default() (a failed handle when no
    // content system is current).
    static AssetHandle<Platform::GameObject> InstantiateAsync(const std::string& key,
                                                              const InstantiationParameters& where,
                                                              bool trackHandle = true);
    static bool ReleaseInstance(Platform::GameObject* instance);
    static bool IsTracked(const Platform::GameObject* instance);
    // Live tracked instances.
    static std::size_t TrackedCount();
};

}  // namespace Tovarin::Scripts::AssetLibrary
