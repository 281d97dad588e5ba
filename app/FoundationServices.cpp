#include "app/FoundationServices.h"

#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/Utilities/ApplicationServices/ApplicationServiceInstaller.h"
#include "framework/Scripts/Utilities/LogService/LogService.h"
#include "framework/Scripts/Utilities/UserData/HandleLocalUserDataServices.h"
#include "framework/Scripts/Utilities/UserData/UserDataLoadedSignal.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"

namespace RagdollPuzzle {

namespace {
using Tovarin::Scripts::Utilities::LogService::ILogService;
using Tovarin::Scripts::Utilities::LogService::LogService;
using Tovarin::Scripts::Utilities::UserData::HandleLocalUserDataServices;
using Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices;
}  // namespace

void InstallFoundationServices(Platform::DiContainer& container) {
    if (!container.HasBinding<Platform::SignalBus>()) {
        Platform::SignalBusInstaller::Install(container);
    }
    container.Bind<ILogService, LogService>()
        .FromMethod([] { return LogService::Create(); })
        .AsSingle()
        .NonLazy();
    container.Bind<IHandleUserDataServices, HandleLocalUserDataServices>().AsCached();
    Platform::DeclareSignal<Tovarin::Scripts::Utilities::UserData::UserDataLoadedSignal>(container);
    Tovarin::Scripts::Utilities::ApplicationServices::ApplicationServiceInstaller::Install(
        container);
    container.Resolve<IHandleUserDataServices>()
        ->Load<Tovarin::Scripts::Models::SoundSetting>()
        .Forget();
}

}  // namespace RagdollPuzzle
