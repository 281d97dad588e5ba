#pragma once
// ComponentReference<TComponent>: a reference to a prefab with a TComponent component whose
// instantiation yields that component of the new object instead of the object.
//
// InstantiateAsync chains on the reference's own instantiation (AssetReference.h): once the
// object is built the handle completes with its first TComponent; a copy without one fails the
// handle with InvalidCast and the copy is released. Releasing the handle while loading cancels
// the instantiation. ReleaseInstance destroys the component's object (when the content system
// made it) and releases the handle. Main thread only.
#include <memory>
#include <string>

#include "framework/Scripts/AssetLibrary/AssetReference.h"
#include "framework/Scripts/AssetLibrary/ContentInstances.h"
#include "platform/engine/GameObject.h"

namespace Tovarin::Scripts::AssetLibrary {

template <class TComponent>
class ComponentReference : public AssetReference {
public:
    using AssetReference::AssetReference;
    using AssetReference::ReleaseInstance;

    AssetHandle<TComponent> InstantiateAsync(Platform::Vector3 position, Platform::Vector3 rotation,
                                             Platform::Transform* parent = nullptr) const {
        return Chain(AssetReference::InstantiateAsync(position, rotation, parent));
    }
    AssetHandle<TComponent> InstantiateAsync(Platform::Transform* parent,
                                             bool instantiateInWorldSpace) const {
        return Chain(AssetReference::InstantiateAsync(parent, instantiateInWorldSpace));
    }
    void ReleaseInstance(AssetHandle<TComponent> handle) const {
        if (auto component = handle.Result()) {
            ContentInstances::ReleaseInstance(component->GetGameObject());
        }
        handle.Release();
    }

private:
    static AssetHandle<TComponent> Chain(AssetHandle<Platform::GameObject> inner) {
        auto out = AssetHandle<TComponent>::Create(inner.Key());
        auto op = out.Operation();
        op->SetReleaser([inner]() mutable { inner.Release(); });
        if (!inner.IsValid()) {
            op->Fail(Platform::ErrorKind::InvalidOperation, "instantiation did not start");
            return out;
        }
        std::weak_ptr<AssetOperation> weak = op;
        inner.OnCompleted([weak](const AssetHandle<Platform::GameObject>& done) {
            auto target = weak.lock();
            if (!target) return;
            if (done.Status() != AssetStatus::Succeeded) {
                target->Fail(done.Operation()->FailureKind(), done.Error());
                return;
            }
            Platform::GameObject* go = done.Result().get();
            TComponent* component = go ? go->GetComponent<TComponent>() : nullptr;
            if (!component) {
                ContentInstances::ReleaseInstance(go);
                target->Fail(Platform::ErrorKind::InvalidCast,
                             "'" + done.Key() + "' has no " + AssetTypeName<TComponent>());
                return;
            }
            // The scene owns the component: the handle only points at it.
            target->Succeed(std::shared_ptr<void>(std::shared_ptr<void>(), component));
        });
        return out;
    }
};

}  // namespace Tovarin::Scripts::AssetLibrary
