/*
 * Keeps loads by key in three maps: one for loads in flight, one for finished assets and one for
 * finished scenes. Asset and scene loads share one cached path, InternalLoadAsync, and differ in
 * the starter they pass and the map they finish in; on completion the handle moves out of the
 * in-flight map. An auto-unload load also leaves its key in a per-scene list, which
 * UnloadUnusedAssets later works through with the ordinary release and unload calls. Scene loads
 * and unloads run as detached coroutines that poll the scene manager and then complete an
 * AssetOperation. Instances and dependency checks bypass the maps.
 */
#include "framework/Scripts/AssetLibrary/GameAssets.h"

#include <algorithm>
#include <functional>

#include "framework/Scripts/AssetLibrary/ContentInstances.h"
#include "framework/Scripts/AssetLibrary/ContentLoads.h"
#include "framework/Scripts/AssetLibrary/LoadAssetsByLabelOperation.h"
#include "platform/async/Awaitables.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/ProceduralContent.h"
#include "platform/core/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace Tovarin::Scripts::AssetLibrary {

using Platform::Console;
using Platform::ErrorKind;

namespace {

// Generated keys skip the content root's check. A refusal is thrown, so callers run this inside a
// try that turns it into a failed or invalid handle.
void ValidateKey(const std::string& key) {
    if (!Platform::ProceduralContent::IsGeneratedKey(key)) Platform::ContentRoot::ValidateKey(key);
}

// Looked up at each call, so no scene manager pointer is kept between calls. Both uses sit inside
// a try, which turns a missing application into a failed load or unload.
Platform::SceneManager& Scenes() {
    auto* app = Platform::Application::Current();
    if (app == nullptr) throw Platform::InvalidOperationError("no application is running");
    return app->Scenes();
}

// Completes `op` with the scene once the scene manager has built it (and activated it, unless
// activation is held).
Platform::Task<> WatchSceneLoad(std::shared_ptr<AssetOperation> op,
                                std::shared_ptr<Platform::SceneOperation> scene) {
    // A named predicate: g++ 12 destroys a temporary std::function made inside a co_await
    // expression twice, which drops a reference of every capture.
    std::function<bool()> ready = [scene] {
        // With activation held, progress of 0.9 or more counts as ready, so the handle completes
        // without waiting for IsDone. With activation allowed, 0.95 still waits.
        return scene->IsDone() || (!scene->AllowSceneActivation() && scene->Progress() >= 0.9f);
    };
    try {
        co_await Platform::WaitUntil(ready);
    } catch (const Platform::Error& e) {
        // Nobody awaits this coroutine, so an error from the wait must be put into the operation;
        // otherwise users of the handle would never see it complete.
        op->Fail(e.Kind(), e.what());
        co_return;
    }
    // The wait also ends for a load that failed, so this has to be asked before a SceneInstance is
    // made.
    if (scene->Failed()) {
        op->Fail(ErrorKind::InvalidOperation, scene->Error());
    } else {
        op->Succeed(std::make_shared<SceneInstance>(op->Key(), scene));
    }
}

// Unloads the scene of a finished (or finishing) scene load, then releases the load.
Platform::Task<> RunSceneUnload(std::shared_ptr<AssetOperation> op,
                                AssetHandle<SceneInstance> load) {
    // Stays null when the load fails, which then takes the same path as a scene that is already
    // gone.
    std::shared_ptr<SceneInstance> instance;
    try {
        // An unload asked for during the load waits here until the load has ended, so the scene
        // manager is only asked to unload a scene that exists.
        instance = co_await load.ToTask();
    } catch (const std::exception&) {
        // A scene that never loaded has nothing to unload.
    }
    Platform::Scene* scene = instance ? instance->GetScene() : nullptr;
    if (scene == nullptr) {
        // Gone already (a single-mode load replaced it, or it never loaded).
        load.Release();
        // Having nothing to unload counts as success; the result then carries no scene operation.
        // As on the other paths, the load is released before the operation completes, so code
        // resumed by the completion finds it already released.
        op->Succeed(std::make_shared<SceneInstance>(op->Key(), nullptr));
        co_return;
    }
    // Reached for a scene loaded with activeOnLoad false and not activated yet: it has been built,
    // so GetScene is not null, but it is not loaded.
    if (!scene->IsLoaded()) {
        load.Release();
        op->Fail(ErrorKind::InvalidOperation,
                 "Scene '" + op->Key() + "' is built but held; it cannot be unloaded");
        co_return;
    }
    std::shared_ptr<Platform::SceneOperation> unload;
    try {
        unload = Scenes().UnloadSceneAsync(scene);
        // Named for the same reason as the predicate in WatchSceneLoad.
        std::function<bool()> done = [unload] { return unload->IsDone(); };
        co_await Platform::WaitUntil(done);
    } catch (const Platform::Error& e) {
        load.Release();
        op->Fail(e.Kind(), e.what());
        co_return;
    }
    load.Release();
    if (unload->Failed()) {
        op->Fail(ErrorKind::InvalidOperation, unload->Error());
    } else {
        op->Succeed(std::make_shared<SceneInstance>(op->Key(), unload));
    }
}

// The handle is taken by value so that the coroutine frame keeps it while suspended. The caller
// gets a plain pointer that owns nothing, and a failed load is rethrown to whoever awaits the
// task.
Platform::Task<Platform::GameObject*> AwaitInstance(AssetHandle<Platform::GameObject> handle) {
    auto object = co_await handle.ToTask();
    co_return object.get();
}

}  // namespace

GameAssets::GameAssets() {
    // Room for 20 loads in flight and 100 loaded assets before the maps rehash; these are not
    // limits.
    loadingAssets.reserve(20);
    loadedAssets.reserve(100);
}

GameAssets::GameAssets(Platform::ContentSystem& content, Platform::PrefabLibrary& prefabs)
    : GameAssets() {
    content_ = &content;
    prefabs_ = &prefabs;
}

GameAssets::~GameAssets() = default;

// A content system given at construction wins over the current one. The calls in this file sit
// inside a try, so the throw reaches users as a failed or invalid handle.
Platform::ContentSystem& GameAssets::Content() const {
    if (content_ != nullptr) return *content_;
    if (auto* current = Platform::ContentSystem::Current()) return *current;
    throw Platform::InvalidOperationError("no content system is running");
}

Platform::PrefabLibrary& GameAssets::Prefabs() const {
    return prefabs_ != nullptr ? *prefabs_ : Platform::PrefabLibrary::Default();
}

AssetHandle<> GameAssets::InternalLoadAsync(AssetMap& cache, const Starter& start,
                                            const std::string& key, std::type_index type,
                                            const std::string& typeName, bool isAutoUnload,
                                            const std::string& targetScene) {
    try {
        auto asType = [&](const AssetHandle<>& held) {
            // The class must match exactly: asking for a base class of the loaded one is refused
            // as well. A handle without an operation passes unchecked.
            if (held.Operation() && held.Operation()->ResultType() != type) {
                throw Platform::InvalidCastError("'" + key + "' is loaded as " +
                                                 held.Operation()->TypeName() + ", not as " +
                                                 typeName);
            }
            return held;
        };
        if (auto it = cache.find(key); it != cache.end()) return asType(it->second);
        if (auto it = loadingAssets.find(key); it != loadingAssets.end()) {
            return asType(it->second);
        }

        AssetHandle<> handle = start();
        // Recorded before the callback is registered, so the callback finds the entry it has to
        // compare and erase, and a second request for the key meanwhile shares this load.
        loadingAssets.insert_or_assign(key, handle);
        std::weak_ptr<int> alive = alive_;
        AssetMap* filed = &cache;
        handle.Operation()->OnCompleted(
            [this, alive, filed, key, isAutoUnload, targetScene](AssetOperation& op) {
                // Must come first: `this` and `filed` both point into the library and dangle once
                // it is destroyed.
                if (alive.expired()) return;
                // A load released while it ran has left the records; filing it would hand a
                // dead handle to every later caller.
                if (op.IsReleased()) return;
                auto loading = loadingAssets.find(key);
                // The key alone does not identify a load. If load A of "x" is dropped and load B
                // started before A ends, A's callback finds B under "x" and must leave that entry
                // to B. `ours` is also false when no entry is left; that case goes on to the next
                // check.
                const bool ours =
                    loading != loadingAssets.end() && loading->second.Operation().get() == &op;
                if (loading != loadingAssets.end() && !ours) return;  // a newer load of the key
                // A different handle already filed under the key stays, since overwriting it would
                // lose the library's record of that load.
                if (auto held = filed->find(key);
                    held != filed->end() && held->second.Operation().get() != &op) {
                    return;
                }
                // Tracking at completion rather than at start decides what an empty targetScene
                // means: a load begun in scene A and finished in scene B is listed under B.
                if (isAutoUnload) TrackingAssetByScene(key, targetScene);
                // The handle is rebuilt from the operation because capturing it in the callback
                // would make the operation hold a reference to itself.
                filed->insert_or_assign(key, AssetHandle<>(op.shared_from_this()));
                // Erased last, when the filed record already holds the operation, so this cannot
                // drop the last reference while the operation's callback is running.
                if (ours) loadingAssets.erase(key);
            });
        return handle;
    } catch (const std::exception& e) {
        Console::Error("Unable to load load assets " + key + ", error: " + e.what());
        cache.erase(key);
        loadingAssets.erase(key);
        return {};
    }
}

// With neither a target nor an active scene the key is listed under the empty name.
// UnloadUnusedAssets returns at once for that name, so such a key stays until it is released by
// hand.
void GameAssets::TrackingAssetByScene(const std::string& key, const std::string& targetScene) {
    std::string scene = targetScene;
    if (scene.empty()) {
        auto* app = Platform::Application::Current();
        Platform::Scene* active = app ? app->Scenes().GetActiveScene() : nullptr;
        if (active != nullptr) scene = active->Name();
    }
    // Duplicates are kept: a key loaded, released and loaded again in one scene is listed twice,
    // and unloading the scene then releases it once and warns once.
    assetsAutoUnloadByScene[scene].push_back(key);
}

std::optional<AssetHandle<>> GameAssets::TryRemoveHandleAsset(const std::string& key) {
    // The first match wins and at most one handle is removed per call, so a key held both as an
    // asset and as a scene gives up the asset first.
    for (AssetMap* map : {&loadingAssets, &loadedAssets, &loadedScenes}) {
        if (auto it = map->find(key); it != map->end()) {
            // Moved out before the erase destroys the entry. Removal does not release the load;
            // that duty passes to the caller.
            AssetHandle<> handle = std::move(it->second);
            map->erase(it);
            return handle;
        }
    }
    Console::Warning("[GameAssets] Cannot ReleaseAsset RuntimeKey '" + key +
                     "': It is not loading or loaded.");
    return std::nullopt;
}

AssetHandle<> GameAssets::LoadAssetOfTypeAsync(const std::string& key, const AssetType& type,
                                               bool isAutoUnload, const std::string& targetScene) {
    return InternalLoadAsync(
        loadedAssets,
        [&] {
            // Checked inside the starter, so it runs only when no cached handle answers, and a
            // refusal lands in InternalLoadAsync's catch.
            ValidateKey(key);
            return ContentLoads::Load(Content(), Prefabs(), key, type);
        },
        key, type.type, type.name, isAutoUnload, targetScene);
}

AssetHandle<SceneInstance> GameAssets::LoadSceneAsync(const std::string& key,
                                                      Platform::LoadSceneMode mode,
                                                      bool activeOnLoad) {
    // Capturing by reference works because InternalLoadAsync calls the starter before it returns
    // and does not keep it. The progress function below outlives the call, so it captures `scene`
    // by value.
    auto start = [&] {
        ValidateKey(key);
        auto scene = Scenes().LoadSceneAsync(key, mode, activeOnLoad);
        auto handle = AssetHandle<SceneInstance>::Create(key);
        handle.Operation()->SetProgress([scene] { return scene->Progress(); });
        // The watcher holds shared references to both operations, so it can run on without being
        // stored anywhere.
        WatchSceneLoad(handle.Operation(), scene).Forget();
        return AssetHandle<>(handle);
    };
    // Filed under the scene's own name, so leaving the scene unloads it.
    auto handle = InternalLoadAsync(loadedScenes, start, key, typeid(SceneInstance),
                                    AssetTypeName<SceneInstance>(), true, key);
    // After a failed start the operation is null, which makes the typed handle invalid too.
    return AssetHandle<SceneInstance>(handle.Operation());
}

AssetHandle<SceneInstance> GameAssets::LoadSceneAsync(const AssetReference& scene,
                                                      Platform::LoadSceneMode mode,
                                                      bool activeOnLoad) {
    return LoadSceneAsync(scene.RuntimeKey(), mode, activeOnLoad);
}

AssetHandle<SceneInstance> GameAssets::UnloadSceneAsync(const std::string& key) {
    try {
        // Taken out before the unload ends, so a load of the same key in the meantime starts
        // afresh instead of receiving the one being ended.
        auto removed = TryRemoveHandleAsset(key);
        if (!removed || !removed->IsValid()) return {};
        if (removed->Operation()->ResultType() != typeid(SceneInstance)) {
            // Taken out of the records: release it rather than leave it to nobody.
            removed->Release();
            throw Platform::InvalidCastError("'" + key + "' is not a scene");
        }
        // The unload gets an operation of its own that is filed in none of the maps, so the
        // library keeps no record of it.
        auto handle = AssetHandle<SceneInstance>::Create(key);
        RunSceneUnload(handle.Operation(), AssetHandle<SceneInstance>(removed->Operation()))
            .Forget();
        return handle;
    } catch (const std::exception&) {
        Console::Error("[GameAssets] Unable to Unload Scene " + key);
        return {};
    }
}

AssetHandle<SceneInstance> GameAssets::UnloadSceneAsync(const AssetReference& scene) {
    return UnloadSceneAsync(scene.RuntimeKey());
}

// The name is taken by value because this is a coroutine: a reference could dangle after the first
// suspension.
Platform::Task<> GameAssets::UnloadUnusedAssets(std::string sceneName) {
    if (sceneName.empty()) co_return;
    auto it = assetsAutoUnloadByScene.find(sceneName);
    if (it == assetsAutoUnloadByScene.end()) co_return;
    // Taken out first: keys tracked for the scene while this runs start a fresh list.
    const std::vector<std::string> keys = std::move(it->second);
    assetsAutoUnloadByScene.erase(it);
    std::weak_ptr<int> alive = alive_;
    for (const auto& key : keys) {
        // What counts is where the key is held now, not how it was loaded. A key released earlier
        // goes to ReleaseAsset and produces only its warning.
        if (loadedScenes.contains(key)) {
            auto unload = UnloadSceneAsync(key);
            if (!unload.IsValid()) continue;
            try {
                // Scenes are unloaded one at a time, and a failed unload is logged without
                // stopping the remaining keys.
                co_await unload.ToTask();
            } catch (const std::exception& e) {
                Console::Error("[GameAssets] Unable to Unload Scene " + key + ": " + e.what());
            }
            // The library may have been destroyed during the wait. `keys` lives in the coroutine
            // frame, but the maps used by the next round do not.
            if (alive.expired()) co_return;
        } else {
            ReleaseAsset(key);
        }
    }
}

AssetHandle<LabelLoadResult> GameAssets::LoadAssetsByLabelAsync(const std::string& label) {
    try {
        // The operation gets raw pointers to the two maps, so it is also given the library's
        // lifetime token to tell whether they still exist.
        auto operation = std::make_shared<LoadAssetsByLabelOperation>(
            &loadedAssets, &loadingAssets, label, std::weak_ptr<void>(alive_));
        return LoadAssetsByLabelOperation::Execute(operation, Content(), Prefabs());
    } catch (const Platform::Error& e) {
        Console::Error("Unable to load assets of label " + label + ", error: " + e.what());
        // Unlike a single asset load, which returns an invalid handle, a label load that cannot
        // start returns a handle carrying the error.
        return ContentLoads::Failed<LabelLoadResult>(label, e.Kind(), e.what());
    }
}

void GameAssets::ReleaseAsset(const std::string& key) {
    try {
        // An empty result needs no action here, as the warning has already been written.
        if (auto handle = TryRemoveHandleAsset(key)) handle->Release();
    } catch (const std::exception&) {
        Console::Error("[GameAssets] Unable to Release " + key);
    }
}

void GameAssets::ReleaseAsset(const AssetReference& reference) {
    // A bad reference throws to the caller from here, outside the catch of the key overload, and
    // leaves the records untouched.
    CheckReference(reference);
    ReleaseAsset(reference.RuntimeKey());
}

Platform::Task<Platform::GameObject*> GameAssets::InstantiateAsync(const std::string& key,
                                                                   Platform::Vector3 position,
                                                                   Platform::Vector3 rotation,
                                                                   Platform::Transform* parent,
                                                                   bool trackHandle) {
    // This function is not itself a coroutine: the instantiation starts during the call, and only
    // AwaitInstance suspends.
    AssetHandle<Platform::GameObject> handle;
    try {
        ValidateKey(key);
        handle = ContentInstances::InstantiateAsync(
            Content(), Prefabs(), key, InstantiationParameters::At(position, rotation, parent),
            trackHandle);
    } catch (const Platform::Error& e) {
        // An error at the start becomes a failed handle, so callers meet it where they meet later
        // errors, when awaiting the task.
        handle = ContentLoads::Failed<Platform::GameObject>(
            key, e.Kind(), "Cannot instantiate '" + key + "': " + e.what());
    }
    return AwaitInstance(handle);
}

bool GameAssets::DestroyInstance(Platform::GameObject* instance) {
    return ContentInstances::ReleaseInstance(instance);
}

AssetHandle<> GameAssets::DownloadDependenciesAsync(const AssetLabelReference& label) {
    // With a single key the mode makes no difference, because there is no second list to combine.
    return DownloadDependenciesAsync(std::vector<std::string>{label.RuntimeKey()},
                                     MergeMode::UseFirst);
}

AssetHandle<> GameAssets::DownloadDependenciesAsync(const std::vector<std::string>& keys,
                                                    MergeMode mode) {
    std::string name;
    // Keys "a" and "b" give "a,b", which serves as the handle's key and in the error text.
    for (const auto& k : keys) name += (name.empty() ? "" : ",") + k;
    auto handle = AssetHandle<>::Create(name, "Dependencies");
    auto& op = *handle.Operation();
    try {
        const auto& catalog = Content().Catalog();
        // The internal ids a key (or label) stands for, in catalog order, each once.
        auto idsOf = [&](const std::string& key) {
            // One string can be both a key and a label. Its key locations come first, and a
            // location found both ways keeps that earlier place.
            std::vector<Platform::ContentLocation> found = catalog.Locate(key);
            for (auto& l : catalog.LocationsForLabel(key)) found.push_back(std::move(l));
            std::vector<Platform::ContentLocation> unique;
            for (auto& l : found) {
                if (std::none_of(unique.begin(), unique.end(),
                                 [&](const auto& u) { return u.internalId == l.internalId; })) {
                    unique.push_back(std::move(l));
                }
            }
            return unique;
        };
        std::vector<Platform::ContentLocation> merged;
        // The first key's list is the base. If a stands for ids 1 and 2 and b for 2 and 3, Union
        // gives 1, 2, 3 and Intersection gives 2, while None and UseFirst give 1, 2 without
        // looking b up. UseFirst does not fall back to b when a finds nothing.
        for (size_t i = 0; i < keys.size(); ++i) {
            auto ids = idsOf(keys[i]);
            if (i == 0) {
                merged = std::move(ids);
                if (mode == MergeMode::None || mode == MergeMode::UseFirst) break;
                continue;
            }
            auto has = [](const auto& list, const Platform::ContentLocation& l) {
                return std::any_of(list.begin(), list.end(),
                                   [&](const auto& u) { return u.internalId == l.internalId; });
            };
            if (mode == MergeMode::Union) {
                for (auto& l : ids)
                    if (!has(merged, l)) merged.push_back(std::move(l));
            } else {
                // Only removes entries, so the first key's order is kept, and a key that matches
                // nothing empties the result for good.
                std::erase_if(merged, [&](const auto& l) { return !has(ids, l); });
            }
        }
        // Also the outcome for an empty key list, since the loop above never runs.
        if (merged.empty()) {
            op.Fail(ErrorKind::KeyNotFound, "No content for '" + name + "'");
            return handle;
        }
        for (const auto& location : merged) {
            auto file = catalog.FileOf(location);
            std::error_code ec;
            // A location without a file path is not checked. The error_code overload makes a path
            // that cannot be queried count as missing; the throwing one would raise a filesystem
            // error that the catch below does not handle.
            if (!file.empty() && !std::filesystem::is_regular_file(file, ec)) {
                op.Fail(ErrorKind::Io,
                        "Content '" + location.primaryKey + "' is missing (" + file.string() + ")");
                return handle;
            }
        }
        // Success itself is the answer; the handle carries no content.
        op.Succeed(nullptr);
    } catch (const Platform::Error& e) {
        // A missing content system ends here as well, so the caller gets a failed handle rather
        // than an exception.
        op.Fail(e.Kind(), e.what());
    }
    return handle;
}

}  // namespace Tovarin::Scripts::AssetLibrary
