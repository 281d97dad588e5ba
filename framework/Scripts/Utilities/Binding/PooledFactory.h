#pragma once
// PooledFactory: a factory of one class whose objects come from a pool of reusable instances
// (what ContainerBindingUtils::BindIFactoryForAllDriveTypeFromPool binds, one per class).
//
// Create() hands out an idle instance (the most recently returned first) or builds a new one
// through the class's binding recipe (so constructor dependencies declared with Inject are
// resolved from the container that owns the factory); Despawn() returns it. Instances that
// implement IPoolable hear OnSpawned / OnDespawned. Despawning an object this factory did not
// hand out (or one already returned) throws InvalidOperationError. Main thread only; the
// container must outlive the factory.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/RegistryLookup.h"

namespace Platform {
class DiContainer;
}

namespace Tovarin::Scripts::Utilities::Extension {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawned() = 0;
    virtual void OnDespawned() = 0;
};

class PooledFactory {
public:
    PooledFactory(const Platform::ClassInfo& product, Platform::DiContainer& container);

    const Platform::ClassInfo& Product() const { return *product_; }

    Platform::SharedObject Create();
    // The new object seen as T (a registered base or interface of the product, or itself);
    // InvalidCastError when it is none of them.
    template <class T>
    std::shared_ptr<T> Create() {
        auto typed = product_->Owner().Cast<T>(Create());
        if (!typed) throw Platform::InvalidCastError(product_->FullName() + " is no such class");
        return typed;
    }
    void Despawn(const Platform::SharedObject& object);
    void Despawn(const void* object);

    std::size_t NumActive() const { return active_.size(); }
    std::size_t NumInactive() const { return inactive_.size(); }

private:
    void Notify(const Platform::SharedObject& object, bool spawned) const;

    const Platform::ClassInfo* product_;
    Platform::DiContainer* container_;
    std::vector<Platform::SharedObject> active_;
    std::vector<Platform::SharedObject> inactive_;
};

}  // namespace Tovarin::Scripts::Utilities::Extension
