/*
 * Builds scene objects from prefabs loaded by key and remembers them so that they can be released
 * later. InstantiateAsync starts a prefab load and returns its own handle at once; the load's
 * completion callback checks that the request still stands, builds and places the copy, records it
 * and completes the handle. One static table, with no lock, links each tracked object to its
 * handle. ReleaseInstance looks the object up there, while entries of objects destroyed elsewhere
 * are pruned on later calls.
 */
#include "framework/Scripts/AssetLibrary/ContentInstances.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/Scripts/AssetLibrary/ContentLoads.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/PrefabAsset.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/Transform.h"

namespace Tovarin::Scripts::AssetLibrary {
namespace {

using Platform::GameObject;
using Platform::Handle;
using Platform::ObjectHandle;

// Holds a handle to the object, not a pointer, so a destroyed object can be detected; the second
// field is the handle released along with it.
struct Tracked {
    ObjectHandle instance;
    AssetHandle<GameObject> handle;
};

std::vector<Tracked>& Table() {
    static std::vector<Tracked> table;
    return table;
}

void Prune() {
    auto& table = Table();
    table.erase(std::remove_if(table.begin(), table.end(),
                               [](const Tracked& t) { return !t.instance.IsAlive(); }),
                table.end());
}

// The parent is passed apart from where.parent, which may point at a destroyed transform by the
// time the load completes.
GameObject* Build(Platform::PrefabLibrary& prefabs, const Platform::PrefabAsset& prefab,
                  const InstantiationParameters& where, Platform::Transform* parent) {
    // An explicit placement wins over instantiateInWorldSpace.
    if (where.setPositionRotation) {
        GameObject* go = prefabs.Instantiate(prefab, parent);
        go->GetTransform()->SetPositionAndRotation(where.position, where.rotation);
        return go;
    }
    // Built without a parent first, so the authored placement counts as world placement, then
    // attached with that placement kept. A root authored at x 2 under an unrotated, unscaled
    // parent at x 10 stays at world x 2; the plain case below would put it at 12.
    if (parent != nullptr && where.instantiateInWorldSpace) {
        GameObject* go = prefabs.Instantiate(prefab, nullptr);
        go->GetTransform()->SetParent(parent, true);
        return go;
    }
    return prefabs.Instantiate(prefab, parent);
}

}  // namespace

AssetHandle<GameObject> ContentInstances::InstantiateAsync(Platform::ContentSystem& content,
                                                           Platform::PrefabLibrary& prefabs,
                                                           const std::string& key,
                                                           const InstantiationParameters& where,
                                                           bool trackHandle) {
    auto out = AssetHandle<GameObject>::Create(key);
    auto op = out.Operation();
    AssetHandle<> load;
    // A load that is refused by an exception becomes a failed handle, so callers have one way to
    // see errors.
    try {
        load = ContentLoads::Load(content, prefabs, key, AssetType::Of<Platform::PrefabAsset>());
    } catch (const Platform::Error& e) {
        op->Fail(e.Kind(), std::string("Cannot instantiate '") + key + "': " + e.what());
        return out;
    }
    // Set before OnCompleted because the callback clears it; in the other order, a callback that
    // ran at once would have its clearing undone.
    op->SetReleaser([load]() mutable { load.Release(); });
    // The operation's releaser holds the load, so a strong capture in the load's callback would
    // tie the two into a cycle.
    std::weak_ptr<AssetOperation> weak = op;
    // Remembers that a parent was asked for, which tells "no parent" apart from "parent destroyed
    // while loading". The library is kept as a plain pointer and must outlive the load.
    const bool hadParent = where.parent != nullptr;
    Handle<Platform::Transform> parent(where.parent);
    Platform::PrefabLibrary* library = &prefabs;
    load.OnCompleted(
        [weak, where, hadParent, parent, library, trackHandle](const AssetHandle<>& done) {
            auto target = weak.lock();
            if (!target || target->IsReleased()) return;
            const std::string& key = target->Key();
            if (done.Status() != AssetStatus::Succeeded) {
                target->Fail(done.Operation()->FailureKind(), done.Error());
                return;
            }
            if (hadParent && !parent.IsAlive()) {
                target->Fail(Platform::ErrorKind::InvalidOperation,
                             "Cannot instantiate '" + key + "': its parent was destroyed");
                return;
            }
            GameObject* go = nullptr;
            try {
                auto prefab = std::static_pointer_cast<Platform::PrefabAsset>(done.Result());
                go = Build(*library, *prefab, where, parent.Get());
            } catch (const Platform::Error& e) {
                target->Fail(e.Kind(), "Cannot instantiate '" + key + "': " + e.what());
                return;
            }
            // The parsed prefab stays in the prefab library; the file's content is no longer
            // needed.
            target->SetReleaser({});
            // A copy, because the callback receives a const handle. The releaser was cleared
            // first, so releasing the instance's handle later does not release the load a second
            // time.
            AssetHandle<> copy = done;
            copy.Release();
            // Recorded before Succeed so that a completion listener can already release the
            // object, as ComponentReference does when the component is missing.
            if (trackHandle) {
                Prune();
                Table().push_back({ObjectHandle(go), AssetHandle<GameObject>(target)});
            }
            // The scene owns the object: the handle only points at it.
            target->Succeed(std::shared_ptr<void>(std::shared_ptr<void>(), go));
        });
    return out;
}

AssetHandle<GameObject> ContentInstances::InstantiateAsync(const std::string& key,
                                                           const InstantiationParameters& where,
                                                           bool trackHandle) {
    auto* content = Platform::ContentSystem::Current();
    if (content == nullptr) {
        return ContentLoads::Failed<GameObject>(
            key, Platform::ErrorKind::InvalidOperation,
            "Cannot instantiate '" + key + "': no content system is running");
    }
    return InstantiateAsync(*content, Platform::PrefabLibrary::Default(), key, where, trackHandle);
}

bool ContentInstances::ReleaseInstance(GameObject* instance) {
    if (instance == nullptr) return false;
    Prune();
    auto& table = Table();
    const ObjectHandle handle(instance);
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const Tracked& t) { return t.instance == handle; });
    if (it == table.end()) return false;
    // Taken out of the table before anything is destroyed or released, so a second call for the
    // same object answers false even while its destruction is pending.
    auto entry = std::move(*it);
    table.erase(it);
    Platform::Object::Destroy(instance);
    entry.handle.Release();
    return true;
}

// Leaves the table unpruned and tests for life itself, so asking changes nothing.
bool ContentInstances::IsTracked(const GameObject* instance) {
    if (instance == nullptr) return false;
    const ObjectHandle handle(instance);
    for (const auto& t : Table()) {
        if (t.instance == handle && t.instance.IsAlive()) return true;
    }
    return false;
}

std::size_t ContentInstances::TrackedCount() {
    Prune();
    return Table().size();
}

}  // namespace Tovarin::Scripts::AssetLibrary
