#include "platform/di/SignalBusInstaller.h"

namespace Platform {

void SignalBusInstaller::Install(DiContainer& container) {
    container.BindInterfacesAndSelfTo<SignalBus>().AsSingle().FromFactory([](DiContainer& c) {
        std::shared_ptr<SignalBus> parent =
            c.Parent() ? c.Parent()->TryResolve<SignalBus>() : nullptr;
        return std::make_shared<SignalBus>(std::move(parent));
    });
}

}  // namespace Platform
