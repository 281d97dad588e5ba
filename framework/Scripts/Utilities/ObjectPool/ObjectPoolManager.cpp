/*
 * Hands out copies of template objects and takes them back, tracking them in two maps keyed by
 * object handle: template to pool, and handed-out object to its pool. Spawn finds or makes the
 * pool, takes an object from it and records that object; Recycle accepts only recorded objects and
 * drops the record. The keyed forms first await LoadTemplate, then run the plain form. Pools are
 * held by handle, so a destroyed pool reads as null and counts as missing. Coroutines take their
 * cancellation token before waiting and check it before touching the manager again.
 */
#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolManager.h"

#include "framework/Scripts/Utilities/Helpers/ExtensionMethod.h"
#include "platform/async/Awaitables.h"
#include "platform/core/Errors.h"
#include "platform/engine/Transform.h"

namespace Tovarin::Scripts::Utilities::ObjectPool {

namespace {
// Returns the pointer by reference, so the constructor and destructor can assign through the call.
ObjectPoolManager*& CurrentInstance() {
    static ObjectPoolManager* instance = nullptr;
    return instance;
}
}  // namespace

ObjectPoolManager::ObjectPoolManager(std::shared_ptr<IPoolTemplateSource> source)
    : gameAssets(std::move(source)) {
    CurrentInstance() = this;
}

ObjectPoolManager::~ObjectPoolManager() {
    // A coroutine that resumes later tests its own token copy and throws before it reaches any
    // member of this object.
    lifetime_.Cancel();
    // Only the published manager clears the pointer: with A made and then B, destroying A leaves B
    // published, while destroying B leaves nullptr, not A.
    if (CurrentInstance() == this) CurrentInstance() = nullptr;
}

ObjectPoolManager* ObjectPoolManager::Instance() {
    return CurrentInstance();
}

// An entry whose pool has been destroyed gives nullptr, just like a template never seen, so
// callers need one null test for both.
ObjectPool* ObjectPoolManager::FindPool(GameObject* templateObject) const {
    if (templateObject == nullptr) return nullptr;
    auto it = templateToObjectPool.find(templateObject->GetHandle());
    return it == templateToObjectPool.end() ? nullptr : it->second.Get();
}

bool ObjectPoolManager::IsSpawned(const GameObject* obj) const {
    return obj != nullptr && spawnedObjToObjectPool.contains(obj->GetHandle());
}

Platform::Transform* ObjectPoolManager::DefaultRoot() {
    if (!defaultRoot.IsAlive()) defaultRoot = GameObject::Create("ObjectPoolManager");
    return defaultRoot->GetTransform();
}

ObjectPool* ObjectPoolManager::CreatePool(GameObject* templateObject, int initialPoolSize,
                                          Transform* root) {
    if (templateObject == nullptr) return nullptr;
    if (ObjectPool* existing = FindPool(templateObject)) return existing;
    GameObject* holder = GameObject::Create("[Pool] " + templateObject->Name());
    holder->GetTransform()->SetParent(root ? root : DefaultRoot(), false);
    auto* pool = holder->AddComponent<ObjectPool>();
    pool->templateObject = templateObject;
    // Assignment rather than insertion: a stale entry left by a destroyed pool is replaced by the
    // new one.
    templateToObjectPool[templateObject->GetHandle()] = pool;
    // A size of zero or less makes no copies. The holder is not put to sleep here, so a copy can
    // wake before it is set idle, unlike the first copy made in Spawn.
    for (int i = 0; i < initialPoolSize; ++i) {
        GameObject* copy = Platform::Object::Instantiate(templateObject, holder->GetTransform());
        copy->SetActive(false);
        pool->pooledObjects.emplace_back(copy);
    }
    return pool;
}

Platform::GameObject* ObjectPoolManager::Spawn(GameObject* templateObject, Transform* parent,
                                               Vector3 position, Vector3 rotation) {
    if (templateObject == nullptr) return nullptr;
    ObjectPool* pool = FindPool(templateObject);
    if (pool == nullptr) {
        // Size 0 keeps CreatePool from making a copy itself; the single copy is made below under a
        // sleeping holder.
        pool = CreatePool(templateObject, 0, nullptr);
        // Its one copy is made under the sleeping pool object, so the spawn below wakes it once
        // instead of it waking, going idle and waking again (for a level, every body and
        // collider built twice).
        GameObject* holder = pool->GetGameObject();
        holder->SetActive(false);
        GameObject* copy = Platform::Object::Instantiate(templateObject, holder->GetTransform());
        // Must come before the holder is activated again, or waking the holder would wake the copy
        // with it.
        copy->SetActive(false);
        holder->SetActive(true);
        pool->pooledObjects.emplace_back(copy);
    }
    GameObject* obj = pool->Spawn(parent, position, rotation);
    // This record is what lets Recycle accept the object later; without it the object would be
    // refused as not handed out.
    if (obj != nullptr) spawnedObjToObjectPool[obj->GetHandle()] = pool;
    return obj;
}

// The key is taken by value so that the coroutine owns it across the wait, where a reference to
// the caller's string could dangle.
Platform::Task<Platform::GameObject*> ObjectPoolManager::LoadTemplate(std::string key) {
    if (!gameAssets) {
        throw Platform::InvalidOperationError("The object pool has no asset library to load " +
                                              key);
    }
    // Taken before the wait, because lifetime_ itself may be gone by the time the load ends.
    Platform::CancellationToken alive = lifetime_.Token();
    auto load = gameAssets->LoadTemplate(key);
    GameObject* loaded = co_await load;
    alive.ThrowIfCancellationRequested();
    // The first load of a key fills both maps together, so CleanUpAll can get from template to
    // key. A repeated load, or a second one under way for the same key, returns its result and
    // leaves the maps alone. A null result is not remembered.
    if (loaded != nullptr && !cachedLoadedTemplate.contains(key)) {
        cachedLoadedTemplate[key] = loaded;
        mapTemplateToKey[loaded->GetHandle()] = key;
    }
    co_return loaded;
}

Platform::Task<ObjectPool*> ObjectPoolManager::CreatePool(std::string templateName,
                                                          int initialPoolSize, Transform* root) {
    // The root may be destroyed during the load. The handle then gives nullptr and the pool goes
    // under the default root; after the wait the raw pointer is only compared with null.
    Platform::Handle<Transform> rootHandle(root);
    Platform::CancellationToken alive = lifetime_.Token();
    auto load = LoadTemplate(std::move(templateName));
    GameObject* loaded = co_await load;
    // Checked here as well as in LoadTemplate, since the call below uses this manager's maps.
    alive.ThrowIfCancellationRequested();
    co_return CreatePool(loaded, initialPoolSize, root ? rootHandle.Get() : nullptr);
}

Platform::Task<Platform::GameObject*> ObjectPoolManager::Spawn(std::string templateName,
                                                               Transform* parent, Vector3 position,
                                                               Vector3 rotation) {
    // Guards the parent across the wait as the keyed CreatePool does its root; if the parent has
    // gone, the object is spawned as if none had been given.
    Platform::Handle<Transform> parentHandle(parent);
    Platform::CancellationToken alive = lifetime_.Token();
    auto load = LoadTemplate(std::move(templateName));
    GameObject* loaded = co_await load;
    alive.ThrowIfCancellationRequested();
    co_return Spawn(loaded, parent ? parentHandle.Get() : nullptr, position, rotation);
}

void ObjectPoolManager::Recycle(GameObject* obj, Transform* parent) {
    // A null object is treated as not found, so it takes the same error path as one recycled
    // twice.
    auto it = obj ? spawnedObjToObjectPool.find(obj->GetHandle()) : spawnedObjToObjectPool.end();
    if (it == spawnedObjToObjectPool.end()) {
        throw Platform::InvalidOperationError("Can't recycle object " +
                                              Extension::ExtensionMethod::Path(obj) +
                                              ", maybe you already recycled it!");
    }
    // If the pool is gone, the object is only moved under parent, when one is given, and its
    // record dropped.
    if (ObjectPool* pool = it->second.Get()) pool->Recycle(obj);
    if (parent != nullptr) obj->GetTransform()->SetParent(parent, true);
    // Erased last, so IsSpawned stays true while the pool takes the object back. Erasing by handle
    // also holds if the calls above changed the map and made the iterator stale.
    spawnedObjToObjectPool.erase(obj->GetHandle());
}

Platform::Task<> ObjectPoolManager::Recycle(GameObject* obj, float delay) {
    // If the object is destroyed during the wait, the handle gives nullptr and Recycle throws. It
    // also throws when the object was already recycled by then.
    Platform::Handle<GameObject> handle(obj);
    Platform::CancellationToken alive = lifetime_.Token();
    auto wait = Platform::Delay(delay, Platform::ClockKind::Scaled, alive);
    co_await wait;
    alive.ThrowIfCancellationRequested();
    Recycle(handle.Get());
}

void ObjectPoolManager::RecycleAll(GameObject* templateObject) {
    ObjectPool* pool = FindPool(templateObject);
    if (pool == nullptr || pool->spawnedObjects.empty()) return;
    // The loop walks a copy because its body removes entries from spawnedObjects. tempList is
    // shared with the other RecycleAll, which appends to it and so needs it left empty.
    tempList = pool->spawnedObjects;
    for (const auto& handle : tempList) {
        if (GameObject* obj = handle.Get()) {
            Recycle(obj);
        } else {
            // A destroyed object can't go through Recycle, so its handle is taken out of the
            // pool's list directly.
            std::erase(pool->spawnedObjects, handle);
        }
    }
    tempList.clear();
}

void ObjectPoolManager::RecycleAll() {
    // Gathered first, since Recycle erases from the map being walked. The cast holds because Spawn
    // enters only GameObject handles; a destroyed object gives null and is skipped below.
    for (const auto& [handle, pool] : spawnedObjToObjectPool)
        tempList.emplace_back(static_cast<GameObject*>(handle.Get()));
    for (const auto& handle : tempList) {
        if (GameObject* obj = handle.Get()) Recycle(obj);
    }
    tempList.clear();
}

// Counts handles, alive or not, whereas GetPooled lists live objects only, so the two can differ.
int ObjectPoolManager::CountPooled(GameObject* templateObject) const {
    const ObjectPool* pool = FindPool(templateObject);
    return pool ? static_cast<int>(pool->pooledObjects.size()) : 0;
}

int ObjectPoolManager::CountSpawned(GameObject* templateObject) const {
    const ObjectPool* pool = FindPool(templateObject);
    return pool ? static_cast<int>(pool->spawnedObjects.size()) : 0;
}

int ObjectPoolManager::CountAllPooled() const {
    int count = 0;
    for (const auto& [handle, pool] : templateToObjectPool) {
        if (const ObjectPool* p = pool.Get()) count += static_cast<int>(p->pooledObjects.size());
    }
    return count;
}

// Builds the result in a local vector, then copies it to list and returns it. With one object in
// list and two live ones in the pool, appendList gives three, otherwise two. A missing pool adds
// nothing, but list is still emptied unless appending.
std::vector<Platform::GameObject*> ObjectPoolManager::Collect(const ObjectPool* pool, bool pooled,
                                                              std::vector<GameObject*>* list,
                                                              bool appendList) {
    std::vector<GameObject*> out = list ? *list : std::vector<GameObject*>{};
    if (!appendList) out.clear();
    if (pool != nullptr) {
        for (const auto& handle : pooled ? pool->pooledObjects : pool->spawnedObjects) {
            if (GameObject* obj = handle.Get()) out.push_back(obj);
        }
    }
    if (list != nullptr) *list = out;
    return out;
}

std::vector<Platform::GameObject*> ObjectPoolManager::GetPooled(GameObject* templateObject,
                                                                std::vector<GameObject*>* list,
                                                                bool appendList) const {
    return Collect(FindPool(templateObject), true, list, appendList);
}

std::vector<Platform::GameObject*> ObjectPoolManager::GetSpawned(GameObject* templateObject,
                                                                 std::vector<GameObject*>* list,
                                                                 bool appendList) const {
    return Collect(FindPool(templateObject), false, list, appendList);
}

void ObjectPoolManager::CleanUpPooled(GameObject* templateObject) {
    if (ObjectPool* pool = FindPool(templateObject)) pool->CleanUpPooled();
}

void ObjectPoolManager::CleanUpAll(GameObject* templateObject) {
    if (templateObject == nullptr) return;
    // Releasing the key may destroy the template itself: nothing touches it afterwards.
    const Platform::ObjectHandle handle = templateObject->GetHandle();
    // Recycling comes first so that handed-out objects are idle again when CleanUpPooled runs.
    RecycleAll(templateObject);
    CleanUpPooled(templateObject);
    // With the entry gone, a later Spawn of this template starts a new pool.
    templateToObjectPool.erase(handle);
    auto key = mapTemplateToKey.find(handle);
    if (key != mapTemplateToKey.end()) {
        // Copied because erasing the map entry destroys the string that key->second refers to. A
        // template that was passed in directly has no key and skips this block.
        const std::string name = key->second;
        mapTemplateToKey.erase(key);
        cachedLoadedTemplate.erase(name);
        if (gameAssets) gameAssets->ReleaseTemplate(name);
    }
}

// Leaves the maps alone: once the pool is gone FindPool gives nullptr, and a keyed template stays
// remembered and unreleased, unlike in CleanUpAll.
void ObjectPoolManager::DestroyPool(GameObject* templateObject) {
    if (ObjectPool* pool = FindPool(templateObject))
        Platform::Object::Destroy(pool->GetGameObject());
}

}  // namespace Tovarin::Scripts::Utilities::ObjectPool
