/*
 * Binds the ad services into the container and, ahead of them, a simulated ad network with the SDK
 * objects they call. One AdNetwork instance is shared by the mediation, network and consent
 * objects, so all of them act on the same state. A driver bound next to them advances that network
 * on each tick, draws it on its own render layer and offers it the player's taps. InstallStandIns
 * has to run before the services are created, because their constructors take those SDK objects.
 */
#include "services/ServiceImplementation/AdsServices/AdServiceInstaller.h"

#include <memory>

#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"
#include "platform/async/Scheduler.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Hooks.h"
#include "platform/engine/Application.h"
#include "platform/input/PointerInput.h"
#include "platform/render/IRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AdNetworkView.h"
#include "platform/sdk/ConsentFormView.h"
#include "platform/sdk/ConsentInformation.h"
#include "platform/sdk/MediationAds.h"
#include "platform/sdk/NetworkAds.h"
#include "platform/storage/UserDataFolder.h"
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

// Moves the simulated network on once a frame and, where there is a renderer, draws its banners,
// its full-screen ads and the consent form above the game's UI; while either covers the screen
// it takes the taps.
class AdNetworkDriver : public Platform::ITickable {
public:
    // Without a render system at this moment no layer is added, and the driver still moves the
    // network on.
    AdNetworkDriver(std::shared_ptr<Platform::Sdk::AdNetwork> network,
                    std::shared_ptr<Platform::Sdk::Consent::ConsentInformation> consent)
        : network_(std::move(network)), consent_(std::move(consent)) {
        if (auto* render = Platform::RenderSystem::Current()) {
            render_ = render;
            // Taken from the members, because the parameters of the same name have been moved
            // from. The pointers are weak so that the layer does not keep the network or the
            // consent state alive, and the callback does not capture the driver.
            std::weak_ptr<Platform::Sdk::AdNetwork> network = network_;
            std::weak_ptr<Platform::Sdk::Consent::ConsentInformation> consent = consent_;
            layer_ =
                render->AddLayer(kLayerOrder, "Ads", [network, consent](Platform::IRenderer& r) {
                    // The consent form is drawn after the ads and so lies on top of them. TakeTap
                    // asks in the matching order.
                    if (auto n = network.lock()) Platform::Sdk::AdNetworkView::Draw(*n, r);
                    if (auto c = consent.lock())
                        Platform::Sdk::Consent::ConsentFormView::Draw(*c, r);
                });
        }
    }
    ~AdNetworkDriver() override {
        // The stored pointer is used only while it is still the current render system; one that
        // has been replaced or shut down may be gone. A layer of 0 means none was added.
        if (layer_ && render_ && Platform::RenderSystem::Current() == render_)
            render_->RemoveLayer(layer_);
    }
    // The network moves on first, so a tap is judged against this frame's state.
    void Tick() override {
        network_->Update();
        TakeTap();
    }

private:
    static constexpr int kLayerOrder = 5000;  // above the UI, below the frame-time overlay

    // Acts on the frame a press begins. The renderer is needed for the screen size that both views
    // use to find what was hit.
    void TakeTap() {
        auto* pointer = Platform::PointerInput::Current();
        auto* render = Platform::RenderSystem::Current();
        if (!pointer || !render || !pointer->GetPointerDown()) return;
        const int width = render->GetRenderer().Width();
        const int height = render->GetRenderer().Height();
        const Platform::Vector2 at = pointer->PointerPosition();
        // The form is asked first, and a tap it takes does not reach the ad underneath, because ||
        // stops at the first true.
        const bool taken =
            Platform::Sdk::Consent::ConsentFormView::Tap(*consent_, at, width, height) ||
            Platform::Sdk::AdNetworkView::Tap(*network_, at, width, height);
        // Claimed only when the form or an ad took the tap; other presses are left for the game.
        if (taken) pointer->Claim(pointer->PrimaryPointerId());
    }

    std::shared_ptr<Platform::Sdk::AdNetwork> network_;
    std::shared_ptr<Platform::Sdk::Consent::ConsentInformation> consent_;
    // Not owned: the destructor compares it with the current render system before it uses it.
    Platform::RenderSystem* render_ = nullptr;
    int layer_ = 0;
};

// A class the container could not build itself, bound from its one instance.
template <class T>
void BindInstance(Platform::DiContainer& container, std::shared_ptr<T> instance) {
    Platform::BindingRecipe recipe{Platform::TypeIdOf<T>(), {}, Platform::CastOf<T, T>(), {}};
    container.BindRecipe(recipe, true, false).FromInstanceErased(std::move(instance));
}

// A process without an Application counts as headless, so code that runs only a container gets the
// scripted viewer too.
bool Headless() {
    auto* app = Platform::Application::Current();
    return !app || app->IsHeadless();
}

}  // namespace

void AdServiceInstaller::InstallStandIns(Platform::DiContainer& container) {
    namespace Sdk = Platform::Sdk;
    // Everything below is skipped, not just the network: such a container also has to bind its own
    // consent, mediation and network SDK objects, and it gets no driver.
    if (container.HasBinding<Sdk::AdNetwork>()) return;
    Sdk::AdNetworkOptions options;
    options.scriptedViewer = Headless();
    // The scheduler is looked up at each call, so it may appear or change after installation;
    // without one the time reads 0. Unscaled time keeps ads running while the game's time scale is
    // 0.
    auto network = std::make_shared<Sdk::AdNetwork>(options, [] {
        auto* scheduler = Platform::Scheduler::Current();
        return scheduler ? scheduler->GetClocks().UnscaledTime() : 0.0;
    });
    BindInstance(container, network);
    // The user's answer is kept in the data folder, so a later launch asks no more.
    auto consent = std::make_shared<Sdk::Consent::ConsentInformation>(
        network, Sdk::Consent::ConsentScenario{}, Headless(),
        Platform::UserDataFolder::StateFile(kConsentFileName));
    container.Bind<Sdk::Consent::ConsentInformation>().FromInstance(consent);
    // Nothing asks for the driver by type, so NonLazy is what makes the container use it; its
    // interfaces let it be ticked.
    container.BindInterfacesTo<AdNetworkDriver>()
        .FromInstance(std::make_shared<AdNetworkDriver>(network, consent))
        .NonLazy();
    // Both SDK objects get the same network as the driver, so an ad shown through either is
    // advanced, drawn and tapped in one place.
    container.Bind<Sdk::Mediation::MediationAds>().FromInstance(
        std::make_shared<Sdk::Mediation::MediationAds>(network));
    container.Bind<Sdk::Network::NetworkAds>().FromInstance(
        std::make_shared<Sdk::Network::NetworkAds>(network));
}

void AdServiceInstaller::Install(Platform::DiContainer& container) {
    using namespace Configs::Ads;
    // Comes first because the two wrappers below take MediationAds and NetworkAds in their
    // constructors.
    InstallStandIns(container);
    container.BindInterfacesAndSelfTo<AdServicesConfig>().AsCached();
    container.BindInterfacesAndSelfTo<MiscConfig>().AsCached();
    AppLovin::ApplovinAdsInstaller::Install(container);
    container.BindInterfacesTo<AdMob::AdMobAdService>().AsCached();
    // NonLazy creates the wrapper even if nobody requests it, as its Initialize is what starts the
    // network SDK.
    container.BindInterfacesTo<AdMob::AdMobWrapper>().AsCached().NonLazy();
    container.BindInterfacesAndSelfTo<PreloadAdService>().AsCached().NonLazy();
    Tovarin::Scripts::Utilities::Extension::ContainerBindingUtils::BindAllTypeDriveFrom<
        Core::AdsServices::IAdRevenueTracker>(container);
    Consent::ConsentInformationInstaller::Install(container);
    Core::AdsServices::AdSignalInstaller::Install(container);
}

}  // namespace ServiceImplementation::AdsServices
