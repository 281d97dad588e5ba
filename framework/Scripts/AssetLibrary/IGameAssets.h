#pragma once
// IGameAssets: the asset library. Every piece of authored content (view templates, sprites,
// sounds, level objects, scenes) is loaded, instantiated and released by key through it.
// GameAssets (GameAssets.h) is the implementation the framework installer binds, one per run.
//
// Cache: loading a key that is loaded or still loading returns the same handle instead of
// starting another load; there is no reference count, so one ReleaseAsset ends the load for
// every user of the key (content already handed out stays valid for whoever holds it: results
// are shared pointers). A key loaded as one class and asked for as another is refused: an
// error line "Unable to load load assets <key>, error: <message>" and an invalid handle (the
// same happens when the load cannot start, e.g. a key outside the content root).
//
// Per-scene tracking: a load with isAutoUnload on is filed, when it completes, under
// targetScene (empty: the scene active at that moment); UnloadUnusedAssets(scene) releases the
// scene's keys in loading order (and unloads scenes loaded through LoadSceneAsync, which are
// filed under their own name). The scene director calls it with the name of the scene it
// leaves. Only the load that started a key tracks it.
//
// Misuse (releasing or unloading a key that is not held) writes one warning
// "[GameAssets] Cannot ReleaseAsset RuntimeKey '<key>': It is not loading or loaded." and
// changes nothing. Loads that fail in the content system still complete: the failed handle is
// filed and handed to later callers until the key is released.
//
// Threads: main thread only; completions run there (from the scheduler's Tasks stage).
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/Scripts/AssetLibrary/AssetHandle.h"
#include "framework/Scripts/AssetLibrary/AssetReference.h"
#include "framework/Scripts/AssetLibrary/AssetTraits.h"
#include "framework/Scripts/AssetLibrary/SceneInstance.h"
#include "platform/async/Task.h"
#include "platform/content/ContentAsset.h"
#include "platform/core/Errors.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneManager.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Tovarin::Scripts::AssetLibrary {

// How the locations of several keys combine for a dependency download.
enum class MergeMode { None, UseFirst, Union, Intersection };

using AssetMap = std::unordered_map<std::string, AssetHandle<>>;
using LabelLoadResult = std::vector<AssetHandle<Platform::ContentAsset>>;

class IGameAssets {
public:
    virtual ~IGameAssets() = default;

    // Checks that every location of the label (or the keys, combined by `mode`) is present.
    // Everything is local, so the handle completes at once; KeyNotFound when nothing matches.
    // The caller releases the handle.
    virtual AssetHandle<> DownloadDependenciesAsync(const AssetLabelReference& label) = 0;
    virtual AssetHandle<> DownloadDependenciesAsync(const std::vector<std::string>& keys,
                                                    MergeMode mode = MergeMode::Intersection) = 0;

    // Loads the scene named `key` through the scene manager (cached like content, filed under
    // the scene's own name). Completes when the scene is active, or, with activeOnLoad false,
    // once it is built and held (activate through SceneInstance::ActivateAsync).
    virtual AssetHandle<SceneInstance> LoadSceneAsync(
        const std::string& key, Platform::LoadSceneMode mode = Platform::LoadSceneMode::Single,
        bool activeOnLoad = true) = 0;
    virtual AssetHandle<SceneInstance> LoadSceneAsync(
        const AssetReference& scene, Platform::LoadSceneMode mode = Platform::LoadSceneMode::Single,
        bool activeOnLoad = true) = 0;
    // Forgets the scene's load and unloads it; the returned handle completes when the scene is
    // gone. A key that is not held gives the warning above; any failure writes
    // "[GameAssets] Unable to Unload Scene <key>". Both give an invalid handle.
    virtual AssetHandle<SceneInstance> UnloadSceneAsync(const std::string& key) = 0;
    virtual AssetHandle<SceneInstance> UnloadSceneAsync(const AssetReference& scene) = 0;
    // Releases what was tracked for the scene, in loading order, waiting for each scene unload.
    virtual Platform::Task<> UnloadUnusedAssets(std::string sceneName) = 0;

    // Loads every piece of content carrying the label; see LoadAssetsByLabelOperation.h.
    virtual AssetHandle<LabelLoadResult> LoadAssetsByLabelAsync(const std::string& label) = 0;

    // LoadAssetAsync<T> of every key for targetScene, in order. A missing list throws
    // ArgumentMissingError "keys", an empty one OutOfRangeError "keys".
    template <class T>
    std::vector<AssetHandle<T>> PreloadAsync(const std::string& targetScene,
                                             const std::vector<std::string>* keys);
    template <class T>
    std::vector<AssetHandle<T>> PreloadAsync(const std::string& targetScene,
                                             const std::vector<std::string>& keys) {
        return PreloadAsync<T>(targetScene, &keys);
    }

    // The cached load of `key` as content class T (AssetTraits.h).
    template <class T>
    AssetHandle<T> LoadAssetAsync(const std::string& key, bool isAutoUnload = true,
                                  const std::string& targetScene = "") {
        return AssetHandle<T>(
            LoadAssetOfTypeAsync(key, AssetType::Of<T>(), isAutoUnload, targetScene).Operation());
    }
    // By reference (InvalidKeyError for an invalid one), tracked for the active scene.
    template <class T>
    AssetHandle<T> LoadAssetAsync(const AssetReference& reference, bool isAutoUnload = true) {
        CheckReference(reference);
        return LoadAssetAsync<T>(reference.RuntimeKey(), isAutoUnload, "");
    }
    // The loaded content at once: blocks until the read is done when still loading. nullptr
    // when the load failed or could not start.
    template <class T>
    std::shared_ptr<T> ForceLoadAsset(const std::string& key, bool isAutoUnload = true) {
        auto handle = LoadAssetAsync<T>(key, isAutoUnload, "");
        if (handle.IsValid() && !handle.IsDone()) handle.WaitForCompletion();
        return handle.Result();
    }

    // Forgets the key's load (loading, loaded or scene) and releases it. The key stays in its
    // scene's tracking list. Failures write "[GameAssets] Unable to Release <key>".
    virtual void ReleaseAsset(const std::string& key) = 0;
    virtual void ReleaseAsset(const AssetReference& reference) = 0;

    // A copy of the prefab `key` at a world placement (Euler degrees) under `parent`; fails
    // with the load's or the build's error. Not cached nor tracked per scene; with trackHandle
    // DestroyInstance can end it.
    virtual Platform::Task<Platform::GameObject*> InstantiateAsync(
        const std::string& key, Platform::Vector3 position, Platform::Vector3 rotation,
        Platform::Transform* parent = nullptr, bool trackHandle = true) = 0;
    // Destroys an instance made (and tracked) by InstantiateAsync; false for any other object.
    virtual bool DestroyInstance(Platform::GameObject* instance) = 0;

    // The loads started and not yet complete (the live map).
    virtual const AssetMap& GetLoadingAssets() const = 0;

    // The type-erased load behind LoadAssetAsync<T>.
    virtual AssetHandle<> LoadAssetOfTypeAsync(const std::string& key, const AssetType& type,
                                               bool isAutoUnload,
                                               const std::string& targetScene) = 0;
};

template <class T>
std::vector<AssetHandle<T>> IGameAssets::PreloadAsync(const std::string& targetScene,
                                                      const std::vector<std::string>* keys) {
    if (keys == nullptr) throw Platform::ArgumentMissingError("keys");
    if (keys->empty()) throw Platform::OutOfRangeError("keys");
    std::vector<AssetHandle<T>> handles;
    handles.reserve(keys->size());
    for (const auto& key : *keys) handles.push_back(LoadAssetAsync<T>(key, true, targetScene));
    return handles;
}

}  // namespace Tovarin::Scripts::AssetLibrary
