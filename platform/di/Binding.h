#pragma once
// One binding of the container and the type-erased pieces that describe it. Most code uses the
// typed calls of DiContainer (Bind<I, C>(), BindInterfacesTo<C>() ...); the erased forms here let
// registry-driven code bind classes it only knows at run time (BindingRecipe).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"
#include "platform/di/TypeId.h"

namespace Platform {

class DiContainer;

// Transient: a new object for every request. Cached: one object per binding, shared by every
// contract of that binding. Single: one object per concrete class in the container, shared by
// every Single binding of that class.
enum class BindingScope { Transient, Cached, Single };

// One contract of a binding: the type it answers to and how to reach that part of the concrete
// object (casts through multiple inheritance need the static types).
struct ContractCast {
    TypeId contract;
    std::function<void*(void*)> cast;
};

// Makes the concrete object of a binding (as a pointer to the concrete class).
using ObjectFactory = std::function<std::shared_ptr<void>(DiContainer&)>;

// A hook filled by a higher layer: makes an object of `type` from a text argument (a resources
// path, the name of a new scene object). Returns a pointer to the concrete class, or throws.
using ObjectHook =
    std::function<std::shared_ptr<void>(DiContainer&, std::type_index type, const std::string&)>;

template <class I, class C>
ContractCast CastOf() {
    static_assert(std::is_base_of_v<I, C> || std::is_same_v<I, C>,
                  "the concrete class must derive from the contract");
    return ContractCast{TypeIdOf<I>(),
                        [](void* p) -> void* { return static_cast<I*>(static_cast<C*>(p)); }};
}

namespace Detail {

enum class BindingSource { Construct, Instance, Factory, Resource, NewComponent };

struct Binding {
    std::uint64_t sequence = 0;
    // Never changes after the binding is made, so pointers into it stay valid; Unbind only
    // removes a contract from the container's lookup.
    std::vector<ContractCast> contracts;
    int liveContracts = 0;
    TypeId concrete;
    BindingScope scope = BindingScope::Transient;
    bool eager = false;
    BindingSource source = BindingSource::Construct;
    ObjectFactory create;
    std::string argument;
    std::shared_ptr<void> instance;
    TypeId whenInjectedInto;
    bool eagerDone = false;
    unsigned hooksDone = 0;  // one bit per hook interface already collected
};

// --- constructor injection -------------------------------------------------------------------

template <class T>
struct DepTraits;

template <class C>
concept HasInject = requires {
    typename C::Inject;
};

template <class C>
concept HasInterfaces = requires {
    typename C::Interfaces;
};

}  // namespace Detail

// Everything the container needs to bind one class without its static type at hand: made once
// where the type is known (BindingRecipe::Of<C>()), used anywhere (DiContainer::BindRecipe).
struct BindingRecipe {
    TypeId concrete;
    ObjectFactory create;
    ContractCast self;
    // The declared Interfaces of the class and the lifecycle hooks it implements, in that order.
    std::vector<ContractCast> interfaces;

    template <class C>
    static BindingRecipe Of();
};

}  // namespace Platform
