/*
 * Moves instances of one template between an idle list and a handed-out list. Spawn prefers an
 * idle instance and copies the template only when none is left; Recycle deactivates an instance
 * and puts it back for reuse. CleanUpPooled empties the idle list, and OnDestroy asks the manager
 * to clean up the template.
 */
#include "framework/Scripts/Utilities/ObjectPool/ObjectPool.h"

#include <algorithm>

#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolManager.h"
#include "platform/engine/Transform.h"

namespace Tovarin::Scripts::Utilities::ObjectPool {

Platform::GameObject* ObjectPool::Spawn(Platform::Transform* parent, Platform::Vector3 position,
                                        Platform::Vector3 rotation) {
    Platform::GameObject* obj = nullptr;
    // Handles whose object has been destroyed yield null and are dropped here until a live one
    // turns up.
    while (obj == nullptr && !pooledObjects.empty()) {
        obj = pooledObjects.back().Get();
        pooledObjects.pop_back();
    }
    Platform::GameObject* original = templateObject.Get();
    if (obj != nullptr) {
        Platform::Transform* t = obj->GetTransform();
        t->SetLocalPosition(position);
        t->SetLocalEulerAngles(rotation);
        // Undoes any scaling from the previous use. If the template is gone, the idle instance is
        // still reused with the scale it has.
        if (original) t->SetLocalScale(original->GetTransform()->LocalScale());
        obj->SetActive(true);
    } else {
        // Callers get null when the template is gone and no live idle instance remains.
        if (original == nullptr) return nullptr;
        obj = Object::Instantiate(original, position, rotation);
    }
    obj->GetTransform()->SetParent(parent ? parent : GetTransform(), true);
    spawnedObjects.emplace_back(obj);
    return obj;
}

void ObjectPool::Recycle(Platform::GameObject* obj) {
    if (obj == nullptr) return;
    const Platform::Handle<Platform::GameObject> handle(obj);
    pooledObjects.push_back(handle);
    std::erase(spawnedObjects, handle);
    obj->SetActive(false);
    // Skipped during destruction, so nothing is attached to a pool object that is going away.
    if (!isDestroying) obj->GetTransform()->SetParent(GetTransform(), true);
}

void ObjectPool::CleanUpPooled() {
    for (const auto& handle : pooledObjects) {
        if (Platform::GameObject* obj = handle.Get()) Object::Destroy(obj);
    }
    pooledObjects.clear();
}

void ObjectPool::OnDestroy() {
    // Must be set before the cleanup below, because Recycle reads it.
    isDestroying = true;
    ObjectPoolManager* manager = ObjectPoolManager::Instance();
    Platform::GameObject* original = templateObject.Get();
    // Cleans up only while the manager still maps the template to this pool, so another pool
    // registered for it is left alone.
    if (manager != nullptr && original != nullptr && manager->FindPool(original) == this) {
        manager->CleanUpAll(original);
    }
}

}  // namespace Tovarin::Scripts::Utilities::ObjectPool
