/*
 * Turns lists of class descriptions into container bindings and looks up the container of the
 * loaded scenes. BindAll fetches a recipe per class, widens it with registered interfaces on
 * request and binds it as cached, while BindFactories puts one ready-made PooledFactory per class
 * under a single contract, which lets FindPooledFactory list them and pick by product.
 * GetCurrentContainer stands apart: it remembers the last scene context and searches the scenes
 * again only when that context is no longer usable.
 */
#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"

#include "platform/di/RegistryRecipe.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProjectContext.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace Tovarin::Scripts::Utilities::Extension {

namespace {

// The last scene context found; a handle, so an unloaded scene is noticed.
Platform::Handle<Platform::SceneContext>& CurrentSceneContext() {
    // Starts empty, so the first lookup always searches; all callers share this one handle.
    static Platform::Handle<Platform::SceneContext> currentSceneContext;
    return currentSceneContext;
}

// The order of the tests matters, since each one dereferences what the one before it proved
// non-null. A context that still exists but whose container is disposed counts as unusable, which
// sends GetCurrentContainer on to a new search.
bool Usable(const Platform::SceneContext* context) {
    return context != nullptr && context->Container() != nullptr &&
           context->Container()->GetState() != Platform::DiContainer::State::Disposed;
}

Platform::SceneContext* FindInScene(Platform::Scene* scene) {
    if (scene == nullptr) return nullptr;
    Platform::SceneContext* context = Platform::SceneContext::Find(*scene);
    return Usable(context) ? context : nullptr;
}

// A recipe stored on the class knows only the interfaces its C++ declaration lists; the
// interfaces registered on the class count as well, cast through the registry.
void AddRegisteredInterfaces(const Platform::ClassInfo& info, Platform::BindingRecipe& recipe) {
    for (const Platform::ClassInfo* face : info.Interfaces()) {
        // Without a C++ type there is neither a contract id to bind under nor a target for the
        // cast.
        if (!face->Type()) continue;
        const Platform::TypeId contract = Platform::TypeIdOf(*face->Type());
        bool present = false;
        // Keeps one cast per contract: a recipe that already lists A, on a class registered with A
        // and B, gains only B.
        for (const auto& cast : recipe.interfaces) present = present || cast.contract == contract;
        if (present) continue;
        const std::type_index type = *face->Type();
        // The cast lambda outlives this loop inside the recipe, so it captures the class pointer
        // and the type index by value. The class info must live as long as the binding.
        const Platform::ClassInfo* concrete = &info;
        recipe.interfaces.push_back(Platform::ContractCast{
            contract, [concrete, type](void* p) { return concrete->CastTo(p, type); }});
    }
}

}  // namespace

void ContainerBindingUtils::BindAll(Platform::DiContainer& container,
                                    const Sequence<const Platform::ClassInfo*>& classes,
                                    bool withInterfaces, bool nonLazy) {
    for (const Platform::ClassInfo* info : classes) {
        // A local copy, so the interfaces added below affect this binding and not a recipe stored
        // on the class.
        Platform::BindingRecipe recipe = Platform::RecipeOf(*info);
        if (withInterfaces) AddRegisteredInterfaces(*info, recipe);
        auto binder = container.BindRecipe(recipe, true, withInterfaces);
        binder.AsCached();
        if (nonLazy) binder.NonLazy();
    }
}

void ContainerBindingUtils::BindFactories(Platform::DiContainer& container,
                                          const Sequence<const Platform::ClassInfo*>& classes) {
    // Bound as instances: the container never builds a factory itself.
    const Platform::BindingRecipe recipe{Platform::TypeIdOf<PooledFactory>(),
                                         {},
                                         Platform::CastOf<PooledFactory, PooledFactory>(),
                                         {}};
    for (const Platform::ClassInfo* info : classes) {
        container.BindRecipe(recipe, true, false)
            .FromInstanceErased(std::make_shared<PooledFactory>(*info, container));
    }
}

std::shared_ptr<PooledFactory> ContainerBindingUtils::FindPooledFactory(
    Platform::DiContainer& container, const Platform::ClassInfo& product) {
    for (auto& factory : container.ResolveAll<PooledFactory>()) {
        // Classes are compared by address, so a factory for a derived class does not answer for
        // its base. With two factories for one product, the first resolved wins.
        if (&factory->Product() == &product) return factory;
    }
    return nullptr;
}

Platform::DiContainer* ContainerBindingUtils::GetCurrentContainer() {
    auto& current = CurrentSceneContext();
    if (!Usable(current.Get())) {
        // Cleared before the early returns below, so a failed search leaves no stale context
        // behind.
        current.Reset();
        Platform::Application* app = Platform::Application::Current();
        if (app == nullptr) return nullptr;
        Platform::SceneManager& scenes = app->Scenes();
        Platform::SceneContext* found = FindInScene(scenes.GetActiveScene());
        for (Platform::Scene* scene : scenes.LoadedScenes()) {
            // A context found in the active scene ends the loop at once; otherwise the first
            // loaded scene with a usable one wins.
            if (found != nullptr) break;
            found = FindInScene(scene);
        }
        if (found == nullptr) return nullptr;
        current = Platform::Handle<Platform::SceneContext>(found);
    }
    return current->Container();
}

}  // namespace Tovarin::Scripts::Utilities::Extension
