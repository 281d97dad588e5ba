#pragma once
// ObjectPool: the scene component of one template's pool, on the object "[Pool] <template>".
// `pooledObjects` are idle, inactive instances (the last is handed out first);
// `spawnedObjects` are handed out, in hand-out order. Entries are generation-checked handles:
// an instance destroyed from outside is skipped (idle) or ignored (on return).
//
// When the pool's object is destroyed (DestroyPool, or the unloading of its scene) the pool
// marks itself as being destroyed and has the manager clean its template up, so no instance
// of the template outlives its pool. Main thread.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace Tovarin::Scripts::Utilities::ObjectPool {

class ObjectPool : public Platform::Component {
public:
    // An active instance under parent (the pool object when null), placed as described in
    // ObjectPoolManager.h.
    Platform::GameObject* Spawn(Platform::Transform* parent, Platform::Vector3 position,
                                Platform::Vector3 rotation);
    void Recycle(Platform::GameObject* obj);
    // Destroys every idle instance.
    void CleanUpPooled();

    Platform::Handle<Platform::GameObject> templateObject;
    std::vector<Platform::Handle<Platform::GameObject>> pooledObjects;
    std::vector<Platform::Handle<Platform::GameObject>> spawnedObjects;
    bool isDestroying = false;

protected:
    void OnDestroy() override;
};

}  // namespace Tovarin::Scripts::Utilities::ObjectPool
