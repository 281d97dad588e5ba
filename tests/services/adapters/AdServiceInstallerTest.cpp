/*
 * Starts an engine host with the ad installer and checks which ad services the container hands
 * out, in what order, and how they behave when a settings check fails. A helper builds the host
 * from settings text, the framework and service class lists, and the few bindings the ad services
 * need from elsewhere. One test looks at the bindings after start, including a tracker known only
 * through a class entry. The other gives the network adapter bad ids and runs frames to see that
 * the mediation adapter and the preload loop still work.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/Scripts/Installer/FrameworkSetup.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/di/Binding.h"
#include "platform/di/DiContainer.h"
#include "platform/host/EngineHost.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/Core/AdsServices/IAdServices.h"
#include "services/Core/Analytics/IAnalyticServices.h"
#include "services/Core/Analytics/UnScaleInGameStopWatch.h"
#include "services/ServiceClasses.h"
#include "services/ServiceImplementation/AdsServices/AdMob/AdMobAdService.h"
#include "services/ServiceImplementation/AdsServices/AdMob/AdMobWrapper.h"
#include "services/ServiceImplementation/AdsServices/AdServiceInstaller.h"
#include "services/ServiceImplementation/AdsServices/AppLovin/AppLovinAdsWrapper.h"
#include "services/ServiceImplementation/AdsServices/AppLovin/ApplovinAdRevenueTracker.h"
#include "services/ServiceImplementation/AdsServices/Consent/ConsentInformation.h"
#include "services/ServiceImplementation/AdsServices/Preload/PreloadAdService.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/RemoteConfigInstaller.h"
#include "tests/services/adapters/AdAdapterFixture.h"

namespace {

using namespace Core::AdsServices;
using ServiceImplementation::AdsServices::AdServiceInstaller;
using ServiceImplementation::AdsServices::AdMob::AdMobAdService;
using ServiceImplementation::AdsServices::AdMob::AdMobWrapper;
using ServiceImplementation::AdsServices::AppLovin::AppLovinAdsWrapper;
using ServiceImplementation::Configs::Ads::ThirdPartiesConfig;

// A tracker added elsewhere in the program: only its class entry names it.
class SecondRevenueTracker : public IAdRevenueTracker {
public:
    using Interfaces = Platform::Interfaces<IAdRevenueTracker>;
    // Counts constructions, which is the only trace the tracker leaves: the test never resolves it
    // by hand.
    explicit SecondRevenueTracker(std::shared_ptr<Platform::SignalBus>) { ++made; }
    // Static, so the count outlives a host and has to be set back to zero before a test reads it.
    static inline int made = 0;
};

// The entry names the interface the class serves and carries a recipe for building it, which is
// enough for the container to bind and create it with no line in an installer.
void RegisterSecondTracker(Platform::Registry& registry) {
    registry.Add<SecondRevenueTracker>("SecondRevenueTracker", "Tests.SecondRevenueTracker")
        .Interface<IAdRevenueTracker>()
        .Meta(Platform::BindingRecipe::Of<SecondRevenueTracker>());
}

// Turns a resolved list into one flag per position, true where the object is a Concrete. A
// mediation adapter followed by a network one gives {true, false} for the mediation class, so a
// single comparison checks both the order and the length.
template <class Concrete, class I>
std::vector<bool> Kinds(const std::vector<std::shared_ptr<I>>& list) {
    std::vector<bool> out;
    for (const auto& item : list) out.push_back(dynamic_cast<Concrete*>(item.get()) != nullptr);
    return out;
}

// Builds the host but does not start it, so a caller can set things up before calling Start.
std::unique_ptr<Platform::EngineHost> Host(const std::string& settings) {
    auto options = Tovarin::Scripts::FrameworkHostOptions(Platform::EngineHost::ForTests());
    options.classLists.push_back(ServiceImplementation::RegisterServiceClasses);
    options.classLists.push_back(RegisterSecondTracker);
    // The settings text is captured by value because the parameter may refer to a temporary string
    // that is gone by the time the installer runs.
    options.installers.push_back([settings](Platform::DiContainer& c) {
        // What the feature layer's data installer binds.
        c.Bind<Tovarin::Scripts::Models::SoundSetting>().AsCached();
        AdServiceInstaller::Install(c);
        c.Bind<Core::Analytics::IAnalyticServices, Core::Analytics::NoAnalyticServices>()
            .AsCached();
        c.Bind<Core::Analytics::UnScaleInGameStopWatchManager>().FromInstance(
            std::make_shared<Core::Analytics::UnScaleInGameStopWatchManager>());
        ServiceImplementation::FireBaseRemoteConfig::RemoteConfigInstaller::Install(c, {});
        // The parsed config is bound as a ready instance, so the ad services read the text that
        // the test passed in.
        c.Bind<ThirdPartiesConfig>().FromInstance(ThirdPartiesConfig::FromJsonText(settings));
    });
    return std::make_unique<Platform::EngineHost>(options);
}

TEST(AdServiceInstallerTest, TheMediationAdapterComesFirstAndTheNetworkOnlyThroughItsInterfaces) {
    // Cleared before the host exists, so the count at the end covers this start alone.
    SecondRevenueTracker::made = 0;
    auto host = Host(AdAdapterTest::kSettings);
    host->Start();
    auto& c = host->Container();

    // The position in the list matters here: the mediation adapter has to be first and the network
    // adapter second.
    EXPECT_EQ((Kinds<AppLovinAdsWrapper>(c.ResolveAll<IAdServices>())),
              (std::vector<bool>{true, false}));
    EXPECT_EQ((Kinds<AdMobAdService>(c.ResolveAll<IAdServices>())),
              (std::vector<bool>{false, true}));
    // For app-open and MREC ads the second place belongs to the wrapper class, not to the ad
    // service class checked above.
    EXPECT_EQ((Kinds<AdMobWrapper>(c.ResolveAll<IAOAAdService>())),
              (std::vector<bool>{false, true}));
    EXPECT_EQ((Kinds<AdMobWrapper>(c.ResolveAll<IMRECAdService>())),
              (std::vector<bool>{false, true}));
    EXPECT_EQ((Kinds<AppLovinAdsWrapper>(c.ResolveAll<IAdLoadService>())),
              (std::vector<bool>{true, false}));
    EXPECT_EQ(c.ResolveAll<ICollapsibleBannerAd>().size(), 1u);

    EXPECT_TRUE(c.HasBinding<AppLovinAdsWrapper>());
    // The network classes were found through their interfaces above, yet asking for them by
    // concrete type finds no binding. The mediation adapter can be reached both ways.
    EXPECT_FALSE(c.HasBinding<AdMobAdService>());
    EXPECT_FALSE(c.HasBinding<AdMobWrapper>());
    EXPECT_TRUE(c.HasBinding<ServiceImplementation::AdsServices::PreloadAdService>());
    EXPECT_TRUE(
        c.HasBinding<ServiceImplementation::AdsServices::AppLovin::ApplovinAdRevenueTracker>());
    EXPECT_TRUE(c.HasBinding<ServiceImplementation::AdsServices::Consent::IConsentInformation>());
    EXPECT_EQ(SecondRevenueTracker::made, 1) << "bound and made at start without an installer line";
}

TEST(AdServiceInstallerTest, AFailedSettingsCheckIsLoggedAndTheOtherServicesStillStart) {
    // Capture begins before the host is built, so messages written during the start are kept as
    // well.
    Platform::ConsoleCapture console;
    // Two placements share one interstitial id, which the network adapter's duplicate check
    // rejects. The mediation section holds a usable interstitial unit, so the failure concerns one
    // adapter alone.
    auto host = Host(R"({"mAdvertisingSettings": {
        "mAdMob": {"mCustomInterstitialAdIds": {"a": "same", "b": "same"}},
        "mAppLovin": {"mDefaultInterstitialAdId": "max-inter"}}})");
    host->Start();
    // The counter is shared with the handler because the host is declared earlier and so destroyed
    // later: a subscription still held by the host must not point at a dead local.
    auto requests = std::make_shared<int>(0);
    host->Container().Resolve<Platform::SignalBus>()->Subscribe<AdRequestSignal>(
        [requests](const AdRequestSignal&) { ++*requests; });
    auto mediation = host->Container().Resolve<AppLovinAdsWrapper>();
    host->RunFrames(330);  // past the preload loop's second pass
    EXPECT_TRUE(console.Contains("There is duplicated interstitial admob ads service"));
    EXPECT_TRUE(mediation->IsAdsInitialized()) << "the mediation adapter starts all the same";
    EXPECT_TRUE(mediation->IsInterstitialAdReady(""));
    EXPECT_GT(*requests, 0) << "and the preload loop runs";
}

}  // namespace
