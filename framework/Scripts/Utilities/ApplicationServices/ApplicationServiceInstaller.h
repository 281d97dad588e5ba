#pragma once
// ApplicationServiceInstaller: binds MinimizeAppService as a new component on a new object of
// its own ("MinimizeAppService", moved to the persistent scene so scene loads keep it), one
// shared instance made when installation ends, with the container's SignalBus and
// IHandleUserDataServices set on it; then declares ApplicationPauseSignal,
// ApplicationQuitSignal and UpdateTimeAfterFocusSignal, in that order. Needs a running
// Application and a SignalBus in the container (SignalBusInstaller).
#include "platform/di/DiContainer.h"
#include "platform/di/Installer.h"

namespace Tovarin::Scripts::Utilities::ApplicationServices {

class ApplicationServiceInstaller : public Platform::Installer {
public:
    static void Install(Platform::DiContainer& container);
    void InstallBindings(Platform::DiContainer& container) override { Install(container); }
};

}  // namespace Tovarin::Scripts::Utilities::ApplicationServices
