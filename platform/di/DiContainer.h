#pragma once
// DiContainer: the dependency-injection container. The project container lives for the whole
// run; each scene has a child container whose parent is the project container.
//
// Life of a container:
//   1. Installing: installers run (Install), bindings are made, changed (Unbind, Rebind) and may
//      already be resolved.
//   2. Start() = FinishInstall() + Initialize(). FinishInstall makes the eager (NonLazy)
//      instances in binding order, after every installer has run. Initialize makes every object
//      bound to a lifecycle hook contract (Hooks.h) and runs the Initialize hooks.
//   3. Running: the engine calls Tick() and LateTick() each frame, on each container it runs
//      (a container ticks its own hooks only, not its children's). A binding made after Start is
//      taken up by the next Tick (or FlushLateBindings()): eager ones are made, hooks joined and
//      their Initialize run before that frame's ticks.
//   4. Dispose() (also from the destructor): child containers first, newest first; then the
//      Dispose hooks (reverse of the initialise order); then the container lets go of its
//      objects, newest first. Resolving from a disposed container is an error. Hooks run only
//      for a container that was initialised.
//
// Bindings, all fluent (see Binder below):
//   Bind<I, C = I>()             contract I, concrete C
//   BindInterfacesTo<C>()        every interface of C (C::Interfaces plus its hooks)
//   BindInterfacesAndSelfTo<C>() the same and C itself
//   Unbind<I>(), Rebind<I, C>()  drop every local binding of I (and bind again)
// Default scope is transient; AsCached() shares one object per binding, AsSingle() one per
// concrete class in this container. Constructor dependencies: see Inject.h.
//
// Resolution: a container answers from its own bindings, else from its parent's. Resolve<T>()
// needs exactly one match (a WhenInjectedInto binding for the class being built wins over plain
// ones); ResolveAll<T>() returns every match, ancestors' first, each container's in binding
// order. Errors name the types: KeyNotFoundError for an unbound type, InvalidOperationError for
// a circular dependency, for two bindings where one is required and for use after Dispose.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/di/Binding.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"
#include "platform/di/Installer.h"
#include "platform/di/TypeId.h"

namespace Platform {

template <class C>
class Binder;

class DiContainer {
public:
    enum class State { Installing, Installed, Initialized, Disposed };

    // A root container, or a child that answers from `parent` what it does not bind itself. The
    // parent must outlive the child or dispose it first (it does so in Dispose).
    explicit DiContainer(DiContainer* parent = nullptr);
    ~DiContainer();
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    std::unique_ptr<DiContainer> CreateChild() { return std::make_unique<DiContainer>(this); }
    DiContainer* Parent() const { return parent_; }
    State GetState() const { return state_; }

    // --- installers ------------------------------------------------------------------------
    void Install(Installer& installer);
    template <class TInstaller, class... Args>
    void Install(Args&&... args) {
        TInstaller installer(std::forward<Args>(args)...);
        Install(installer);
    }

    // --- bindings ----------------------------------------------------------------------------
    template <class I, class C = I>
    Binder<C> Bind();
    template <class C>
    Binder<C> BindInterfacesTo();
    template <class C>
    Binder<C> BindInterfacesAndSelfTo();
    // Binds a class known at run time; `withSelf` adds the class itself as a contract,
    // `withInterfaces` its interfaces.
    Binder<void> BindRecipe(const BindingRecipe& recipe, bool withSelf, bool withInterfaces);

    // Removes contract I from every binding of this container (not of its parent). True when
    // something was removed.
    template <class I>
    bool Unbind() {
        return UnbindErased(TypeIdOf<I>());
    }
    template <class I, class C = I>
    Binder<C> Rebind() {
        Unbind<I>();
        return Bind<I, C>();
    }
    bool UnbindErased(TypeId contract);

    // Execution order of the hooks of concrete class T (default 0; lower runs first).
    template <class T>
    void BindExecutionOrder(int order) {
        executionOrders_[TypeIdOf<T>().Index()] = order;
    }

    // Hooks for FromResource and FromNewComponentOnNewGameObject, looked up through the parent
    // chain; the content and engine layers fill them on the project container.
    void SetResourceLoader(ObjectHook hook) { resourceLoader_ = std::move(hook); }
    void SetNewComponentFactory(ObjectHook hook) { newComponentFactory_ = std::move(hook); }

    // --- resolution --------------------------------------------------------------------------
    template <class T>
    std::shared_ptr<T> Resolve() {
        return std::static_pointer_cast<T>(ResolveErased(TypeIdOf<T>(), true));
    }
    // Null when T is not bound (still an error when it is bound twice).
    template <class T>
    std::shared_ptr<T> TryResolve() {
        return std::static_pointer_cast<T>(ResolveErased(TypeIdOf<T>(), false));
    }
    template <class T>
    std::vector<std::shared_ptr<T>> ResolveAll() {
        std::vector<std::shared_ptr<void>> found;
        ResolveAllErased(TypeIdOf<T>(), found);
        std::vector<std::shared_ptr<T>> result;
        result.reserve(found.size());
        for (auto& p : found) result.push_back(std::static_pointer_cast<T>(std::move(p)));
        return result;
    }
    template <class T>
    bool HasBinding() const {
        return HasBindingErased(TypeIdOf<T>());
    }
    // Builds a new C with its constructor dependencies, without binding it.
    template <class C>
    std::shared_ptr<C> Instantiate();

    // Pointer to the contract part, sharing ownership with the object.
    std::shared_ptr<void> ResolveErased(TypeId contract, bool required);
    void ResolveAllErased(TypeId contract, std::vector<std::shared_ptr<void>>& out);
    bool HasBindingErased(TypeId contract) const;

    // --- lifecycle ---------------------------------------------------------------------------
    void Start();
    void FinishInstall();
    void Initialize();
    void Tick();
    void LateTick();
    void FlushLateBindings();
    void Dispose();

private:
    template <class C>
    friend class Binder;

    struct Entry {
        Detail::Binding* binding;
        const ContractCast* cast;
    };
    template <class H>
    struct Hook {
        std::shared_ptr<H> target;
        int order;
        std::uint64_t sequence;
        TypeId concrete;
    };

    Detail::Binding& AddBinding(TypeId concrete, std::vector<ContractCast> contracts,
                                ObjectFactory create);
    Detail::Binding& BindRecipeImpl(const BindingRecipe& recipe, bool withSelf,
                                    bool withInterfaces);
    std::shared_ptr<void> InstantiateErased(TypeId concrete, const ObjectFactory& create);
    void CheckUsable(TypeId contract) const;
    // Matches of contract in this container only, for the class being built.
    void LocalMatches(TypeId contract, TypeId injectee, bool preferConditional,
                      std::vector<Entry>& out) const;
    std::shared_ptr<void> Provide(const Entry& entry);
    std::shared_ptr<void> Instance(Detail::Binding& binding);
    std::shared_ptr<void> Create(Detail::Binding& binding, const void* key);
    ObjectHook FindHook(ObjectHook DiContainer::*hook) const;
    int ExecutionOrder(TypeId concrete) const;
    void MakeEager();
    void CollectHooks();
    template <class H>
    void CollectHook(std::vector<Hook<H>>& into, std::vector<Hook<H>>* added);
    void RunInitialize(std::vector<Hook<IInitializable>>& added);
    void Release();

    DiContainer* parent_;
    std::vector<DiContainer*> children_;
    State state_ = State::Installing;
    bool latePending_ = false;
    int installDepth_ = 0;
    std::vector<std::unique_ptr<Detail::Binding>> bindings_;
    // Indexed by contract TypeId.
    std::vector<std::vector<Entry>> byContract_;
    std::unordered_map<std::uint32_t, std::shared_ptr<void>> singles_;
    std::unordered_map<std::uint32_t, int> executionOrders_;
    std::vector<std::shared_ptr<void>> created_;
    std::vector<Hook<IInitializable>> initializables_;
    std::vector<Hook<ITickable>> tickables_;
    std::vector<Hook<ILateTickable>> lateTickables_;
    std::vector<Hook<IDisposableHook>> disposables_;
    ObjectHook resourceLoader_;
    ObjectHook newComponentFactory_;
};

// --- constructor injection ---------------------------------------------------------------------

namespace Detail {

template <class T>
struct DepTraits {
    using Arg = std::shared_ptr<T>;
    static Arg Get(DiContainer& c) { return c.Resolve<T>(); }
};
template <class T>
struct DepTraits<Optional<T>> {
    using Arg = std::shared_ptr<T>;
    static Arg Get(DiContainer& c) { return c.TryResolve<T>(); }
};
template <class T>
struct DepTraits<All<T>> {
    using Arg = std::vector<std::shared_ptr<T>>;
    static Arg Get(DiContainer& c) { return c.ResolveAll<T>(); }
};
template <class T>
struct DepTraits<std::vector<std::shared_ptr<T>>> : DepTraits<All<T>> {};
template <>
struct DepTraits<DiContainer> {
    using Arg = DiContainer&;
    static Arg Get(DiContainer& c) { return c; }
};

// One constructor argument read from the constructor itself: it becomes whatever the parameter
// asks for among shared_ptr<T> (Resolve), vector<shared_ptr<T>> (ResolveAll) and DiContainer&.
// Never converts to C itself, so copy and move constructors do not count.
template <class C>
struct DeducedDep {
    DiContainer* container;
    template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, C>) operator std::shared_ptr<T>() const {
        return container->Resolve<std::remove_cv_t<T>>();
    }
    template <class T>
    operator std::vector<std::shared_ptr<T>>() const {
        return container->ResolveAll<T>();
    }
    operator DiContainer&() const { return *container; }
};

template <class C, std::size_t I>
using DeducedDepAt = DeducedDep<C>;

template <class C, std::size_t... I>
constexpr bool DeducibleWith(std::index_sequence<I...>) {
    return std::is_constructible_v<C, DeducedDepAt<C, I>...>;
}

inline constexpr std::size_t kMaxDeducedDeps = 12;

// The number of arguments of C's widest constructor the container can fill (0: none).
template <class C, std::size_t N = kMaxDeducedDeps>
constexpr std::size_t DeducedArity() {
    if constexpr (N == 0) {
        return 0;
    } else if constexpr (DeducibleWith<C>(std::make_index_sequence<N>{})) {
        return N;
    } else {
        return DeducedArity<C, N - 1>();
    }
}

template <class C, class... Ds>
constexpr bool FitsInject(Deps<Ds...>*) {
    return std::is_constructible_v<C, typename DepTraits<Ds>::Arg...>;
}

// How C is made: its Inject list (declared or inherited) when its constructor takes it; else its
// widest constructor whose parameters are all resolvable types (aggregates excluded, so a plain
// data struct is never filled from the container); else its default constructor.
enum class ConstructKind { Inject, Deduced, Default, None };
template <class C>
constexpr ConstructKind ConstructKindOf() {
    if constexpr (HasInject<C>) {
        if constexpr (FitsInject<C>(static_cast<typename C::Inject*>(nullptr)))
            return ConstructKind::Inject;
    }
    if constexpr (!std::is_aggregate_v<C> && DeducedArity<C>() > 0) {
        return ConstructKind::Deduced;
    } else if constexpr (std::is_default_constructible_v<C>) {
        return ConstructKind::Default;
    } else {
        return ConstructKind::None;
    }
}

// Calls make(args...) with C's constructor arguments, resolved from `c`.
template <class C, class Make>
decltype(auto) WithConstructorArgs(DiContainer& c, Make&& make) {
    constexpr ConstructKind kind = ConstructKindOf<C>();
    static_assert(kind != ConstructKind::None,
                  "the container cannot call any constructor of this class: take dependencies as "
                  "std::shared_ptr<T>, std::vector<std::shared_ptr<T>> or DiContainer&, or "
                  "declare `using Inject = Platform::Deps<...>;`");
    if constexpr (kind == ConstructKind::Inject) {
        return [&]<class... Ds>(Deps<Ds...>*) -> decltype(auto) {
            // Braced initialisation resolves the dependencies left to right.
            std::tuple<typename DepTraits<Ds>::Arg...> args{DepTraits<Ds>::Get(c)...};
            return std::apply(
                [&](auto&&... a) -> decltype(auto) {
                    return make(std::forward<decltype(a)>(a)...);
                },
                std::move(args));
        }(static_cast<typename C::Inject*>(nullptr));
    } else if constexpr (kind == ConstructKind::Deduced) {
        return [&]<std::size_t... I>(std::index_sequence<I...>)->decltype(auto) {
            return make(DeducedDepAt<C, I>{&c}...);
        }
        (std::make_index_sequence<DeducedArity<C>()>{});
    } else {
        return make();
    }
}

template <class C>
std::shared_ptr<C> Construct(DiContainer& c) {
    if constexpr (ConstructKindOf<C>() == ConstructKind::Deduced) {
        // Braced, so the arguments are resolved left to right.
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return std::shared_ptr<C>(new C{DeducedDepAt<C, I>{&c}...});
        }
        (std::make_index_sequence<DeducedArity<C>()>{});
    } else {
        return WithConstructorArgs<C>(
            c, [](auto&&... a) { return std::make_shared<C>(std::forward<decltype(a)>(a)...); });
    }
}

template <class C>
std::shared_ptr<void> ConstructErased(DiContainer& c) {
    return Construct<C>(c);
}

template <class C, class... Is>
void AddDeclared(std::vector<ContractCast>& out, Interfaces<Is...>*) {
    (out.push_back(CastOf<Is, C>()), ...);
}

template <class C, class H>
void AddHook(std::vector<ContractCast>& out) {
    if constexpr (std::is_base_of_v<H, C>) {
        for (const auto& c : out)
            if (c.contract == TypeIdOf<H>()) return;
        out.push_back(CastOf<H, C>());
    }
}

template <class C>
std::vector<ContractCast> InterfacesOf() {
    std::vector<ContractCast> out;
    if constexpr (HasInterfaces<C>)
        AddDeclared<C>(out, static_cast<typename C::Interfaces*>(nullptr));
    AddHook<C, IInitializable>(out);
    AddHook<C, ITickable>(out);
    AddHook<C, ILateTickable>(out);
    AddHook<C, IDisposableHook>(out);
    return out;
}

}  // namespace Detail

template <class C>
BindingRecipe BindingRecipe::Of() {
    ObjectFactory create;
    if constexpr (!std::is_abstract_v<C>) create = &Detail::ConstructErased<C>;
    return BindingRecipe{TypeIdOf<C>(), std::move(create), CastOf<C, C>(),
                         Detail::InterfacesOf<C>()};
}

namespace Detail {
[[noreturn]] void ThrowNullInstance(TypeId concrete);
}

// --- the fluent binder -------------------------------------------------------------------------

// Returned by the Bind calls; changes the binding it was made for. Calls may come in any order
// and a later call wins. C is the concrete class (void for BindRecipe).
template <class C>
class Binder {
public:
    Binder(DiContainer& container, Detail::Binding& binding)
        : container_(&container), binding_(&binding) {}

    Binder& AsTransient() { return Scope(BindingScope::Transient); }
    Binder& AsCached() { return Scope(BindingScope::Cached); }
    Binder& AsSingle() { return Scope(BindingScope::Single); }
    // Made when installation ends, in binding order, even if nobody asks for it.
    Binder& NonLazy() {
        binding_->eager = true;
        return *this;
    }
    Binder& Lazy() {
        binding_->eager = false;
        return *this;
    }
    // Execution order of the hooks of this binding's concrete class (see BindExecutionOrder).
    Binder& WithExecutionOrder(int order) {
        container_->executionOrders_[binding_->concrete.Index()] = order;
        return *this;
    }

    // Only used while building an X (for Resolve, ResolveAll and constructor arguments).
    template <class X>
    Binder& WhenInjectedInto() {
        binding_->whenInjectedInto = TypeIdOf<X>();
        return *this;
    }
    Binder& WhenInjectedInto(TypeId injectee) {
        binding_->whenInjectedInto = injectee;
        return *this;
    }

    // This object, never another; the container does not build it but keeps it alive. A null
    // object is an ArgumentMissingError.
    template <class D>
    requires(!std::is_void_v<C> &&
             std::is_convertible_v<D*, C*>) Binder& FromInstance(std::shared_ptr<D> instance) {
        // Through C first: the casts of the binding start from the C part of the object.
        std::shared_ptr<C> typed = std::move(instance);
        return SetInstance(std::shared_ptr<void>(std::move(typed)));
    }
    // For BindRecipe: must point to the concrete class of the recipe.
    Binder& FromInstanceErased(std::shared_ptr<void> instance) {
        return SetInstance(std::move(instance));
    }

    // fn() or fn(DiContainer&) returning a shared_ptr to C (or to a class derived from it).
    template <class F>
    Binder& FromFactory(F fn) {
        binding_->source = Detail::BindingSource::Factory;
        if constexpr (std::is_void_v<C>) {
            binding_->create = ObjectFactory(std::move(fn));
        } else if constexpr (std::is_invocable_v<F&, DiContainer&>) {
            binding_->create =
                [fn = std::move(fn)](DiContainer& c) mutable -> std::shared_ptr<void> {
                std::shared_ptr<C> made = fn(c);
                return made;
            };
        } else {
            binding_->create = [fn = std::move(fn)](DiContainer&) mutable -> std::shared_ptr<void> {
                std::shared_ptr<C> made = fn();
                return made;
            };
        }
        return *this;
    }
    // Same as FromFactory (the name the installers use for a creation method).
    template <class F>
    Binder& FromMethod(F fn) {
        return FromFactory(std::move(fn));
    }
    // The asset at `path` (without extension) under the resources folder, through the container's
    // resource loader; NotSupportedError when none is set.
    Binder& FromResource(std::string path) {
        binding_->source = Detail::BindingSource::Resource;
        binding_->argument = std::move(path);
        return *this;
    }
    // A new C component on a new scene object (named `objectName`, else after the class), made
    // by the container's new-component factory; NotSupportedError when none is set.
    Binder& FromNewComponentOnNewGameObject(std::string objectName = {}) {
        binding_->source = Detail::BindingSource::NewComponent;
        binding_->argument = std::move(objectName);
        return *this;
    }

private:
    Binder& Scope(BindingScope scope) {
        binding_->scope = scope;
        return *this;
    }
    Binder& SetInstance(std::shared_ptr<void> instance) {
        if (!instance) Detail::ThrowNullInstance(binding_->concrete);
        binding_->source = Detail::BindingSource::Instance;
        binding_->instance = std::move(instance);
        return *this;
    }
    DiContainer* container_;
    Detail::Binding* binding_;
};

template <class I, class C>
Binder<C> DiContainer::Bind() {
    static_assert(std::is_base_of_v<I, C> || std::is_same_v<I, C>,
                  "Bind<I, C>: C must derive from I");
    std::vector<ContractCast> contracts{CastOf<I, C>()};
    ObjectFactory create;
    if constexpr (!std::is_abstract_v<C>) create = &Detail::ConstructErased<C>;
    return Binder<C>(*this, AddBinding(TypeIdOf<C>(), std::move(contracts), std::move(create)));
}

template <class C>
Binder<C> DiContainer::BindInterfacesTo() {
    BindingRecipe recipe = BindingRecipe::Of<C>();
    return Binder<C>(*this, BindRecipeImpl(recipe, false, true));
}

template <class C>
Binder<C> DiContainer::BindInterfacesAndSelfTo() {
    BindingRecipe recipe = BindingRecipe::Of<C>();
    return Binder<C>(*this, BindRecipeImpl(recipe, true, true));
}

inline Binder<void> DiContainer::BindRecipe(const BindingRecipe& recipe, bool withSelf,
                                            bool withInterfaces) {
    return Binder<void>(*this, BindRecipeImpl(recipe, withSelf, withInterfaces));
}

template <class C>
std::shared_ptr<C> DiContainer::Instantiate() {
    return std::static_pointer_cast<C>(
        InstantiateErased(TypeIdOf<C>(), &Detail::ConstructErased<C>));
}

}  // namespace Platform
