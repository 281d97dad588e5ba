#pragma once
// Lifecycle hooks a bound service can implement. The container calls them only for bindings
// whose contracts include the hook interface (BindInterfacesTo / BindInterfacesAndSelfTo add
// them automatically), never for a class bound to itself alone.
//
// Order: every Initialize runs once, when the container starts (after the eager instances are
// made); Tick and LateTick run every frame in the engine's Tick and LateTick stages; Dispose runs
// once when the container is disposed. Initialize, Tick and LateTick go by execution order
// (DiContainer::BindExecutionOrder, default 0), then binding order; Dispose goes in exactly the
// reverse of that. An exception from a hook is written to the engine console and the next hook
// still runs.
namespace Platform {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

// The container's tear-down hook.
class IDisposableHook {
public:
    virtual ~IDisposableHook() = default;
    virtual void Dispose() = 0;
};

}  // namespace Platform
