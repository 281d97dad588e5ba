/*
 * Binds a single SignalBus through a factory that links it to the parent container's bus, if any,
 * and declares project signals only on a root bus.
 */
#include "platform/di/SignalBusInstaller.h"

#include "platform/core/Registry.h"
#include "platform/di/ProjectSignal.h"

namespace Platform {

void SignalBusInstaller::Install(DiContainer& container) {
    container.BindInterfacesAndSelfTo<SignalBus>().AsSingle().FromFactory([](DiContainer& c) {
        std::shared_ptr<SignalBus> parent =
            c.Parent() ? c.Parent()->TryResolve<SignalBus>() : nullptr;
        // Tested before the move below empties `parent`.
        const bool root = parent == nullptr;
        auto bus = std::make_shared<SignalBus>(std::move(parent));
        if (root) DeclareProjectSignals(*bus, Registry::Instance());
        return bus;
    });
}

}  // namespace Platform
