#pragma once
// Puts a SignalBus into a container: one bus per container, bound to itself and to the tear-down
// hook, made when first asked for. In a child container the bus's parent is the parent
// container's bus (when it has one), so a scene can declare its own signals again on every load
// and its subscriptions end with it. The root bus declares the registered project signals
// (ProjectSignal.h) when it is made.
#include "platform/di/DiContainer.h"
#include "platform/di/Installer.h"
#include "platform/di/SignalBus.h"

namespace Platform {

class SignalBusInstaller : public Installer {
public:
    static void Install(DiContainer& container);
    void InstallBindings(DiContainer& container) override { Install(container); }
};

// Declares T on the container's bus (the nearest one up the parent chain).
template <class T>
void DeclareSignal(DiContainer& container) {
    container.Resolve<SignalBus>()->DeclareSignal<T>();
}

}  // namespace Platform
