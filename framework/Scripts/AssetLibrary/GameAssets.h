#pragma once
// GameAssets: the asset library over the content system, the prefab library and the scene
// manager of the current application (IGameAssets.h has the semantics).
//
// Construction: GameAssets() uses ContentSystem::Current() and PrefabLibrary::Default() at each
// call (a load with no content system fails through the error line of IGameAssets);
// GameAssets(content, prefabs) uses the given ones, which must outlive it. The active scene
// and scene loads come from Application::Current().
//
// Loads released while still loading are never filed as loaded when they end, and a completion
// only files the handle it started (a later load of the same key is not overwritten). The
// library's records hold its own reference to each load; results handed out stay valid after
// a release. Destroying the library releases nothing (content lives while it is held);
// completions arriving afterwards are ignored.
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/Scripts/AssetLibrary/IGameAssets.h"

namespace Platform {
class ContentSystem;
class PrefabLibrary;
class SceneManager;
}  // namespace Platform

namespace Tovarin::Scripts::AssetLibrary {

class GameAssets : public IGameAssets {
public:
    using SceneLists = std::unordered_map<std::string, std::vector<std::string>>;

    GameAssets();
    GameAssets(Platform::ContentSystem& content, Platform::PrefabLibrary& prefabs);
    ~GameAssets() override;
    GameAssets(const GameAssets&) = delete;
    GameAssets& operator=(const GameAssets&) = delete;

    AssetHandle<> DownloadDependenciesAsync(const AssetLabelReference& label) override;
    AssetHandle<> DownloadDependenciesAsync(const std::vector<std::string>& keys,
                                            MergeMode mode = MergeMode::Intersection) override;

    AssetHandle<SceneInstance> LoadSceneAsync(
        const std::string& key, Platform::LoadSceneMode mode = Platform::LoadSceneMode::Single,
        bool activeOnLoad = true) override;
    AssetHandle<SceneInstance> LoadSceneAsync(
        const AssetReference& scene, Platform::LoadSceneMode mode = Platform::LoadSceneMode::Single,
        bool activeOnLoad = true) override;
    AssetHandle<SceneInstance> UnloadSceneAsync(const std::string& key) override;
    AssetHandle<SceneInstance> UnloadSceneAsync(const AssetReference& scene) override;
    Platform::Task<> UnloadUnusedAssets(std::string sceneName) override;

    AssetHandle<LabelLoadResult> LoadAssetsByLabelAsync(const std::string& label) override;

    void ReleaseAsset(const std::string& key) override;
    void ReleaseAsset(const AssetReference& reference) override;

    Platform::Task<Platform::GameObject*> InstantiateAsync(const std::string& key,
                                                           Platform::Vector3 position,
                                                           Platform::Vector3 rotation,
                                                           Platform::Transform* parent = nullptr,
                                                           bool trackHandle = true) override;
    bool DestroyInstance(Platform::GameObject* instance) override;

    const AssetMap& GetLoadingAssets() const override { return loadingAssets; }

    AssetHandle<> LoadAssetOfTypeAsync(const std::string& key, const AssetType& type,
                                       bool isAutoUnload, const std::string& targetScene) override;

    // The other records, for inspection.
    const AssetMap& LoadedAssets() const { return loadedAssets; }
    const AssetMap& LoadedScenes() const { return loadedScenes; }
    const SceneLists& AssetsAutoUnloadByScene() const { return assetsAutoUnloadByScene; }

private:
    using Starter = std::function<AssetHandle<>()>;

    AssetHandle<> InternalLoadAsync(AssetMap& cache, const Starter& start, const std::string& key,
                                    std::type_index type, const std::string& typeName,
                                    bool isAutoUnload, const std::string& targetScene);
    void TrackingAssetByScene(const std::string& key, const std::string& targetScene);
    std::optional<AssetHandle<>> TryRemoveHandleAsset(const std::string& key);
    Platform::ContentSystem& Content() const;
    Platform::PrefabLibrary& Prefabs() const;

    Platform::ContentSystem* content_ = nullptr;
    Platform::PrefabLibrary* prefabs_ = nullptr;
    // Completions check it so that nothing touches a destroyed library.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    AssetMap loadingAssets;
    AssetMap loadedAssets;
    AssetMap loadedScenes;
    SceneLists assetsAutoUnloadByScene;
};

}  // namespace Tovarin::Scripts::AssetLibrary
