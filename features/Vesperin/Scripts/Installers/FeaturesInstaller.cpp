/*
 * Composes the feature layer in a dependency container. FeaturesInstaller is the entry point: it
 * installs purchases and signals, then runs the smaller installers for services, third-party SDKs,
 * ads and deep links on the same container, with local data between services and SDKs. Most steps
 * only record bindings, but the third-party step also loads settings and resolves the analytics
 * factories at once, so what those factories need has to be bound before it.
 */
#include "features/Vesperin/Scripts/Installers/FeaturesInstaller.h"

#include <limits>
#include <memory>

#include "features/Vesperin/Scripts/Analytics/FeatureAnalyticEventFactory.h"
#include "features/Vesperin/Scripts/Analytics/FeatureAnalyticHandler.h"
#include "features/Vesperin/Scripts/Configs/GameFeaturesSetting.h"
#include "features/Vesperin/Scripts/Debug/FeatureDebugDevices.h"
#include "features/Vesperin/Scripts/Installers/FeatureSignalInstaller.h"
#include "features/Vesperin/Scripts/LocalData/FeatureLocalDataInstaller.h"
#include "features/Vesperin/Scripts/MVP/FeatureBaseFactoryItem.h"
#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "features/Vesperin/Scripts/Rewards/FeatureRewardHandler.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureHandleSoundWhenOpenAdsServices.h"
#include "features/Vesperin/Scripts/Services/BreakAds/FeatureBreakAdsPopupPresenter.h"
#include "features/Vesperin/Scripts/Services/DeepLink/FeatureDeepLinkService.h"
#include "features/Vesperin/Scripts/Services/FeatureDataState.h"
#include "features/Vesperin/Scripts/Services/FeatureFlyingAnimationController.h"
#include "features/Vesperin/Scripts/Services/FeatureScreenShowServices.h"
#include "features/Vesperin/Scripts/Services/FeatureSoundServices.h"
#include "features/Vesperin/Scripts/Services/FeatureToastController.h"
#include "features/Vesperin/Scripts/Services/Iap/FeatureIapServices.h"
#include "features/Vesperin/Scripts/Services/Preload/FeaturePreLoadServices.h"
#include "features/Vesperin/Scripts/Services/Vibration/FeatureVibrateServices.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"
#include "framework/Scripts/Utilities/Localization/LocalizationService.h"
#include "platform/content/ContentRoot.h"
#include "platform/core/Console.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"
#include "platform/engine/Application.h"
#include "platform/storage/KeyValueStore.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/Core/Analytics/AnalyticServicesInstaller.h"
#include "services/ServiceImplementation/AdsServices/AdServiceInstaller.h"
#include "services/ServiceImplementation/Analytics/AppsflyerTracker.h"
#include "services/ServiceImplementation/Analytics/FirebaseAnalyticTracker.h"
#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/RemoteConfigInstaller.h"
#include "services/ServiceImplementation/IAPServices/IIapServices.h"

namespace Vesperin::Scripts::Installers {

namespace {
using Tovarin::Scripts::Utilities::Extension::ContainerBindingUtils;
}

// The sub-installers are locals that end with this call, so no binding they make may keep a
// pointer or reference to them. The toast pointer is handed on by value for that step.
void FeaturesInstaller::InstallBindings(Platform::DiContainer& container) {
    // Without a current application the frame rate is left alone and the installation still goes
    // on.
    if (auto* app = Platform::Application::Current()) app->SetTargetFrameRate(60);
    ServiceImplementation::IAPServices::IapInstaller::Install(container);
    FeatureSignalInstaller::Install(container);
    FeatureServicesInstaller services(toast_);
    container.Install(services);
    LocalData::FeatureLocalDataInstaller::Install(container);
    FeatureThirdPartyInstaller thirdParty;
    container.Install(thirdParty);
    FeatureAdsInstaller ads;
    container.Install(ads);
    FeatureDeepLinkInstaller deepLinks;
    container.Install(deepLinks);
    container.BindInterfacesAndSelfTo<Services::FeatureIapServices>().AsCached().NonLazy();
}

void FeatureServicesInstaller::InstallBindings(Platform::DiContainer& container) {
    using namespace Vesperin::Scripts::Services;
    // NonLazy entries are created even if nobody asks for them; the others wait for their first
    // request. Keep the mark on a service that has to be running without being injected anywhere.
    container.Bind<FeatureDataState>().AsCached().NonLazy();
    container.Bind<FeatureSoundServices>().AsCached();
    container.BindInterfacesAndSelfTo<FeatureScreenShowServices>().AsCached();
    // Implementations are found by their base type, here and for the reward executors and item
    // factories below, so a new subclass needs no binding line in this function.
    ContainerBindingUtils::BindInterfacesAndSelfToAllTypeDriveFrom<FeatureBaseScreenShow>(
        container);
    // To the interface too: the inventory's coin flight asks for the narrow hook.
    container.BindInterfacesAndSelfTo<FeatureFlyingAnimationController>().AsCached().NonLazy();
    container.Bind<IFeatureVibrationService, FeatureVibrateServices>().AsCached();
    container.Bind<FeatureHandleSoundWhenOpenAdsServices>().AsCached().NonLazy();
    // One helper per break-ads popup presenter.
    container.Bind<BreakAds::FeatureBreakAdsViewHelper>().AsTransient();
    ContainerBindingUtils::BindInterfacesAndSelfToAllTypeDriveFrom<
        Rewards::IFeatureRewardExecutorBase>(container);
    container.BindInterfacesAndSelfTo<Rewards::FeatureRewardHandler>().AsCached().NonLazy();
    // A null toast leaves FeatureToastController unbound here. Otherwise the pointer is built over
    // an empty shared_ptr, so it has no owner count and dropping the last copy deletes nothing;
    // the scene object must therefore outlive every use made through the container.
    if (toast_) {
        // The toast lives on its scene object; the container only points at it.
        container.Bind<FeatureToastController>()
            .FromInstance(std::shared_ptr<FeatureToastController>(std::shared_ptr<void>(), toast_))
            .AsCached();
    }
    ContainerBindingUtils::BindInterfacesAndSelfToAllTypeDriveFrom<MVP::IFeatureBaseItemFactory>(
        container);
    container.BindInterfacesAndSelfTo<FeaturePreLoadServices>().AsCached().NonLazy();
    container.Bind<Tovarin::Scripts::Utilities::LocalizationService>().AsCached().NonLazy();
    CheckToDisableLog(container);
}

// The log service is chosen during installation, from the key-value store that is current at that
// moment. A store made current later has no effect on this call.
void FeatureServicesInstaller::CheckToDisableLog(Platform::DiContainer& container) {
    Debug::FeatureDebugDevices::UseLogServiceForDevice(container,
                                                       Platform::KeyValueStore::Current());
}

void FeatureThirdPartyInstaller::InstallBindings(Platform::DiContainer& container) {
    using namespace ServiceImplementation::Configs::Ads;
    ServiceImplementation::AdsServices::AdServiceInstaller::Install(container);
    Core::Analytics::AnalyticServicesInstaller::Install(container);
    Platform::Sdk::RemoteConfigSourceOptions remote;
    // The path has to be set before the install call below, which receives these options. It is
    // built from the resources directory, so it follows the content root instead of the working
    // directory.
    remote.file =
        (Platform::ContentRoot::ResourcesDir() / "GameConfigs" / "RemoteConfigValues.json")
            .string();
    ServiceImplementation::FireBaseRemoteConfig::RemoteConfigInstaller::Install(container, remote);

    container.Bind<ThirdPartiesConfig>().FromInstance(ThirdPartiesConfig::LoadResource());
    auto features = Configs::GameFeaturesSetting::LoadResource();
    // A missing settings resource is not fatal: a default-constructed object takes its place, so
    // the binding below still supplies an object and users of the settings need no null check.
    if (!features) {
        Platform::Console::Warning(std::string("No ") + Configs::GameFeaturesSetting::ResourcePath +
                                   ": the feature settings keep their defaults");
        features = std::make_shared<Configs::GameFeaturesSetting>();
    }
    container.Bind<Configs::GameFeaturesSetting>().FromInstance(features);

    // The event factories, and the first one's name maps, each for its own tracker only.
    ContainerBindingUtils::BindInterfacesAndSelfToAllTypeDriveFrom<
        Analytics::FeatureBaseAnalyticEventFactory>(container);
    // This creates the factories now, in the middle of installation. Their constructors can rely
    // on the purchase, signal, service and local data bindings and on the settings bound just
    // above, but not on the ads and deep link installers, which run later.
    auto factories = container.ResolveAll<Analytics::IFeatureBaseAnalyticEventFactory>();
    // With no factory there are no name maps to bind. The return also skips whatever follows it,
    // so a binding that does not depend on the factories belongs above this line.
    if (factories.empty()) return;
    using Core::Analytics::AnalyticsEventCustomizationConfig;
    // Both maps have the same type, so the target tracker is what tells the two bindings apart;
    // without the conditions a request for this type would match both. Each map is taken once,
    // here, and with several factories only the first one's maps are used.
    container.Bind<AnalyticsEventCustomizationConfig>()
        .FromInstance(factories.front()->FireBaseAnalyticsEventCustomizationConfig())
        .WhenInjectedInto<ServiceImplementation::Analytics::FirebaseAnalyticTracker>();
    container.Bind<AnalyticsEventCustomizationConfig>()
        .FromInstance(factories.front()->AppsFlyerAnalyticsEventCustomizationConfig())
        .WhenInjectedInto<ServiceImplementation::Analytics::AppsflyerTracker>();
}

// Neither service is marked NonLazy here, so these lines alone do not force their creation.
void FeatureAdsInstaller::InstallBindings(Platform::DiContainer& container) {
    container.BindInterfacesAndSelfTo<Analytics::FeatureAnalyticHandler>().AsCached();
    container.BindInterfacesAndSelfTo<Services::FeatureAdsServices>().AsCached();
}

void FeatureDeepLinkInstaller::InstallBindings(Platform::DiContainer& container) {
    // Only the interfaces are bound, so other classes cannot ask for FeatureDeepLinkService by its
    // own type. NonLazy creates it without a request, which it needs in order to receive its
    // initialise call.
    container.BindInterfacesTo<Services::FeatureDeepLinkService>().AsSingle().NonLazy();
    // Its initialise hook hands on the launch link once every other service has started.
    container.BindExecutionOrder<Services::FeatureDeepLinkService>(std::numeric_limits<int>::max());
    // Declared here and not with the general signals, so leaving out this installer removes the
    // service and its signal together.
    Platform::DeclareSignal<Signals::FeatureDeepLinkActiveSignal>(container);
}

}  // namespace Vesperin::Scripts::Installers
