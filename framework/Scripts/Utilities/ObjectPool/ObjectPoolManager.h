#pragma once
// ObjectPoolManager: one pool per template; scene objects that come and go are spawned from
// and recycled to pools instead of being made and destroyed. The constructor publishes the
// manager as Instance() (ObjectPoolExtensions forwards there); the installer binds it cached
// and eager, with its Dispose hook: from the container's tear-down on, a keyed spawn or pool
// whose template is still loading ends cancelled instead of making objects (at shutdown, after
// the scenes are gone, nothing would destroy them).
//
// CreatePool(template, n, root): a missing template gives nullptr; an existing pool is
// returned unchanged (n and root ignored); else "[Pool] <template name>" is made under root
// (or the default root "ObjectPoolManager", made on demand in the active scene and made again
// once it is gone) at the root's origin, with n inactive copies placed as the template is
// placed relative to its parent.
// Spawn(template, parent, position, rotation): the first spawn of a template makes its pool
// with one copy. An idle instance gets the local position and rotation (Euler degrees), the
// template's local scale and is activated; with none idle a new copy is made at that world
// placement. Either way it then moves under parent (the pool object when null) keeping its
// world placement. The shorter forms default to no parent, zero position, zero rotation.
// Recycle(obj, parent): an object no pool handed out (or one recycled already) throws
// InvalidOperationError "Can't recycle object <path>, maybe you already recycled it!" and
// changes nothing; else it is deactivated, moved under its pool object (or under parent when
// given), keeping its world placement.
// By key: the template comes from the IPoolTemplateSource (asked again on every call); the
// first time a key is seen key and template are remembered, and CleanUpAll releases the key.
// A key that cannot load fails the task and records nothing.
// CleanUpAll(template): recycle all, destroy all, release a keyed template, forget the pool.
// Main thread only; keyed forms resume on the main thread.
#include <concepts>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/Scripts/Utilities/ObjectPool/IPoolTemplateSource.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPool.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/Task.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"

namespace Tovarin::Scripts::Utilities::ObjectPool {

class ObjectPoolManager : public Platform::IDisposableHook {
public:
    using Inject = Platform::Deps<Platform::Optional<IPoolTemplateSource>>;
    using GameObject = Platform::GameObject;
    using Transform = Platform::Transform;
    using Vector3 = Platform::Vector3;

    explicit ObjectPoolManager(std::shared_ptr<IPoolTemplateSource> gameAssets = nullptr);
    ~ObjectPoolManager() override;
    ObjectPoolManager(const ObjectPoolManager&) = delete;
    ObjectPoolManager& operator=(const ObjectPoolManager&) = delete;

    // The manager made last (nullptr once it is gone).
    static ObjectPoolManager* Instance();

    // The container's tear-down: keyed loads still under way end cancelled (a coroutine that
    // awaits one may hold the manager past its container).
    void Dispose() override { lifetime_.Cancel(); }

    ObjectPool* CreatePool(GameObject* templateObject, int initialPoolSize = 0,
                           Transform* root = nullptr);
    Platform::Task<ObjectPool*> CreatePool(std::string templateName, int initialPoolSize,
                                           Transform* root);
    template <std::derived_from<Platform::Component> T>
    ObjectPool* CreatePool(T* templateComponent, int initialPoolSize = 0,
                           Transform* root = nullptr) {
        return CreatePool(templateComponent ? templateComponent->GetGameObject() : nullptr,
                          initialPoolSize, root);
    }

    GameObject* Spawn(GameObject* templateObject, Transform* parent, Vector3 position,
                      Vector3 rotation);
    GameObject* Spawn(GameObject* templateObject, Transform* parent, Vector3 position) {
        return Spawn(templateObject, parent, position, Vector3::Zero());
    }
    GameObject* Spawn(GameObject* templateObject, Vector3 position, Vector3 rotation) {
        return Spawn(templateObject, nullptr, position, rotation);
    }
    GameObject* Spawn(GameObject* templateObject, Vector3 position) {
        return Spawn(templateObject, nullptr, position, Vector3::Zero());
    }
    GameObject* Spawn(GameObject* templateObject, Transform* parent = nullptr) {
        return Spawn(templateObject, parent, Vector3::Zero(), Vector3::Zero());
    }
    // The new instance's T.
    template <std::derived_from<Platform::Component> T>
    T* Spawn(T* templateComponent, Transform* parent = nullptr, Vector3 position = {},
             Vector3 rotation = {}) {
        GameObject* made = Spawn(templateComponent ? templateComponent->GetGameObject() : nullptr,
                                 parent, position, rotation);
        return made ? made->GetComponent<T>() : nullptr;
    }
    Platform::Task<GameObject*> Spawn(std::string templateName, Transform* parent = nullptr,
                                      Vector3 position = {}, Vector3 rotation = {});
    template <class T>
    Platform::Task<T*> Spawn(std::string templateName) {
        GameObject* made =
            co_await Spawn(std::move(templateName), nullptr, Vector3::Zero(), Vector3::Zero());
        co_return made ? made->GetComponent<T>() : nullptr;
    }

    void Recycle(GameObject* obj, Transform* parent = nullptr);
    template <std::derived_from<Platform::Component> T>
    void Recycle(T* component) {
        Recycle(component ? component->GetGameObject() : nullptr);
    }
    // Waits `delay` seconds of game time, then recycles (the caller runs the task).
    Platform::Task<> Recycle(GameObject* obj, float delay);

    void RecycleAll(GameObject* templateObject);
    void RecycleAll();

    int CountPooled(GameObject* templateObject) const;
    int CountSpawned(GameObject* templateObject) const;
    int CountAllPooled() const;
    // The idle (or handed-out) instances, into `list` (a new list when null), emptied first
    // unless appendList.
    std::vector<GameObject*> GetPooled(GameObject* templateObject,
                                       std::vector<GameObject*>* list = nullptr,
                                       bool appendList = false) const;
    std::vector<GameObject*> GetSpawned(GameObject* templateObject,
                                        std::vector<GameObject*>* list = nullptr,
                                        bool appendList = false) const;

    void CleanUpPooled(GameObject* templateObject);
    void CleanUpAll(GameObject* templateObject);
    void DestroyPool(GameObject* templateObject);

    ObjectPool* FindPool(GameObject* templateObject) const;
    // Whether obj was handed out by a pool and not returned yet.
    bool IsSpawned(const GameObject* obj) const;

private:
    friend class ObjectPool;
    Platform::Task<GameObject*> LoadTemplate(std::string key);
    Transform* DefaultRoot();
    static std::vector<GameObject*> Collect(const ObjectPool* pool, bool pooled,
                                            std::vector<GameObject*>* list, bool appendList);

    std::shared_ptr<IPoolTemplateSource> gameAssets;
    std::vector<Platform::Handle<GameObject>> tempList;
    std::unordered_map<Platform::ObjectHandle, Platform::Handle<ObjectPool>> templateToObjectPool;
    std::unordered_map<Platform::ObjectHandle, Platform::Handle<ObjectPool>> spawnedObjToObjectPool;
    std::unordered_map<std::string, Platform::Handle<GameObject>> cachedLoadedTemplate;
    std::unordered_map<Platform::ObjectHandle, std::string> mapTemplateToKey;
    Platform::Handle<GameObject> defaultRoot;
    // Cancelled when the manager is disposed or goes; its coroutines check it after every wait,
    // since a load or a delay can end (at shutdown, from the scheduler's drain) after that.
    Platform::CancellationSource lifetime_;
};

}  // namespace Tovarin::Scripts::Utilities::ObjectPool
