// The capture session's classes: an ad policy that shows nothing and grants everything, and the
// triple tap that shows or hides the interface.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "features/Vesperin/Scripts/Services/Creative/FeatureAdsServicesCreative.h"
#include "features/Vesperin/Scripts/Services/Creative/FeatureCreativeServices.h"
#include "features/Vesperin/Scripts/Services/FeatureToastController.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "platform/engine/Application.h"
#include "platform/input/PointerInput.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/RemoteConfigSetting.h"
#include "tests/features/ads/AdPlacementFakes.h"
#include "tests/features/ads/AdTestServices.h"
#include "tests/features/data/FeatureDataFixture.h"

namespace {

using namespace ServiceImplementation::Configs::Ads;
using namespace ServiceImplementation::FireBaseRemoteConfig;
using Vesperin::Scripts::Services::FeatureAdsServicesCreative;
using Vesperin::Scripts::Services::FeatureCreativeServices;

// Puts the creative policy over a scripted network that is bound only to prove that nothing
// reaches it.
class CreativePolicyTest : public FeatureDataTest::FeatureDataFixture {
protected:
    void SetUp() override { Launch(); }
    void AfterDataInstall(Platform::DiContainer& c) override {
        Core::AdsServices::AdSignalInstaller::Install(c);
        FeatureAdsTest::DeclarePolicySignals(c);
        Platform::DeclareSignal<RemoteConfigFetchedSucceededSignal>(c);
        auto setting = std::make_shared<RemoteConfigSetting>();
        setting->OnEnable();
        c.Bind<RemoteConfigSetting>().FromInstance(setting);
        c.Bind<IRemoteConfig, DummyRemoteConfig>().AsCached();
        c.BindInterfacesAndSelfTo<AdServicesConfig>().AsCached();
        c.Bind<ThirdPartiesConfig>().AsCached();
        // The same object stays in the fixture, so the test can read what the policy passed on.
        c.Bind<Core::AdsServices::IAdServices, FeatureAdsTest::ScriptedAdService>().FromInstance(
            network);
        c.BindInterfacesAndSelfTo<FeatureAdsServicesCreative>().AsCached();
    }
    Platform::Application app;
    std::shared_ptr<FeatureAdsTest::ScriptedAdService> network =
        std::make_shared<FeatureAdsTest::ScriptedAdService>();
};

TEST_F(CreativePolicyTest, EveryAdAnswersYesAndNoneShows) {
    auto policy = Get<FeatureAdsServicesCreative>();
    int yes = 0, no = 0, rewards = 0, fails = 0;
    // With the network unready, the yes answers below can only come from the policy itself.
    network->interstitialReady = false;
    network->rewardedReady = false;
    // The return value and the callback differ on purpose: false says that no ad was put up, while
    // the callback's true lets the caller go on. Code that waits for the callback is answered
    // before the call returns.
    EXPECT_FALSE(policy->ShowInterstitialAd("btn_next_level", [&](bool ok) { ok ? ++yes : ++no; }));
    EXPECT_EQ(yes, 1) << "called back at once, with true";
    EXPECT_EQ(no, 0);
    EXPECT_FALSE(policy->ShowInterstitialAd("btn_next_level"));
    policy->ShowRewardedAd(
        "unlock_level", [&] { ++rewards; }, [&] { ++fails; });
    // A null completion callback has to be accepted; the reward count therefore stays at the 1
    // from the call before.
    policy->ShowRewardedAd("unlock_level", nullptr, [&] { ++fails; });
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(fails, 0);
    EXPECT_TRUE(policy->IsInterstitialAdReady("btn_next_level"));
    EXPECT_TRUE(policy->IsRewardedAdReady("unlock_level"));
    policy->ShowMediationBanner(320, 50);
    policy->HideBannerAd();
    policy->RewardedAdOffer("unlock_level");
    // A few frames, so that a show put off to a later frame would be recorded too.
    app.RunFrames(3);
    EXPECT_TRUE(network->interstitialShows.empty());
    EXPECT_TRUE(network->rewardedShows.empty());
}

// Feeds scripted taps and touches through the application's input and polls the tap service once
// per frame, as the Tick handler is its only driver. Each toggle is seen twice: in the count of
// callbacks and in IsShowUI, which flips.
class TripleTapTest : public ::testing::Test {
protected:
    TripleTapTest() : input(Platform::PointerInput::Install(app)), pointer(input) {
        app.AddStageHandler(Platform::FrameStage::Tick, [this] { taps.Tick(); });
        taps.SetOnTripleTap([this] { ++raised; });
    }
    // Takes two frames, one with the pointer down and one with it up, so each tap has its own
    // press edge. Three taps in a row last 6 frames, or 0.1 s.
    void Tap() {
        pointer.Press({100, 100});
        app.RunFrame(1.0 / 60);
        pointer.Release();
        app.RunFrame(1.0 / 60);
    }
    Platform::Application app;
    // Declared between the application and the pointer because members are initialised in this
    // order: Install needs the application, and the scripted pointer needs the input.
    Platform::PointerInput& input;
    Platform::ScriptedPointer pointer;
    FeatureCreativeServices taps;
    int raised = 0;
};

TEST_F(TripleTapTest, ThreeQuickTapsToggleOnceAndAFourthDoesNotToggleAgain) {
    Tap();
    Tap();
    Tap();
    EXPECT_EQ(raised, 0) << "off until enabled";
    EXPECT_TRUE(taps.IsShowUI());

    taps.SetEnableTripleTap(true);
    app.RunFrames(30);  // the window of the taps before runs out
    Tap();
    Tap();
    Tap();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(taps.IsShowUI());
    // Continues the same quick series. Had the third tap not used up the series, the second to the
    // fourth would make a new triple and show the interface again.
    Tap();
    EXPECT_EQ(raised, 1) << "the fourth quick tap";
    EXPECT_FALSE(taps.IsShowUI());

    app.RunFrames(30);
    Tap();
    Tap();
    EXPECT_EQ(raised, 1) << "two taps after the window ran out";
    // With 30 frames after each tap, three taps in total do not add up; they must fall within one
    // window.
    app.RunFrames(30);
    Tap();
    app.RunFrames(30);
    Tap();
    app.RunFrames(30);
    Tap();
    EXPECT_EQ(raised, 1) << "slow taps";

    taps.DisableTripleTap();
    app.RunFrames(30);
    Tap();
    Tap();
    Tap();
    EXPECT_EQ(raised, 1);
}

// The fingers may land in different frames: the toggle comes in the frame where the third is down,
// not before.
TEST_F(TripleTapTest, AThreeFingerTouchToggles) {
    taps.SetEnableTripleTap(true);
    pointer.TouchDown(1, {50, 50});
    app.RunFrame(1.0 / 60);
    pointer.TouchDown(2, {150, 50});
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(raised, 0);
    pointer.TouchDown(3, {250, 50});
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(taps.IsShowUI());
    app.RunFrames(10);
    EXPECT_EQ(raised, 1) << "held fingers do not toggle again";
    // All fingers are lifted and the window runs out, so that the next touch counts as a new one.
    pointer.TouchUp(1, {50, 50});
    pointer.TouchUp(2, {150, 50});
    pointer.TouchUp(3, {250, 50});
    app.RunFrames(30);

    // Three fingers in one frame are one touch.
    pointer.TouchDown(1, {50, 50});
    pointer.TouchDown(2, {150, 50});
    pointer.TouchDown(3, {250, 50});
    app.RunFrame(1.0 / 60);
    // The second toggle, which brings the interface back.
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(taps.IsShowUI());
}

}  // namespace
