/*
 * Lends out instances of one class and takes them back for reuse. An object at rest sits in either
 * active_ or inactive_: Create moves it to the first, Despawn to the second, and both report the
 * change through Notify.
 */
#include "framework/Scripts/Utilities/Binding/PooledFactory.h"

#include <algorithm>

#include "platform/di/DiContainer.h"
#include "platform/di/RegistryRecipe.h"

namespace Tovarin::Scripts::Utilities::Extension {

PooledFactory::PooledFactory(const Platform::ClassInfo& product, Platform::DiContainer& container)
    : product_(&product), container_(&container) {}

Platform::SharedObject PooledFactory::Create() {
    Platform::SharedObject object;
    if (!inactive_.empty()) {
        // Taken from the back, where Despawn pushes, so the pool works as a stack.
        object = std::move(inactive_.back());
        inactive_.pop_back();
    } else {
        const Platform::BindingRecipe recipe = Platform::RecipeOf(*product_);
        if (!recipe.create) {
            throw Platform::NotSupportedError("Cannot create " + product_->FullName());
        }
        object = Platform::SharedObject{product_, recipe.create(*container_)};
    }
    // Listed as active before the notification, so OnSpawned may already despawn the object.
    active_.push_back(object);
    Notify(object, true);
    return object;
}

void PooledFactory::Despawn(const Platform::SharedObject& object) {
    Despawn(object.ptr.get());
}

void PooledFactory::Despawn(const void* object) {
    auto it = std::find_if(active_.begin(), active_.end(),
                           [object](const auto& o) { return o.ptr.get() == object; });
    if (it == active_.end()) {
        throw Platform::InvalidOperationError("Cannot despawn an object of " +
                                              product_->FullName() +
                                              " that this pool did not hand out");
    }
    // Moved out first because erase destroys the list's entry. During OnDespawned the object is in
    // neither list, so a Create called from there cannot hand it out again.
    Platform::SharedObject returned = std::move(*it);
    active_.erase(it);
    Notify(returned, false);
    inactive_.push_back(std::move(returned));
}

void PooledFactory::Notify(const Platform::SharedObject& object, bool spawned) const {
    // The cast yields null for products that do not implement IPoolable, and they are skipped
    // silently.
    if (auto* poolable = product_->Owner().Cast<IPoolable>(object.Ref())) {
        if (spawned) {
            poolable->OnSpawned();
        } else {
            poolable->OnDespawned();
        }
    }
}

}  // namespace Tovarin::Scripts::Utilities::Extension
