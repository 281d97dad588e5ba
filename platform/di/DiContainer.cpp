/*
 * Stores bindings, indexes them by contract and builds their objects on request, looking through
 * the parent chain when a container has no match. Objects being built are tracked on a per-thread
 * stack, which serves both cycle detection and conditional bindings. Start() makes the eager
 * objects, then collects the lifecycle hooks and runs Initialize; Tick and LateTick then walk the
 * collected lists. Bindings added after installation are picked up at the next Tick or LateTick.
 * Dispose() takes children first, runs the dispose hooks in reverse and drops the objects newest
 * first.
 */
#include "platform/di/DiContainer.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Console.h"
#include "platform/core/Errors.h"

namespace Platform {

namespace {

// The objects being built on this thread, innermost last: finds cycles and tells
// WhenInjectedInto which class a dependency is for.
struct Frame {
    // Identifies what is being built: the binding's address, or the shared slot of a Single class.
    // Null for InstantiateErased.
    const void* key;
    TypeId concrete;
};
// Per thread, so builds on different threads don't look like a cycle to one another.
thread_local std::vector<Frame> tBuilding;

class FrameGuard {
public:
    // The check comes before the push: when it throws, the destructor doesn't run and the stack is
    // unchanged. If Shop needs Wallet and Wallet needs Shop, the second Shop finds its key and
    // reports "Shop -> Wallet -> Shop".
    FrameGuard(const void* key, TypeId concrete) {
        if (key) {
            for (std::size_t i = 0; i < tBuilding.size(); ++i) {
                if (tBuilding[i].key != key) continue;
                std::string chain;
                for (std::size_t j = i; j < tBuilding.size(); ++j)
                    chain += TypeName(tBuilding[j].concrete) + " -> ";
                chain += TypeName(concrete);
                throw InvalidOperationError("Circular dependency while building '" +
                                            TypeName(concrete) + "': " + chain);
            }
        }
        tBuilding.push_back(Frame{key, concrete});
    }
    ~FrameGuard() { tBuilding.pop_back(); }
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
};

// Empty when the request comes from outside a build.
TypeId CurrentInjectee() {
    return tBuilding.empty() ? TypeId() : tBuilding.back().concrete;
}

std::string NeededBy(TypeId injectee) {
    return injectee ? " (needed by '" + TypeName(injectee) + "')" : std::string();
}

// A conditional binding needs exactly its class as the injectee, so a request from outside a build
// matches plain bindings alone.
bool Matches(const Detail::Binding& b, TypeId injectee) {
    return !b.whenInjectedInto || b.whenInjectedInto == injectee;
}

// Shared by all containers. The number records binding order, which breaks ties between hooks of
// equal execution order.
std::atomic<std::uint64_t> gSequence{1};

template <class H>
void SortHooks(std::vector<H>& hooks) {
    // Orders 0, -10, 0 run as -10 first, then the two zeros in the order they were bound.
    std::stable_sort(hooks.begin(), hooks.end(), [](const H& a, const H& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
}

// An exception is logged here and goes no further, so one failing hook doesn't keep the rest from
// running.
template <class F>
void Guarded(const char* hook, TypeId concrete, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Console::Exception(std::string(hook) + " of '" + TypeName(concrete) +
                           "' failed: " + e.what());
    } catch (...) {
        Console::Exception(std::string(hook) + " of '" + TypeName(concrete) + "' failed");
    }
}

// Separate bits because one binding may answer to several hook interfaces: ticking and disposing
// together give 2 | 8 = 10.
enum HookBit : unsigned { kInit = 1, kTick = 2, kLateTick = 4, kDispose = 8 };

template <class H>
constexpr unsigned BitOf() {
    if constexpr (std::is_same_v<H, IInitializable>) return kInit;
    if constexpr (std::is_same_v<H, ITickable>) return kTick;
    if constexpr (std::is_same_v<H, ILateTickable>) return kLateTick;
    return kDispose;
}

}  // namespace

void Detail::ThrowNullInstance(TypeId concrete) {
    throw ArgumentMissingError("FromInstance of '" + TypeName(concrete) + "' got no object");
}

DiContainer::DiContainer(DiContainer* parent) : parent_(parent) {
    if (parent_) {
        if (parent_->state_ == State::Disposed)
            throw InvalidOperationError("Cannot create a child of a disposed container");
        // A raw pointer, not ownership: the destructor takes it out again.
        parent_->children_.push_back(this);
    }
}

DiContainer::~DiContainer() {
    try {
        // Runs while the parent is still linked, so dispose hooks can resolve from it.
        Dispose();
    } catch (const std::exception& e) {
        Console::Exception(std::string("Disposing a container failed: ") + e.what());
    }
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Children may outlive this container, and lookups walk parent_, so the pointer must not be
    // left dangling.
    for (DiContainer* child : children_) child->parent_ = nullptr;
}

void DiContainer::Install(Installer& installer) {
    if (state_ == State::Disposed)
        throw InvalidOperationError("Cannot install into a disposed container");
    // Kept so that an installer already in use by another Install call gets its earlier container
    // back. Restore does this on an exception as well.
    DiContainer* previous = installer.container_;
    installer.container_ = this;
    ++installDepth_;
    struct Restore {
        Installer& installer;
        DiContainer* previous;
        int& depth;
        ~Restore() {
            installer.container_ = previous;
            --depth;
        }
    } restore{installer, previous, installDepth_};
    installer.InstallBindings(*this);
}

// --- bindings --------------------------------------------------------------------------------

Detail::Binding& DiContainer::AddBinding(TypeId concrete, std::vector<ContractCast> contracts,
                                         ObjectFactory create) {
    if (state_ == State::Disposed)
        throw InvalidOperationError("Cannot bind '" + TypeName(concrete) +
                                    "' in a disposed container");
    auto binding = std::make_unique<Detail::Binding>();
    binding->sequence = gSequence.fetch_add(1, std::memory_order_relaxed);
    binding->contracts = std::move(contracts);
    binding->liveContracts = static_cast<int>(binding->contracts.size());
    binding->concrete = concrete;
    binding->create = std::move(create);
    // The index holds raw pointers to the binding and to elements of its contracts vector. The
    // vector is therefore moved into place first, and the binding sits on the heap, where growth
    // of bindings_ doesn't move it.
    for (const ContractCast& cast : binding->contracts) {
        const std::uint32_t index = cast.contract.Index();
        if (byContract_.size() <= index) byContract_.resize(index + 1);
        byContract_[index].push_back(Entry{binding.get(), &cast});
    }
    // The binding is only marked as pending, because the caller still sets its scope and other
    // options through the returned reference.
    if (state_ != State::Installing) latePending_ = true;
    bindings_.push_back(std::move(binding));
    return *bindings_.back();
}

Detail::Binding& DiContainer::BindRecipeImpl(const BindingRecipe& recipe, bool withSelf,
                                             bool withInterfaces) {
    std::vector<ContractCast> contracts;
    // Drops repeated contracts. A hook that a class both declares in Interfaces and implements
    // would otherwise be indexed twice, and resolving it would report two bindings.
    auto add = [&](const ContractCast& cast) {
        for (const auto& c : contracts)
            if (c.contract == cast.contract) return;
        contracts.push_back(cast);
    };
    if (withSelf) add(recipe.self);
    if (withInterfaces)
        for (const auto& cast : recipe.interfaces) add(cast);
    if (contracts.empty())
        throw InvalidOperationError(
            "'" + TypeName(recipe.concrete) +
            "' has no interface to bind; declare `using Interfaces = Platform::Interfaces<...>;`");
    return AddBinding(recipe.concrete, std::move(contracts), recipe.create);
}

bool DiContainer::UnbindErased(TypeId contract) {
    const std::uint32_t index = contract.Index();
    if (index >= byContract_.size() || byContract_[index].empty()) return false;
    // The binding itself stays in bindings_, since its other contracts may still be in use. At
    // zero live contracts MakeEager no longer builds it.
    for (const Entry& entry : byContract_[index]) --entry.binding->liveContracts;
    byContract_[index].clear();
    return true;
}

// --- resolution ------------------------------------------------------------------------------

void DiContainer::CheckUsable(TypeId contract) const {
    if (state_ == State::Disposed)
        throw InvalidOperationError("Cannot resolve '" + TypeName(contract) +
                                    "': the container is disposed");
}

// With preferConditional, one matching conditional binding pushes out the plain ones: two plain
// and one conditional leave just the conditional. Without it both kinds are returned. The copies
// in `out` stay usable if building an object adds bindings.
void DiContainer::LocalMatches(TypeId contract, TypeId injectee, bool preferConditional,
                               std::vector<Entry>& out) const {
    out.clear();
    const std::uint32_t index = contract.Index();
    if (index >= byContract_.size()) return;
    bool conditional = false;
    for (const Entry& entry : byContract_[index]) {
        if (!Matches(*entry.binding, injectee)) continue;
        if (preferConditional && entry.binding->whenInjectedInto && !conditional) {
            // A binding made for this very class wins over the plain ones.
            conditional = true;
            out.clear();
        }
        // Plain bindings that come after the first conditional one are left out too.
        if (conditional && !entry.binding->whenInjectedInto) continue;
        out.push_back(entry);
    }
}

// The nearest container with a match wins, so a child's binding hides its parent's. Several
// matches at one level are an error, not a reason to look further up.
std::shared_ptr<void> DiContainer::ResolveErased(TypeId contract, bool required) {
    CheckUsable(contract);
    const TypeId injectee = CurrentInjectee();
    std::vector<Entry> matches;
    for (DiContainer* c = this; c; c = c->parent_) {
        const std::uint32_t index = contract.Index();
        if (index < c->byContract_.size()) {
            const auto& list = c->byContract_[index];
            // The usual case: one plain binding.
            if (list.size() == 1 && !list[0].binding->whenInjectedInto) {
                // Copied because building may bind more and reallocate the list.
                Entry entry = list[0];
                // Provided by the container that owns the binding, so the object's own
                // dependencies are looked up from there and not from the child that asked.
                return c->Provide(entry);
            }
        }
        c->LocalMatches(contract, injectee, true, matches);
        if (matches.size() == 1) return c->Provide(matches[0]);
        if (matches.size() > 1) {
            std::string names;
            for (const Entry& e : matches)
                names += (names.empty() ? "'" : ", '") + TypeName(e.binding->concrete) + "'";
            throw InvalidOperationError("Found " + std::to_string(matches.size()) +
                                        " bindings for '" + TypeName(contract) +
                                        "' where one is required: " + names + NeededBy(injectee));
        }
    }
    if (!required) return nullptr;
    throw KeyNotFoundError("Unable to resolve '" + TypeName(contract) + "': it is not bound" +
                           NeededBy(injectee));
}

void DiContainer::ResolveAllErased(TypeId contract, std::vector<std::shared_ptr<void>>& out) {
    CheckUsable(contract);
    const TypeId injectee = CurrentInjectee();
    std::vector<DiContainer*> chain;
    // Collected upwards, then walked backwards, so the outermost container's objects come first in
    // the result.
    for (DiContainer* c = this; c; c = c->parent_) chain.push_back(c);
    std::vector<Entry> matches;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->LocalMatches(contract, injectee, false, matches);
        for (const Entry& entry : matches) out.push_back((*it)->Provide(entry));
    }
}

bool DiContainer::HasBindingErased(TypeId contract) const {
    for (const DiContainer* c = this; c; c = c->parent_) {
        const std::uint32_t index = contract.Index();
        if (index < c->byContract_.size() && !c->byContract_[index].empty()) return true;
    }
    return false;
}

std::shared_ptr<void> DiContainer::Provide(const Entry& entry) {
    std::shared_ptr<void> object = Instance(*entry.binding);
    // With multiple inheritance the contract's part may lie at another address than the object. It
    // is worked out before the move below empties `object`.
    void* part = entry.cast->cast(object.get());
    // The aliasing constructor points at the part but shares ownership of the whole object.
    return std::shared_ptr<void>(std::move(object), part);
}

std::shared_ptr<void> DiContainer::Instance(Detail::Binding& b) {
    if (b.instance) return b.instance;
    switch (b.scope) {
        case BindingScope::Transient:
            // Nothing is stored, so the next request builds again. The binding's address is the
            // cycle key.
            return Create(b, &b);
        case BindingScope::Cached: {
            std::shared_ptr<void> made = Create(b, &b);
            b.instance = made;
            // Records the order in which objects were completed, which Release follows backwards.
            created_.push_back(made);
            return made;
        }
        case BindingScope::Single: {
            const std::uint32_t index = b.concrete.Index();
            auto found = singles_.find(index);
            // A slot can exist and be empty: it is added before Create runs and stays empty if
            // Create throws. Such a class is built anew on the next request.
            if (found != singles_.end() && found->second) {
                b.instance = found->second;
                return b.instance;
            }
            // The slot's address is the cycle key, shared by every Single binding of the class.
            std::shared_ptr<void>& slot = singles_[index];
            std::shared_ptr<void> made = Create(b, &slot);
            // Looked up again, since Create may have added other classes to the map.
            singles_[index] = made;
            b.instance = made;
            created_.push_back(made);
            return made;
        }
    }
    return nullptr;
}

std::shared_ptr<void> DiContainer::Create(Detail::Binding& b, const void* key) {
    // Pushed before the factory runs, so the dependencies it resolves see this class as their
    // injectee.
    FrameGuard guard(key, b.concrete);
    std::shared_ptr<void> made;
    switch (b.source) {
        case Detail::BindingSource::Construct:
        case Detail::BindingSource::Factory:
            if (!b.create)
                throw InvalidOperationError("Cannot build '" + TypeName(b.concrete) +
                                            "': it is abstract; bind a concrete class or a "
                                            "factory");
            made = b.create(*this);
            break;
        case Detail::BindingSource::Instance:
            made = b.instance;
            break;
        case Detail::BindingSource::Resource: {
            // Taken from the nearest container that has one, but called with this container, which
            // owns the binding.
            ObjectHook hook = FindHook(&DiContainer::resourceLoader_);
            if (!hook)
                throw NotSupportedError("No resource loader is set; cannot load '" + b.argument +
                                        "' as '" + TypeName(b.concrete) + "'");
            made = hook(*this, b.concrete.Type(), b.argument);
            break;
        }
        case Detail::BindingSource::NewComponent: {
            ObjectHook hook = FindHook(&DiContainer::newComponentFactory_);
            if (!hook)
                throw NotSupportedError("No new-component factory is set; cannot make '" +
                                        TypeName(b.concrete) + "' on a new object");
            made = hook(*this, b.concrete.Type(), b.argument);
            break;
        }
    }
    // Callers store the object only after this check, so an empty result is never cached.
    if (!made)
        throw InvalidOperationError("The binding of '" + TypeName(b.concrete) +
                                    "' produced no object");
    return made;
}

std::shared_ptr<void> DiContainer::InstantiateErased(TypeId concrete, const ObjectFactory& create) {
    CheckUsable(concrete);
    // The null key skips the cycle check, as there is no binding to identify. The frame still
    // tells conditional bindings which class is being built.
    FrameGuard guard(nullptr, concrete);
    return create(*this);
}

ObjectHook DiContainer::FindHook(ObjectHook DiContainer::*hook) const {
    for (const DiContainer* c = this; c; c = c->parent_)
        if (c->*hook) return c->*hook;
    return {};
}

// The nearest container with an entry for the class decides; with none, the order is 0.
int DiContainer::ExecutionOrder(TypeId concrete) const {
    for (const DiContainer* c = this; c; c = c->parent_) {
        auto it = c->executionOrders_.find(concrete.Index());
        if (it != c->executionOrders_.end()) return it->second;
    }
    return 0;
}

// --- lifecycle -------------------------------------------------------------------------------

void DiContainer::Start() {
    FinishInstall();
    Initialize();
}

void DiContainer::FinishInstall() {
    if (state_ == State::Disposed) throw InvalidOperationError("Cannot start a disposed container");
    // Runs before the state changes. Bindings added by eager objects during installation thus
    // raise no pending flag, and the loop in MakeEager reaches them itself.
    MakeEager();
    if (state_ == State::Installing) state_ = State::Installed;
}

void DiContainer::MakeEager() {
    // By index: building an object may add bindings.
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        Detail::Binding& b = *bindings_[i];
        if (b.eagerDone) continue;
        // Set before building, so a nested pass skips this binding and one that throws isn't tried
        // again.
        b.eagerDone = true;
        if (b.eager && b.liveContracts > 0) Instance(b);
    }
}

template <class H>
void DiContainer::CollectHook(std::vector<Hook<H>>& into, std::vector<Hook<H>>* added) {
    const std::uint32_t index = TypeIdOf<H>().Index();
    if (index >= byContract_.size()) return;
    for (std::size_t i = 0; i < byContract_[index].size(); ++i) {
        // Copied, and the list is read anew on each pass, because Provide may add bindings for
        // this same hook.
        Entry entry = byContract_[index][i];
        Detail::Binding& b = *entry.binding;
        if (b.hooksDone & BitOf<H>()) continue;
        // Marked before Provide, so a nested collection can't add the hook twice.
        b.hooksDone |= BitOf<H>();
        // A hook is collected for the container and not for a class, so a conditional binding has
        // no injectee to match.
        if (b.whenInjectedInto) continue;
        // The static cast from void is valid because Provide already returned the address of the H
        // part.
        Hook<H> hook{std::static_pointer_cast<H>(Provide(entry)), ExecutionOrder(b.concrete),
                     b.sequence, b.concrete};
        if (added) added->push_back(hook);
        into.push_back(std::move(hook));
    }
    SortHooks(into);
}

void DiContainer::CollectHooks() {
    std::vector<Hook<IInitializable>> added;
    CollectHook(initializables_, &added);
    CollectHook<ITickable>(tickables_, nullptr);
    CollectHook<ILateTickable>(lateTickables_, nullptr);
    CollectHook<IDisposableHook>(disposables_, nullptr);
    // Initialize runs after the four lists are filled, and only for the hooks found in this pass.
    // A late binding therefore doesn't initialize older objects again.
    RunInitialize(added);
}

void DiContainer::RunInitialize(std::vector<Hook<IInitializable>>& added) {
    SortHooks(added);
    for (auto& hook : added)
        Guarded("Initialize", hook.concrete, [&] { hook.target->Initialize(); });
}

void DiContainer::Initialize() {
    if (state_ == State::Disposed)
        throw InvalidOperationError("Cannot initialize a disposed container");
    if (state_ == State::Initialized) return;
    // Also picks up eager bindings made between FinishInstall and now.
    FinishInstall();
    // Set before the hooks run, so a nested Initialize() returns at once.
    state_ = State::Initialized;
    // Cleared before collecting: a binding made during CollectHooks raises it again and waits for
    // the next tick.
    latePending_ = false;
    CollectHooks();
}

void DiContainer::FlushLateBindings() {
    if (state_ == State::Disposed || state_ == State::Installing) return;
    latePending_ = false;
    MakeEager();
    // Before Initialize() only eager objects are made; their hooks wait for it.
    if (state_ == State::Initialized) CollectHooks();
}

void DiContainer::Tick() {
    if (state_ != State::Initialized) return;
    if (latePending_) FlushLateBindings();
    // By index and through a local copy: a tick may bind, or dispose this container.
    for (std::size_t i = 0; i < tickables_.size(); ++i) {
        // The copy keeps the target alive through its own tick. If that tick disposes the
        // container, the list is empty and the size check ends the loop.
        Hook<ITickable> hook = tickables_[i];
        Guarded("Tick", hook.concrete, [&] { hook.target->Tick(); });
    }
}

void DiContainer::LateTick() {
    if (state_ != State::Initialized) return;
    if (latePending_) FlushLateBindings();
    for (std::size_t i = 0; i < lateTickables_.size(); ++i) {
        Hook<ILateTickable> hook = lateTickables_[i];
        Guarded("LateTick", hook.concrete, [&] { hook.target->LateTick(); });
    }
}

void DiContainer::Dispose() {
    if (state_ == State::Disposed) return;
    // Children go first because their objects may use this container's. A copy is walked, since a
    // dispose hook may create or destroy children and so change children_.
    std::vector<DiContainer*> children = children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->Dispose();

    // Moved out so that a hook calling Dispose() again finds no hooks to repeat. The state isn't
    // Disposed yet, so hooks can still resolve.
    std::vector<Hook<IDisposableHook>> disposables = std::move(disposables_);
    disposables_.clear();
    for (auto it = disposables.rbegin(); it != disposables.rend(); ++it)
        Guarded("Dispose", it->concrete, [&] { it->target->Dispose(); });
    // Drops these references before Release, which could not destroy the objects in its own order
    // while they were held.
    disposables.clear();

    state_ = State::Disposed;
    Release();
}

void DiContainer::Release() {
    initializables_.clear();
    tickables_.clear();
    lateTickables_.clear();
    // Its entries point into the bindings, so it is emptied before they are destroyed.
    byContract_.clear();
    // Newest first, so an object goes before the ones made earlier (its dependencies).
    for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) (*it)->instance.reset();
    // The references in bindings and singles go first, which leaves created_ as the container's
    // last hold on the objects it built. If Shop's constructor resolved a cached Wallet, Wallet
    // was recorded first and Shop is released before it.
    singles_.clear();
    while (!created_.empty()) created_.pop_back();
    while (!bindings_.empty()) bindings_.pop_back();
}

}  // namespace Platform
