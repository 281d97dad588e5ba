/*
 * Describes the framework's object graph to one container: which class answers for which
 * interface, how long it is shared and whether it is made eagerly. The framework's own services
 * are bound first, then four nested installers add their parts to the same container.
 */
#include "framework/Scripts/Installer/TovarinInstaller.h"

#include "framework/Scripts/AssetLibrary/GameAssets.h"
#include "framework/Scripts/Models/PlayerData.h"
#include "framework/Scripts/Models/ZQXConfig.h"
#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintServicesInstaller.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenFlowInstaller.h"
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/GameQueueActionInstaller.h"
#include "framework/Scripts/UIModule/Utilities/LoadImage/LoadImageHelper.h"
#include "framework/Scripts/Utilities/ApplicationServices/ApplicationServiceInstaller.h"
#include "framework/Scripts/Utilities/AudioService/AudioService.h"
#include "framework/Scripts/Utilities/Helpers/Fps.h"
#include "framework/Scripts/Utilities/LogService/LogService.h"
#include "framework/Scripts/Utilities/ObjectPool/GameAssetsTemplateSource.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolManager.h"
#include "framework/Scripts/Utilities/UserData/HandleLocalUserDataServices.h"
#include "framework/Scripts/Utilities/UserData/UserDataLoadedSignal.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"
#include "platform/engine/ProjectContext.h"

namespace Tovarin::Scripts {

void TovarinInstaller::Install(Platform::DiContainer& container) {
    using namespace Tovarin::Scripts::Utilities;
    // A bus bound earlier is kept, so signals already declared on it and the framework's own share
    // one bus.
    if (!container.HasBinding<Platform::SignalBus>())
        Platform::SignalBusInstaller::Install(container);
    // Made by a method because the object is read from a resource and not just constructed.
    // LoadResource yields nullptr for an absent file and throws for a malformed one; being eager,
    // the binding brings such an error up at start-up instead of at first use.
    container.Bind<::Models::ZQXConfig>()
        .FromMethod([] { return ::Models::ZQXConfig::LoadResource(); })
        .AsSingle()
        .NonLazy();
    container.Bind<AssetLibrary::IGameAssets, AssetLibrary::GameAssets>().AsCached();
    container.Bind<ObjectPool::IPoolTemplateSource, ObjectPool::GameAssetsTemplateSource>()
        .AsCached();
    // Resolvable by its own class as well as by its interfaces, whereas the audio service below is
    // bound by its interfaces alone.
    container.BindInterfacesAndSelfTo<ObjectPool::ObjectPoolManager>().AsCached().NonLazy();
    container.BindInterfacesTo<AudioService>().AsCached().NonLazy();
    container.Bind<LogService::ILogService, LogService::LogService>()
        .FromMethod([] { return LogService::LogService::Create(); })
        .AsSingle()
        .NonLazy();
    container.Bind<UserData::IHandleUserDataServices, UserData::HandleLocalUserDataServices>()
        .AsCached();
    // Stays below the signal bus check at the top, so that a bus is bound by the time the signal
    // is declared.
    Platform::DeclareSignal<UserData::UserDataLoadedSignal>(container);
    container.Bind<Models::PlayerState>().AsCached();
    // Fps is a component, so a factory has to create it on an engine object instead of the
    // container calling its constructor.
    container.Bind<Extension::Fps>()
        .FromFactory(Platform::NewComponentFactory<Extension::Fps>("Fps"))
        .AsCached()
        .NonLazy();
    container.Bind<UIModule::Utilities::LoadImage::LoadImageHelper>().AsCached();
    // The nested installers come last and find all the bindings above already in the container.
    Quellspan::BlueprintControlFlow::BlueprintServicesInstaller::Install(container);
    UIModule::ScreenFlow::Managers::ScreenFlowInstaller::Install(container);
    ApplicationServices::ApplicationServiceInstaller::Install(container);
    UIModule::Utilities::GameQueueAction::GameQueueActionInstaller::Install(container);
}

}  // namespace Tovarin::Scripts
