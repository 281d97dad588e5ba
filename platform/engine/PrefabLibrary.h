#pragma once
// Prefabs by content key: loads each prefab file once, keeps its parsed form, and builds
// GameObject trees from it.
//
// Keys: "Prefabs/Saw" is <content root>/Prefabs/Saw.json (or the catalog's file for the key
// when a catalog is set); LoadResource("Views/Home") is the resources-folder prefab
// Resources/Views/Home.json. Keys are checked like every content key (no absolute paths, no
// ".."; InvalidKeyError). A missing file throws KeyNotFoundError, a malformed one FormatError
// naming the file, the object and the field or component (see PrefabAsset.h). A prefab that
// nests itself, directly or not, is refused (FormatError naming the chain).
//
// Instantiate order: the tree is built inactive (no Awake yet), components are added and
// their fields set in file order, references are resolved once every object of the tree
// exists, nested instances are built first and then given their overrides, and only then are
// the roots set to their authored active flag, so Awake and OnEnable see every field set.
// If anything fails the half-built tree is destroyed at once and the error is rethrown with
// the file and object named. Main thread only; needs a running Application.
//
// Scenes: InstallSceneBuilder(sceneManager) makes SceneManager load content/Scenes/<name>.json
// into the new scene (every root of the file becomes a root of the scene).
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentCatalog.h"
#include "platform/engine/PrefabAsset.h"

namespace Platform {

class GameObject;
class Registry;
class Scene;
class SceneManager;
class Transform;

class PrefabLibrary {
public:
    explicit PrefabLibrary(const Registry& registry);
    PrefabLibrary();  // the global registry
    // The library the application and game code share.
    static PrefabLibrary& Default();

    // Resolve keys through this catalog instead of <content root>/<key>.json.
    void SetCatalog(std::shared_ptr<const ContentCatalog> catalog) {
        catalog_ = std::move(catalog);
    }

    // The parsed prefab for a key; read and parsed on first use, then from the cache.
    std::shared_ptr<const PrefabAsset> Load(std::string_view key);
    std::shared_ptr<const PrefabAsset> LoadResource(std::string_view path);
    // Parses an already read document under `key` and caches it (async loads, tools).
    std::shared_ptr<const PrefabAsset> Add(std::string key, const nlohmann::ordered_json& doc,
                                           std::string origin);
    bool IsCached(std::string_view key) const { return cache_.contains(std::string(key)); }
    size_t CachedCount() const { return cache_.size(); }
    void Clear() { cache_.clear(); }

    // Builds the prefab's single root under `parent` (nullptr: a root of the active scene).
    GameObject* Instantiate(const PrefabAsset& prefab, Transform* parent = nullptr);
    GameObject* Instantiate(std::string_view key, Transform* parent = nullptr);
    // Builds every root of the file as a root of `scene`.
    std::vector<GameObject*> InstantiateInto(const PrefabAsset& prefab, Scene& scene);

    void InstallSceneBuilder(SceneManager& scenes);

    // Registers the engine's reference field types (GameObject, Transform, Component); the
    // constructor does it, so this is for code that fills PrefabReferences directly.
    static void RegisterEngineReferenceTypes();

private:
    std::vector<GameObject*> Build(const PrefabAsset& prefab, Transform* parent, Scene* scene);

    const Registry& registry_;
    std::shared_ptr<const ContentCatalog> catalog_;
    std::map<std::string, std::shared_ptr<const PrefabAsset>, std::less<>> cache_;
    std::vector<std::string> loading_;
};

}  // namespace Platform
