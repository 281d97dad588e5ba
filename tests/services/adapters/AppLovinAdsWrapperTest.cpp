/*
 * Drives the mediation ads wrapper against a simulated ad network and checks the signals,
 * callbacks and readiness it gives for each ad format. The fixture turns signals into short text
 * entries and notes callbacks in the same list, so one comparison covers the order of both. Tests
 * script how a unit loads or shows, call the wrapper, run enough frames for the network to answer,
 * then take the list. Taking empties it, so each expectation covers just the events since the
 * previous take. The later tests also cover the stored ad removal, the secrecy of the SDK key and
 * the container bindings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Console.h"
#include "platform/sdk/MediationAds.h"
#include "services/ServiceImplementation/AdsServices/AppLovin/AppLovinAdsWrapper.h"
#include "tests/features/flow/RecordingLog.h"
#include "tests/services/adapters/AdAdapterFixture.h"

namespace {

using namespace AdAdapterTest;
using Platform::Sdk::ShowStep;
using ServiceImplementation::AdsServices::AppLovin::AppLovinAdsWrapper;
using V = std::vector<std::string>;

// The wrapper and the tests share one SDK and one network, so a test can script or inspect units
// behind the wrapper's back.
class AppLovinAdsWrapperTest : public AdAdapterFixture {
protected:
    // A started adapter, its default units loaded.
    std::shared_ptr<AppLovinAdsWrapper> Start() {
        auto ads = std::make_shared<AppLovinAdsWrapper>(log, bus, settings, sdk);
        ads->Initialize();
        EXPECT_GE(loop.StepUntil([&] { return ads->IsAdsInitialized(); }, 100), 0);
        Frames(8);
        // Drops the events of the first loads, so a test's first expectation starts with its own
        // actions.
        Take();
        return ads;
    }
    std::shared_ptr<FeatureTest::RecordingLog> log = std::make_shared<FeatureTest::RecordingLog>();
    Platform::ConsoleCapture console;
    std::shared_ptr<Platform::Sdk::Mediation::MediationAds> sdk =
        std::make_shared<Platform::Sdk::Mediation::MediationAds>(network);
};

TEST_F(AppLovinAdsWrapperTest, RewardedAnswersAtTheHide) {
    auto ads = Start();
    ASSERT_TRUE(ads->IsRewardedAdReady(""));
    // Readiness is asked per placement: the loaded default unit does not make a named placement
    // ready.
    EXPECT_FALSE(ads->IsRewardedAdReady("btn_next_level")) << "no fallback to the default id";

    // Shows are scripted in a queue, one step for each coming show of the unit.
    network->Unit("max-reward").shows.push_back(ShowStep::Watch);
    ads->ShowRewardedAd("", Note("onCompleted"), Note("onFailed"));
    Frames(80);
    // The callback comes before the completed and closed signals, and the reload comes last.
    EXPECT_EQ(Take(),
              (V{"reward-displayed:", "onCompleted", "completed:", "closed:", "reward-loaded:"}))
        << "answered at the hide, then loaded again";

    network->Unit("max-reward").shows.push_back(ShowStep::Skip);
    ads->ShowRewardedAd("", Note("onCompleted"), Note("onFailed"));
    Frames(80);
    EXPECT_EQ(Take(), (V{"reward-displayed:", "onFailed", "skipped:", "closed:", "reward-loaded:"}))
        << "the earlier show's reward does not leak into this one";

    // A display failure answers at once; a hide that comes later calls nothing.
    network->Unit("max-reward").shows.push_back(ShowStep::DisplayFailure);
    // The failure is reported within two frames, with no displayed or closed signal and no reload
    // in the list.
    ads->ShowRewardedAd("", Note("onCompleted"), Note("onFailed"));
    Frames(2);
    EXPECT_EQ(Take(), (V{"show-failed:max-reward", "onFailed"}));
    // The failed show was not followed by a reload, so the unit is loaded by hand before the next
    // show.
    ads->LoadRewardAds("");
    Frames(8);
    Take();
    network->Unit("max-reward").shows.push_back(ShowStep::Skip);
    // Showing through the network skips the wrapper's show call, so no new callbacks are given. If
    // the failed show's callbacks had been kept, a second onFailed would appear in the list below.
    network->Show("max-reward");  // the ad shows and is hidden after all
    Frames(80);
    EXPECT_EQ(Take(), (V{"reward-displayed:", "skipped:", "closed:", "reward-loaded:"}));
}

TEST_F(AppLovinAdsWrapperTest, NamedPlacementsUseTheirOwnUnitAndTheInterstitialRemembersItsPlace) {
    auto ads = Start();
    ads->LoadRewardAds("unlock_level");
    Frames(8);
    ASSERT_TRUE(ads->IsRewardedAdReady("unlock_level"));
    // The failure callback is null here, which a watched ad never needs.
    ads->ShowRewardedAd("unlock_level", Note("onCompleted"), nullptr);
    Frames(80);
    // The displayed, completed and closed entries carry the placement, while both loaded entries
    // leave it out.
    EXPECT_EQ(Take(), (V{"reward-loaded:", "reward-displayed:unlock_level", "onCompleted",
                         "completed:unlock_level", "closed:unlock_level", "reward-loaded:"}));

    ads->ShowRewardedAd("btn_replay", Note("onCompleted"), Note("onFailed"));
    Frames(20);
    EXPECT_TRUE(Take().empty()) << "no unit: neither callback";

    ads->ShowInterstitialAd("");
    Frames(80);
    EXPECT_EQ(Take(), (V{"inter-displayed:", "inter-closed:", "inter-loaded:"}))
        << "loaded again after the close";
    EXPECT_TRUE(ads->IsInterstitialAdReady(""));
}

TEST_F(AppLovinAdsWrapperTest, TheBannerIsReusedForTheSameSizeAndGoneForGoodAfterRemoveAds) {
    auto ads = Start();
    // Lets pending loads finish, then counts the banner loads since the last call. The prefix test
    // yields 0 or 1 for each entry, and taking the list means no load is counted twice.
    auto banners = [&] {
        Frames(8);
        int loaded = 0;
        for (const auto& e : Take()) loaded += e.rfind("banner-loaded", 0) == 0;
        return loaded;
    };
    ads->ShowBannerAd(BannerAdsPosition::Bottom, 320, 50);
    EXPECT_EQ(banners(), 1);
    ASSERT_EQ(network->Banners().count("max-banner"), 1u);
    EXPECT_TRUE(network->Banners().at("max-banner").visible);
    EXPECT_EQ(network->Banners().at("max-banner").extras.at("adaptive_banner"), "false");
    // The position and size are unchanged, so no new load happens. The next two calls change first
    // the size and then only the position, and each costs one load.
    ads->ShowBannerAd(BannerAdsPosition::Bottom, 320, 50);
    EXPECT_EQ(banners(), 0) << "the same banner again";
    ads->ShowBannerAd(BannerAdsPosition::Bottom, 300, 60);
    EXPECT_EQ(banners(), 1) << "a new size makes it anew";
    EXPECT_EQ(network->Banners().at("max-banner").width, 300);
    ads->ShowBannerAd(BannerAdsPosition::Top, 300, 60);
    EXPECT_EQ(banners(), 1) << "so does a new position";
    EXPECT_EQ(network->Banners().at("max-banner").position, Platform::Sdk::BannerPosition::Top);

    // The visible banner is destroyed first, so a banner found after the next show call could only
    // be a new one.
    ads->DestroyBannerAd();
    ads->RemoveAds();
    // The removal is written to the store as -1, which is what a later adapter on the same store
    // picks up.
    EXPECT_EQ(memory->GetInt("EM_REMOVE_ADS"), -1);
    ads->ShowBannerAd();
    EXPECT_EQ(network->Banners().count("max-banner"), 0u);

    // The first adapter is disposed and released before the second starts, so the two never serve
    // the same bus together.
    ads->Dispose();
    ads.reset();
    auto restarted = Start();  // a later run on the same store
    EXPECT_TRUE(restarted->IsRemoveAds());
    restarted->ShowBannerAd();
    EXPECT_EQ(network->Banners().count("max-banner"), 0u);
}

TEST_F(AppLovinAdsWrapperTest, MRecsAreMadePerPositionRetriedAtOnceAndAllDismissed) {
    // Scripted before the adapter exists, because MRECs are loaded as part of its start.
    network->Unit("max-mrec-top").loads = {Platform::Sdk::LoadStep::NoFill,
                                           Platform::Sdk::LoadStep::NoFill};
    // Built by hand instead of through Start, which would throw away the load failures this test
    // counts.
    auto ads = std::make_shared<AppLovinAdsWrapper>(log, bus, settings, sdk);
    ads->Initialize();
    loop.StepUntil([&] { return ads->IsAdsInitialized(); }, 100);
    Frames(20);
    int failed = 0, loaded = 0;
    for (const auto& e : Take()) {
        failed += e == "mrec-load-failed:max-mrec-top";
        loaded += e == "mrec-loaded:max-mrec-top" || e == "mrec-loaded:max-mrec-bottom";
    }
    // Two refusals and one success make three loads for the top unit. The bottom unit loads the
    // first time, which brings the loaded count to two.
    EXPECT_EQ(failed, 2) << "each failure is reported and asked again at once";
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(network->Banners().at("max-mrec-top").loads, 3);
    EXPECT_TRUE(ads->IsMRECReady(AdViewPosition::TopCenter));
    EXPECT_FALSE(ads->IsMRECReady(AdViewPosition::Centered)) << "no unit there";
    EXPECT_TRUE(network->Banners().at("max-mrec-top").autoRefresh);

    // Only the bottom one is shown, so the dismissal of the top one below comes from its having
    // been created.
    ads->ShowMREC(AdViewPosition::BottomCenter);
    EXPECT_TRUE(network->Banners().at("max-mrec-bottom").visible);
    ads->HideAllMREC();
    EXPECT_EQ(Take(), (V{"mrec-dismissed:max-mrec-top", "mrec-dismissed:max-mrec-bottom"}))
        << "one per created MREC, shown or not";
    EXPECT_FALSE(network->Banners().at("max-mrec-bottom").visible);
}

TEST_F(AppLovinAdsWrapperTest, AppOpenIsSetUpAfterTheSdkIsReadyAndItsReadinessFollowsTheShow) {
    network->Initialize();  // the SDK was ready before the adapter started
    Frames(3);
    auto ads = Start();
    Frames(8);
    ASSERT_TRUE(ads->IsAOAReady()) << "set up on the sticky initialised answer";
    ads->ShowAOAAds();
    // Two frames are enough for the ad to open but not to close, so the flag is read in the middle
    // of the show.
    Frames(2);
    EXPECT_TRUE(ads->IsShowingAOAAd);
    Frames(8);  // the next one has loaded meanwhile
    EXPECT_FALSE(ads->IsAOAReady()) << "not while one is on screen";
    Frames(80);
    EXPECT_FALSE(ads->IsShowingAOAAd);
    EXPECT_TRUE(ads->IsAOAReady());
    const V seen = Take();
    // Only the ends of the list are checked, since the next ad loads while this one is still on
    // screen.
    EXPECT_EQ(seen.front(), "aoa-opened:max-aoa");
    EXPECT_EQ(seen.back(), "aoa-closed:") << "the closed signal carries the empty text";
}

TEST_F(AppLovinAdsWrapperTest, TheSdkKeyReachesTheStandInAndNoLogLineOrFile) {
    auto ads = Start();
    EXPECT_TRUE(network->HasSdkKey());
    // This text has to match the key the adapter is given: with any other text the searches below
    // would find nothing and pass without testing anything.
    const std::string key = "Zq7-recognisable-sdk-key-4411";
    for (const auto& line : log->Texts()) EXPECT_EQ(line.find(key), std::string::npos) << line;
    for (const auto& line : console.Lines())
        EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
    // The saved values are searched too, and a failure names the store entry, not its content.
    for (const auto& stored : memory->Keys())
        EXPECT_EQ(memory->GetString(stored).find(key), std::string::npos) << stored;
    const auto texts = log->Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "AppLovin Ads Services has been initialized!"),
              1);
}

}  // namespace

namespace {

TEST_F(AppLovinAdsWrapperTest, TheInstallerBindsOneAdapterUnderEveryInterfaceAndStartsIt) {
    // The log, settings and SDK are bound as instances, so the adapter made by the container runs
    // on the same simulated network as this fixture.
    container.Bind<Tovarin::Scripts::Utilities::LogService::ILogService>().FromInstance(log);
    container.Bind<ServiceImplementation::Configs::Ads::ThirdPartiesConfig>().FromInstance(
        settings);
    container.Bind<Platform::Sdk::Mediation::MediationAds>().FromInstance(sdk);
    ServiceImplementation::AdsServices::AppLovin::ApplovinAdsInstaller::Install(container);
    // Starting the container also initialises the adapter: the test never calls Initialize, yet
    // the wait at the end succeeds.
    container.Start();
    auto wrapper = container.Resolve<AppLovinAdsWrapper>();
    EXPECT_EQ(container.Resolve<IAdServices>(), std::static_pointer_cast<IAdServices>(wrapper));
    // The wrapper has several interface bases, whose addresses may differ within one object, so
    // its pointer is cast to the interface before the two are compared.
    EXPECT_EQ(container.Resolve<IMRECAdService>().get(),
              static_cast<IMRECAdService*>(wrapper.get()));
    EXPECT_EQ(container.Resolve<IAOAAdService>().get(), static_cast<IAOAAdService*>(wrapper.get()));
    EXPECT_EQ(container.Resolve<IAdLoadService>()->AdPlatform(), "applovin_max_sdk");
    EXPECT_GE(loop.StepUntil([&] { return wrapper->IsAdsInitialized(); }, 100), 0);
}

}  // namespace
