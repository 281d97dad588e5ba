#include "services/ServiceImplementation/AdsServices/AdServiceInstaller.h"

#include <memory>

#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"
#include "platform/async/Scheduler.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Hooks.h"
#include "platform/engine/Application.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/ConsentInformation.h"
#include "platform/sdk/MediationAds.h"
#include "platform/sdk/NetworkAds.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/Core/AdsServices/IAdServices.h"
#include "services/ServiceImplementation/AdsServices/AdMob/AdMobAdService.h"
#include "services/ServiceImplementation/AdsServices/AdMob/AdMobWrapper.h"
#include "services/ServiceImplementation/AdsServices/AppLovin/AppLovinAdsWrapper.h"
#include "services/ServiceImplementation/AdsServices/Consent/ConsentInformation.h"
#include "services/ServiceImplementation/AdsServices/Preload/PreloadAdService.h"
#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"

namespace ServiceImplementation::AdsServices {

namespace {

// Moves the simulated network on once a frame.
class AdNetworkDriver : public Platform::ITickable {
public:
    explicit AdNetworkDriver(std::shared_ptr<Platform::Sdk::AdNetwork> network)
        : network_(std::move(network)) {}
    void Tick() override { network_->Update(); }

private:
    std::shared_ptr<Platform::Sdk::AdNetwork> network_;
};

// A class the container could not build itself, bound from its one instance.
template <class T>
void BindInstance(Platform::DiContainer& container, std::shared_ptr<T> instance) {
    Platform::BindingRecipe recipe{Platform::TypeIdOf<T>(), {}, Platform::CastOf<T, T>(), {}};
    container.BindRecipe(recipe, true, false).FromInstanceErased(std::move(instance));
}

bool Headless() {
    auto* app = Platform::Application::Current();
    return !app || app->IsHeadless();
}

}  // namespace

void AdServiceInstaller::InstallStandIns(Platform::DiContainer& container) {
    namespace Sdk = Platform::Sdk;
    if (container.HasBinding<Sdk::AdNetwork>()) return;
    Sdk::AdNetworkOptions options;
    options.scriptedViewer = Headless();
    auto network = std::make_shared<Sdk::AdNetwork>(options, [] {
        auto* scheduler = Platform::Scheduler::Current();
        return scheduler ? scheduler->GetClocks().UnscaledTime() : 0.0;
    });
    BindInstance(container, network);
    container.BindInterfacesTo<AdNetworkDriver>()
        .FromInstance(std::make_shared<AdNetworkDriver>(network))
        .NonLazy();
    container.Bind<Sdk::Mediation::MediationAds>().FromInstance(
        std::make_shared<Sdk::Mediation::MediationAds>(network));
    container.Bind<Sdk::Network::NetworkAds>().FromInstance(
        std::make_shared<Sdk::Network::NetworkAds>(network));
    container.Bind<Sdk::Consent::ConsentInformation>().FromInstance(
        std::make_shared<Sdk::Consent::ConsentInformation>(network, Sdk::Consent::ConsentScenario{},
                                                           Headless()));
}

void AdServiceInstaller::Install(Platform::DiContainer& container) {
    using namespace Configs::Ads;
    InstallStandIns(container);
    container.BindInterfacesAndSelfTo<AdServicesConfig>().AsCached();
    container.BindInterfacesAndSelfTo<MiscConfig>().AsCached();
    AppLovin::ApplovinAdsInstaller::Install(container);
    container.BindInterfacesTo<AdMob::AdMobAdService>().AsCached();
    container.BindInterfacesTo<AdMob::AdMobWrapper>().AsCached().NonLazy();
    container.BindInterfacesAndSelfTo<PreloadAdService>().AsCached().NonLazy();
    Tovarin::Scripts::Utilities::Extension::ContainerBindingUtils::BindAllTypeDriveFrom<
        Core::AdsServices::IAdRevenueTracker>(container);
    Consent::ConsentInformationInstaller::Install(container);
    Core::AdsServices::AdSignalInstaller::Install(container);
}

}  // namespace ServiceImplementation::AdsServices
