/*
 * Registers a factory for one scene component with the container, then declares the lifecycle
 * signals on the bus. The factory only runs when the container builds the instance, and it takes
 * the component's dependencies from the container it is given at that moment.
 */
#include "framework/Scripts/Utilities/ApplicationServices/ApplicationServiceInstaller.h"

#include "framework/Scripts/Utilities/ApplicationServices/MinimizeAppService.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/GameObject.h"

namespace Tovarin::Scripts::Utilities::ApplicationServices {

void ApplicationServiceInstaller::Install(Platform::DiContainer& container) {
    container.Bind<MinimizeAppService>()
        .FromMethod([](Platform::DiContainer& c) {
            auto* holder = Platform::GameObject::Create("MinimizeAppService");
            Platform::Object::DontDestroyOnLoad(holder);
            auto* service = holder->AddComponent<MinimizeAppService>();
            // Dependencies are set after AddComponent because the component's constructor takes
            // none. Until then both pointers are null, and a pause or quit skips the signal and
            // the save.
            service->signalBus = c.Resolve<Platform::SignalBus>();
            service->handleUserDataServices = c.Resolve<UserData::IHandleUserDataServices>();
            // The object owns the component; the container only refers to it.
            return std::shared_ptr<MinimizeAppService>(service, [](MinimizeAppService*) {});
        })
        .AsSingle()
        .NonLazy();
    // This resolve happens during Install itself, so the bus must already be bound when Install is
    // called.
    auto bus = container.Resolve<Platform::SignalBus>();
    bus->DeclareSignal<ApplicationPauseSignal>();
    bus->DeclareSignal<ApplicationQuitSignal>();
    bus->DeclareSignal<UpdateTimeAfterFocusSignal>();
}

}  // namespace Tovarin::Scripts::Utilities::ApplicationServices
