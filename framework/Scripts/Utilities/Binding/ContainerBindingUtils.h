#pragma once
// ContainerBindingUtils: bulk bindings over every concrete class derived from a base, and the
// container of the current scene.
//
// Classes come from ReflectionUtils::GetAllDerivedTypes, in its documented (registration)
// order, and are bound in that order, so ResolveAll answers them in that order. Each class is
// bound through its binding recipe (Platform::RecipeOf: a BindingRecipe stored on the class as
// a metadata record knows its constructor dependencies and hooks; otherwise its registered
// default factory and interfaces are used). Every binding is cached: one instance per class,
// shared by all of that binding's contracts.
//   BindAllDerivedTypes<T>(c, nonLazy, sameAssembly)  to itself; eager when nonLazy
//   BindAllTypeDriveFrom<T>(c)                          to itself, eager
//   BindInterfacesAndSelfToAllTypeDriveFrom<T>(c)       to itself and its interfaces, eager
//   BindIFactoryForAllDriveTypeFromPool<T>(c)           one PooledFactory per class, bound to
//                                                       PooledFactory (ResolveAll lists them);
//                                                       FindPooledFactory picks one by class
//
// GetCurrentContainer: the container of the scene context (Platform::SceneContext, the
// "SceneContext" object the project context puts in every scene it gives a container) of the
// loaded scenes, active scene first. The context found is kept (as a generation-checked
// handle) and searched again once its object is gone or its container was disposed (a scene
// that is unloading). Without any live scene context it answers nullptr. Main thread only.
#include <memory>

#include "framework/Scripts/Utilities/Binding/PooledFactory.h"
#include "framework/Scripts/Utilities/Binding/ReflectionUtils.h"
#include "platform/di/DiContainer.h"

namespace Tovarin::Scripts::Utilities::Extension {

struct ContainerBindingUtils {
    template <class T>
    static void BindAllDerivedTypes(Platform::DiContainer& container, bool nonLazy,
                                    bool sameAssembly) {
        BindAll(container, ReflectionUtils::GetAllDerivedTypes<T>(sameAssembly), false, nonLazy);
    }
    template <class T>
    static void BindAllTypeDriveFrom(Platform::DiContainer& container) {
        BindAll(container, ReflectionUtils::GetAllDerivedTypes<T>(false), false, true);
    }
    template <class T>
    static void BindInterfacesAndSelfToAllTypeDriveFrom(Platform::DiContainer& container) {
        BindAll(container, ReflectionUtils::GetAllDerivedTypes<T>(false), true, true);
    }
    template <class T>
    static void BindIFactoryForAllDriveTypeFromPool(Platform::DiContainer& container) {
        BindFactories(container, ReflectionUtils::GetAllDerivedTypes<T>(false));
    }
    // The bound factory of exactly `product`, or nullptr.
    static std::shared_ptr<PooledFactory> FindPooledFactory(Platform::DiContainer& container,
                                                            const Platform::ClassInfo& product);

    static Platform::DiContainer* GetCurrentContainer();
    template <class O>
    static Platform::DiContainer* GetCurrentContainer(const O& /*ignored*/) {
        return GetCurrentContainer();
    }

    static void BindAll(Platform::DiContainer& container,
                        const Sequence<const Platform::ClassInfo*>& classes, bool withInterfaces,
                        bool nonLazy);
    static void BindFactories(Platform::DiContainer& container,
                              const Sequence<const Platform::ClassInfo*>& classes);
};

}  // namespace Tovarin::Scripts::Utilities::Extension
