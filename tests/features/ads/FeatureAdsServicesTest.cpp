#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureHandleSoundWhenOpenAdsServices.h"
#include "features/Vesperin/Scripts/Services/FeatureToastController.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/RemoteConfigSetting.h"
#include "services/ServiceImplementation/IAPServices/IIapServices.h"
#include "tests/features/ads/AdPlacementFakes.h"
#include "tests/features/ads/AdTestServices.h"
#include "tests/features/ads/StandInAdService.h"
#include "tests/features/data/FeatureDataFixture.h"
#include "tests/features/flow/RecordingLog.h"

namespace {

using namespace Core::AdsServices;
using namespace ServiceImplementation::Configs::Ads;
using namespace ServiceImplementation::FireBaseRemoteConfig;
using FeatureAdsTest::ScriptedAdService;
using Vesperin::Scripts::Models::FeatureAdsControllerData;
using Vesperin::Scripts::Models::FeatureLevelDataControllerData;
using Vesperin::Scripts::Services::FeatureAdsServices;
using Vesperin::Scripts::Services::FeatureToastController;

Platform::ApplicationOptions LongFrames() {
    Platform::ApplicationOptions options;
    options.maximumDeltaTime = 10;  // the background-frame cases need frames of several seconds
    return options;
}

// The feature data of one launch, the ad signals, the ad configuration at its defaults and the
// policy over two scripted services (the first one is asked first).
class AdPolicyTest : public FeatureDataTest::FeatureDataFixture {
protected:
    // Builds the toast by hand before the launch, because AfterDataInstall binds the controller's
    // pointer and needs it to exist by then.
    AdPolicyTest() : app(LongFrames()) {
        auto* root = Platform::GameObject::Create("Toasts");
        auto* center = Platform::GameObject::Create("Center", root->GetTransform());
        auto* toast = Platform::GameObject::Create("Toast", root->GetTransform());
        toastLabel = toast->AddComponent<Platform::Text>();
        // Starts inactive, so that finding it active later proves that a toast was shown.
        toast->SetActive(false);
        toastController = root->AddComponent<FeatureToastController>();
        toastController->centerObj = center;
        toastController->toastObj = toast;
        toastController->txtToast = toastLabel;
    }
    void SetUp() override {
        Launch();
        // Added after the launch, since it uses the container. Without this handler frames would
        // pass without the policy's clock or its delayed shows moving.
        app.AddStageHandler(Platform::FrameStage::Tick, [this] { Container().Tick(); });
        policy = Get<FeatureAdsServices>();
        config = Get<AdServicesConfig>();
        settings = Get<ThirdPartiesConfig>();
        Count<InterstitialAdEligibleSignal>(interstitialEligible);
        Count<InterstitialAdCalledSignal>(interstitialCalled);
        Count<RewardedAdEligibleSignal>(rewardedEligible);
        Bus().Subscribe<RewardedAdCalledSignal>(
            [this](const RewardedAdCalledSignal& s) { rewardedCalled.push_back(s); });
        // A second subscription to the same signal: the one above only counts, this one keeps the
        // last signal so that its ad info can be read.
        Bus().Subscribe<InterstitialAdCalledSignal>(
            [this](const InterstitialAdCalledSignal& s) { lastInterstitialCalled = s; });
    }

    void AfterDataInstall(Platform::DiContainer& c) override {
        // The earlier log binding has to go before the recording log takes its place, so that one
        // binding is left for the interface.
        c.Unbind<Tovarin::Scripts::Utilities::LogService::ILogService>();
        c.Bind<Tovarin::Scripts::Utilities::LogService::ILogService, FeatureTest::RecordingLog>()
            .FromInstance(log);
        AdSignalInstaller::Install(c);
        ServiceImplementation::IAPServices::IapInstaller::Install(c);
        FeatureAdsTest::DeclarePolicySignals(c);
        Platform::DeclareSignal<RemoteConfigFetchedSucceededSignal>(c);
        auto setting = std::make_shared<RemoteConfigSetting>();
        setting->OnEnable();
        c.Bind<RemoteConfigSetting>().FromInstance(setting);
        c.Bind<IRemoteConfig, DummyRemoteConfig>().AsCached();
        c.BindInterfacesAndSelfTo<AdServicesConfig>().AsCached();
        c.Bind<ThirdPartiesConfig>().AsCached();
        // A separate virtual step, so that a derived fixture can swap the network and keep the
        // rest of the setup.
        BindAdServices(c);
        // The toast lives on its game object; the container only points at it.
        c.Bind<FeatureToastController>().FromInstance(
            std::shared_ptr<FeatureToastController>(std::shared_ptr<void>(), toastController));
        c.BindInterfacesAndSelfTo<FeatureAdsServices>().AsCached();
        c.Bind<Tovarin::Scripts::Utilities::IAudioService, FeatureAdsTest::PauseRecordingAudio>()
            .FromInstance(audio);
        // No test asks for this object; it works only by listening to signals. NonLazy has it
        // created anyway, and without that the audio test would record nothing.
        c.Bind<Vesperin::Scripts::Services::FeatureHandleSoundWhenOpenAdsServices>()
            .AsCached()
            .NonLazy();
    }

    // Both services are bound to the same interface, and the order matters: the policy asks the
    // first one first and turns to the second when the first is not ready.
    virtual void BindAdServices(Platform::DiContainer& c) {
        c.Bind<IAdServices, ScriptedAdService>().FromInstance(first);
        c.Bind<IAdServices, ScriptedAdService>().FromInstance(second);
    }

    // The counter is held by reference, so it has to live as long as the subscription; the
    // fixture's own members do.
    template <class S>
    void Count(int& counter) {
        Bus().Subscribe<S>([&counter](const S&) { ++counter; });
    }
    // Reads the counts in the stored user data, which are kept apart from the policy's count for
    // the session.
    int Watched(bool rewarded) {
        auto ads = Get<FeatureAdsControllerData>();
        return rewarded ? ads->WatchRewardedAdsCount() : ads->WatchInterstitialAdsCount();
    }
    // Counts lines that match in both kind and whole text, so a changed wording gives 0.
    int Warnings(const std::string& text) {
        int n = 0;
        for (const auto& line : log->lines) n += line.kind == "warning" && line.text == text;
        return n;
    }

    Platform::Application app;
    std::shared_ptr<FeatureTest::RecordingLog> log = std::make_shared<FeatureTest::RecordingLog>();
    std::shared_ptr<FeatureAdsTest::PauseRecordingAudio> audio =
        std::make_shared<FeatureAdsTest::PauseRecordingAudio>();
    std::shared_ptr<ScriptedAdService> first = std::make_shared<ScriptedAdService>();
    // Its own platform name lets the ad info in a signal show which of the two services was used.
    std::shared_ptr<ScriptedAdService> second = std::make_shared<ScriptedAdService>("other");
    FeatureToastController* toastController = nullptr;
    Platform::Text* toastLabel = nullptr;
    std::shared_ptr<FeatureAdsServices> policy;
    std::shared_ptr<AdServicesConfig> config;
    std::shared_ptr<ThirdPartiesConfig> settings;
    int interstitialEligible = 0;
    int interstitialCalled = 0;
    int rewardedEligible = 0;
    std::vector<RewardedAdCalledSignal> rewardedCalled;
    std::optional<InterstitialAdCalledSignal> lastInterstitialCalled;
};

TEST_F(AdPolicyTest, TheConfigurationStartsAtItsDefaults) {
    EXPECT_TRUE(config->EnableInterstitialAd);
    EXPECT_EQ(config->InterstitialAdInterval, 15);
    // A single empty string in the list admits every placement; the first case of the gate test
    // shows it with a placement that is not listed.
    EXPECT_EQ(config->InterstitialAdActivePlacements, std::vector<std::string>{""});
    EXPECT_TRUE(config->ResetInterAdIntervalAfterRewardAd);
}

// Each row sets the whole state the gate looks at, asks once, and states whether the ad may show.
// Read together, the rows give the order of the rules: removed ads and a level below the start
// level refuse even a forced show, while force overrides the interval and the first delay.
TEST_F(AdPolicyTest, InterstitialGateAnswersEachCaseAndCallsTheCallbackOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> placements;
        bool removed;
        int level;
        int startLevel;
        int interval;
        // Empty means no entry for the placement, which is not the same as 0: an entry of 0 lifts
        // the interval, and a negative one is ignored.
        std::optional<int> capping;
        // Takes effect only while no interstitial has been shown in the session. With 60 set, a
        // clock of 59 is refused and 60 allowed, but after one interstitial the usual 15 is
        // enough.
        int firstDelay;
        int shownBefore;
        float clock;
        bool force;
        bool allowed;
    };
    const std::vector<std::string> all{""};
    const std::vector<std::string> two{"btn_next_level", "btn_replay"};
    // The limits are inclusive: a clock of 15.0 passes an interval of 15 and 14.9 does not. A
    // capping of 5 replaces the interval, so a clock of 5 passes, while with -1 the interval of 15
    // stands and the same clock is refused.
    const Case cases[] = {
        {"every placement", all, false, 1, 1, 15, {}, 0, 1, 15.0f, false, true},
        {"not in the list", two, false, 1, 1, 15, {}, 0, 1, 99.0f, false, false},
        {"in the list", two, false, 1, 1, 15, {}, 0, 1, 99.0f, false, true},
        {"ads removed", all, true, 1, 1, 15, {}, 0, 1, 99.0f, true, false},
        {"below the start level", all, false, 2, 3, 15, {}, 0, 1, 99.0f, false, false},
        {"forced below the start level", all, false, 2, 3, 15, {}, 0, 1, 99.0f, true, false},
        {"at the start level", all, false, 3, 3, 15, {}, 0, 1, 99.0f, false, true},
        {"just below the interval", all, false, 1, 1, 15, {}, 0, 1, 14.9f, false, false},
        {"forced below the interval", all, false, 1, 1, 15, {}, 0, 1, 0.0f, true, true},
        {"capping 0 for the placement", all, false, 1, 1, 15, 0, 0, 1, 0.0f, false, true},
        {"capping 5 for the placement", all, false, 1, 1, 15, 5, 0, 1, 5.0f, false, true},
        {"negative capping keeps the interval", all, false, 1, 1, 15, -1, 0, 1, 5.0f, false, false},
        {"first delay before any interstitial",
         all,
         false,
         1,
         1,
         15,
         {},
         60,
         0,
         59.0f,
         false,
         false},
        {"first delay reached", all, false, 1, 1, 15, {}, 60, 0, 60.0f, false, true},
        {"first delay after one interstitial", all, false, 1, 1, 15, {}, 60, 1, 15.0f, false, true},
        {"forced inside the first delay", all, false, 1, 1, 15, {}, 60, 0, 1.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The usual placement is btn_back, which the two-entry list does not hold, so that list
        // refuses it; only the row named "in the list" asks with btn_replay.
        const std::string placement =
            c.placements == two && std::string(c.name) == "in the list" ? "btn_replay" : "btn_back";
        config->InterstitialAdActivePlacements = c.placements;
        config->InterstitialAdStartLevel = c.startLevel;
        config->InterstitialAdInterval = c.interval;
        config->DelayFirstInterstitialAdInterval = c.firstDelay;
        // All rows share one policy and one configuration, so the entry of the row before has to
        // be removed or it would decide this one too.
        settings->mAdvertisingSettings.CustomInterstitialCappingTime.clear();
        // The interstitial gate goes by the second value. The 99 in the first makes a mix-up
        // visible, as the rows with a clock of 0 and 5 would then be refused.
        if (c.capping)
            settings->mAdvertisingSettings.CustomInterstitialCappingTime[placement] =
                CustomCappingTime(99, *c.capping);
        first->removed = c.removed;
        Get<FeatureLevelDataControllerData>()->SelectLevel(c.level);
        policy->totalInterstitialAdsShowedInSession = c.shownBefore;
        policy->totalNoAdsPlayingTime = c.clock;
        const int eligibleBefore = interstitialEligible;
        const auto showsBefore = first->interstitialShows.size();

        std::vector<bool> results;
        const bool shown = policy->ShowInterstitialAd(
            placement, [&](bool r) { results.push_back(r); }, c.force);
        EXPECT_EQ(shown, c.allowed);
        if (!c.allowed) {
            EXPECT_EQ(results, std::vector<bool>{false}) << "refused: answered at once";
            EXPECT_EQ(interstitialEligible, eligibleBefore) << "a refusal fires nothing";
            EXPECT_EQ(first->interstitialShows.size(), showsBefore);
            // Nothing is pending after a refusal, so there is no ad to end.
            continue;
        }
        // An allowed show holds the callback back until the network reports the end of the ad.
        EXPECT_TRUE(results.empty());
        ASSERT_EQ(first->interstitialShows.size(), showsBefore + 1);
        EXPECT_EQ(policy->totalNoAdsPlayingTime, 0.0f) << "handing the ad over resets the clock";
        // Fired twice on purpose: the first signal answers and lets go of the callback, so the
        // second finds nothing to call.
        Bus().Fire(InterstitialAdClosedSignal(placement, {}));
        Bus().Fire(InterstitialAdClosedSignal(placement, {}));
        EXPECT_EQ(results, std::vector<bool>{true}) << "closed: answered once";
    }
    EXPECT_EQ(second->interstitialShows.size(), 0u) << "the first ready service is asked first";
}

// Follows one show through the second service, then a failed display, then a request with no
// service ready.
TEST_F(AdPolicyTest, AnInterstitialShowIsSignalledCountedAndEndsOnClosedOrFailed) {
    policy->totalNoAdsPlayingTime = 100;
    // Sends the request on to the second service, whose platform name must then appear in the ad
    // info.
    first->interstitialReady = false;
    std::vector<bool> results;
    ASSERT_TRUE(
        policy->ShowInterstitialAd("btn_next_level", [&](bool r) { results.push_back(r); }));
    ASSERT_EQ(second->interstitialShows, std::vector<std::string>{"btn_next_level"});
    EXPECT_EQ(interstitialEligible, 1);
    EXPECT_EQ(interstitialCalled, 1);
    ASSERT_TRUE(lastInterstitialCalled);
    EXPECT_EQ(lastInterstitialCalled->AdInfo.AdPlatform, "other");
    EXPECT_EQ(lastInterstitialCalled->AdInfo.AdFormat, "Interstitial");
    EXPECT_EQ(lastInterstitialCalled->AdInfo.Currency, "USD");
    // The watch count goes up at the hand-over, before anything is known about the display.
    EXPECT_EQ(Watched(false), 1);

    // Any value other than 0 would do, since handing the ad over has already reset the clock and a
    // second reset must show up as a change.
    policy->totalNoAdsPlayingTime = 7;
    Bus().Fire(InterstitialAdDisplayedFailedSignal("btn_next_level"));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(policy->totalNoAdsPlayingTime, 7.0f) << "a failure leaves the clock alone";

    second->interstitialReady = false;
    policy->totalNoAdsPlayingTime = 100;
    results.clear();
    EXPECT_FALSE(
        policy->ShowInterstitialAd("btn_next_level", [&](bool r) { results.push_back(r); }));
    EXPECT_EQ(results, std::vector<bool>{false});
    // The eligible signal says only that the gate let the request through. It is fired before a
    // ready service is looked for, so it counts this request although no ad came of it.
    EXPECT_EQ(interstitialEligible, 2) << "eligible, then none was ready";
    EXPECT_EQ(Warnings("InterstitialAd was not loaded"), 1);
}

// The policy has room for one pending callback. The later request takes the place of the earlier
// one, whose caller gets no answer.
TEST_F(AdPolicyTest, ASecondShowReplacesTheHeldCallback) {
    std::vector<std::string> calls;
    policy->totalNoAdsPlayingTime = 100;
    policy->ShowInterstitialAd(
        "btn_replay", [&](bool r) { calls.push_back("a" + std::to_string(r)); }, true);
    // Forced, because the first hand-over set the clock back to 0.
    policy->ShowInterstitialAd(
        "btn_back", [&](bool r) { calls.push_back("b" + std::to_string(r)); }, true);
    // The signal names the first placement, yet the second caller is answered: the callback is not
    // matched by placement. The "b1" is the letter followed by true printed as 1.
    Bus().Fire(InterstitialAdClosedSignal("btn_replay", {}));
    EXPECT_EQ(calls, std::vector<std::string>{"b1"});
}

// Works through the sums 0.5 + 3.0 = 3.5, then two long frames that add nothing once the focus
// setting is on, then 0.25 more for 3.75. The frame of exactly 1.0 marks the limit and is skipped
// as well.
TEST_F(AdPolicyTest, TheClockCountsUnscaledTimeAndSkipsLongFramesUnderFocus) {
    app.SetTimeScale(0);
    app.RunFrame(0.5);
    EXPECT_NEAR(policy->totalNoAdsPlayingTime, 0.5f, 1e-5);
    app.RunFrame(3.0);
    EXPECT_NEAR(policy->totalNoAdsPlayingTime, 3.5f, 1e-5);
    settings->mAdvertisingSettings.enableInterCappingTimeFocus = true;
    app.RunFrame(3.0);
    app.RunFrame(1.0);
    EXPECT_NEAR(policy->totalNoAdsPlayingTime, 3.5f, 1e-5) << "frames of a second or more";
    app.RunFrame(0.25);
    EXPECT_NEAR(policy->totalNoAdsPlayingTime, 3.75f, 1e-5);
}

TEST_F(AdPolicyTest, BreakAdsShowsTheInterstitialHalfASecondOfUnscaledTimeLater) {
    settings->mAdvertisingSettings.enableBreakAds = true;
    policy->totalNoAdsPlayingTime = 100;
    std::vector<bool> results;
    // True means that the request was accepted. The called signal and the watch count wait for the
    // real hand-over.
    EXPECT_TRUE(
        policy->ShowInterstitialAd("btn_next_level", [&](bool r) { results.push_back(r); }));
    EXPECT_EQ(interstitialCalled, 0);
    EXPECT_EQ(Watched(false), 0);
    app.SetTimeScale(0);
    // Four frames make 0.4 s, short of the half second; the three after them bring it to 0.7 s,
    // which leaves room for the frame in which the wait is noticed.
    for (int i = 0; i < 4; ++i) app.RunFrame(0.1);
    EXPECT_EQ(interstitialCalled, 0);
    for (int i = 0; i < 3; ++i) app.RunFrame(0.1);
    EXPECT_EQ(interstitialCalled, 1) << "game time stood still; unscaled time did not";
    EXPECT_EQ(first->interstitialShows.size(), 1u);
    EXPECT_EQ(Watched(false), 1);
    Bus().Fire(InterstitialAdClosedSignal("btn_next_level", {}));
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(AdPolicyTest, RewardedOffOrFreeGrantsAtOnceWithoutSignals) {
    // Two separate ways to a reward without an ad: rewarded ads switched off altogether, or this
    // placement on the free list while they are on.
    for (bool disabled : {true, false}) {
        SCOPED_TRACE(disabled ? "disabled" : "free placement");
        config->EnableRewardedAd = !disabled;
        config->RewardedAdFreePlacements =
            disabled ? std::vector<std::string>{""} : std::vector<std::string>{"unlock_level"};
        int completed = 0, failed = 0;
        policy->ShowRewardedAd(
            "unlock_level", [&] { ++completed; }, [&] { ++failed; });
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(failed, 0);
    }
    // Still zero after both rounds, so a free reward does not appear in the signals or the watch
    // count.
    EXPECT_EQ(rewardedEligible, 0);
    EXPECT_TRUE(rewardedCalled.empty());
    EXPECT_EQ(Watched(true), 0);
}

TEST_F(AdPolicyTest, RewardedWithNoReadyServiceFailsThenShowsTheToast) {
    first->rewardedReady = second->rewardedReady = false;
    first->removed = true;  // remove-ads does not concern rewarded ads
    std::vector<std::string> order;
    // The failure callback writes down the toast's text at the moment it runs. It finds it empty,
    // which proves that the caller is told before the toast appears.
    policy->ShowRewardedAd(
        "btn_next_level", [&] { order.push_back("complete"); },
        [&] { order.push_back("fail, toast '" + toastLabel->GetText() + "'"); });
    EXPECT_EQ(order, std::vector<std::string>{"fail, toast ''"});
    EXPECT_EQ(toastLabel->GetText(), "There is no Ads!");
    EXPECT_TRUE(toastLabel->GetGameObject()->ActiveSelf());
    // As with interstitials, eligible is fired before readiness is checked, and the called signal
    // only when a service takes the ad.
    EXPECT_EQ(rewardedEligible, 1);
    EXPECT_TRUE(rewardedCalled.empty()) << "nothing was shown";
    EXPECT_EQ(Warnings("Rewarded was not loaded"), 1);
}

// Uses the callbacks that the scripted service holds: calling `completed` stands for an ad watched
// to the end, `failed` for one skipped.
TEST_F(AdPolicyTest, RewardedWatchedGrantsAndResetsTheClockSkippedOnlyFails) {
    for (bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "reset after reward" : "no reset");
        config->ResetInterAdIntervalAfterRewardAd = reset;
        int completed = 0, failed = 0;
        policy->ShowRewardedAd(
            "unlock_level", [&] { ++completed; }, [&] { ++failed; });
        ASSERT_TRUE(first->completed);
        // Set after the show, so that a clock of 0 afterwards can only come from the completion
        // callback. With the reset switched off it stays at 8.
        policy->totalNoAdsPlayingTime = 8;
        first->completed();
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(policy->totalNoAdsPlayingTime, reset ? 0.0f : 8.0f);

        // This show replaces the callbacks held by the service, so calling `failed` below ends
        // this ad and not the one before.
        policy->ShowRewardedAd(
            "unlock_level", [&] { ++completed; }, [&] { ++failed; });
        policy->totalNoAdsPlayingTime = 8;
        first->failed();
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(policy->totalNoAdsPlayingTime, 8.0f) << "a skipped ad leaves the clock";
    }
    // Two rounds with two shows each.
    ASSERT_EQ(rewardedCalled.size(), 4u) << "one called signal per show";
    EXPECT_EQ(rewardedCalled[0].Placement, "unlock_level");
    EXPECT_EQ(rewardedCalled[0].AdInfo.AdFormat, "Rewarded");
    EXPECT_EQ(rewardedCalled[0].AdInfo.AdPlatform, "admob_sdk");
    // Skipped ads are in this number too: it counts ads handed over, not rewards granted.
    EXPECT_EQ(Watched(true), 4);
    EXPECT_EQ(second->rewardedShows.size(), 0u);
}

// One call reaches both services, destroys the banner and tells the rest of the game through a
// single signal.
TEST_F(AdPolicyTest, RemoveAdsReachesEveryServiceAndIsAnnounced) {
    int announced = 0;
    Bus().Subscribe<Vesperin::Scripts::Signals::FeatureOnRemoveAdsSucceedSignal>(
        [&] { ++announced; });
    policy->RemoveAds();
    EXPECT_TRUE(first->removed && second->removed);
    EXPECT_EQ(first->bannerDestroyed, 1);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(policy->IsRemovedAds());
}

// The audio listener sees nothing but signals, so the test checks which of them pause and which
// resume.
TEST_F(AdPolicyTest, AudioPausesWhileAFullScreenAdIsUpAndResumesAfter) {
    policy->totalNoAdsPlayingTime = 100;
    policy->ShowInterstitialAd("btn_next_level", {});
    EXPECT_EQ(audio->calls, std::vector<std::string>{"pause"}) << "paused when called";
    Bus().Fire(InterstitialAdDisplayedSignal("btn_next_level", {}));
    Bus().Fire(InterstitialAdDisplayedFailedSignal("btn_next_level"));
    // Called and displayed each pause, so two pauses stand against one resume; the resume has to
    // be enough without matching them one by one.
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"pause", "pause", "resume"}))
        << "a display failure brings audio back";

    audio->calls.clear();
    policy->ShowRewardedAd(
        "unlock_level", [] {}, [] {});
    Bus().Fire(RewardedAdDisplayedSignal("unlock_level", {}));
    Bus().Fire(RewardedAdClosedSignal("unlock_level", {}));
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"pause", "pause", "resume"}));

    audio->calls.clear();
    first->rewardedReady = second->rewardedReady = false;
    policy->ShowRewardedAd(
        "unlock_level", [] {}, [] {});
    EXPECT_TRUE(audio->calls.empty()) << "nothing ready: no called signal, no pause";

    // Pairs the remaining signals with the one call each must cause. They are fired without a real
    // ad, as the listener reacts to the signal alone; a level start also resumes.
    const std::pair<const char*, std::function<void()>> others[] = {
        {"pause", [&] { Bus().Fire(AppOpenFullScreenContentOpenedSignal("", {})); }},
        {"resume", [&] { Bus().Fire(AppOpenFullScreenContentClosedSignal("", {})); }},
        {"pause", [&] { Bus().Fire(RewardInterstitialAdCalledSignal("")); }},
        {"resume", [&] { Bus().Fire(RewardInterstitialAdClosedSignal("")); }},
        {"resume", [&] { Bus().Fire(RewardedAdShowFailedSignal("", "no fill", {})); }},
        {"resume", [&] { Bus().Fire(Vesperin::Scripts::Signals::FeatureLevelStartedSignal(3)); }},
    };
    for (const auto& [expected, fire] : others) {
        // Cleared before each signal, so every entry is judged by itself and an extra call would
        // fail the comparison.
        audio->calls.clear();
        fire();
        EXPECT_EQ(audio->calls, std::vector<std::string>{expected});
    }
}

// The policy over the stand-in network through the minimal adapter.
class AdNetworkRoadTest : public AdPolicyTest {
protected:
    // Runs while the container is being installed, so the network exists before SetUp adds its
    // update handler. It takes its time from the application's unscaled clock and moves only as
    // the test runs frames.
    void BindAdServices(Platform::DiContainer& c) override {
        Platform::Sdk::AdNetworkOptions options;
        network = std::make_shared<Platform::Sdk::AdNetwork>(options,
                                                             [this] { return app.UnscaledTime(); });
        c.Bind<IAdServices, FeatureAdsTest::StandInAdService>().FromInstance(
            std::make_shared<FeatureAdsTest::StandInAdService>(network,
                                                               c.Resolve<Platform::SignalBus>()));
    }
    void SetUp() override {
        // The base class has to come first: its launch creates the network, through
        // BindAdServices, and the policy that is asked below.
        AdPolicyTest::SetUp();
        app.AddStageHandler(Platform::FrameStage::Update, [this] { network->Update(); });
        // Six seconds in steps of 0.1 s. The two checks after it stop a test whose ads did not
        // load, since it would fail later for the wrong reason.
        Frames(60);  // initialised and both units loaded
        ASSERT_TRUE(policy->IsInterstitialAdReady("btn_next_level"));
        ASSERT_TRUE(policy->IsRewardedAdReady("unlock_level"));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.RunFrame(0.1);
    }
    std::shared_ptr<Platform::Sdk::AdNetwork> network;
};

// Here the ad's end is not fired by hand: the network plays it out over frames, the adapter passes
// its events on, and the policy answers the caller.
TEST_F(AdNetworkRoadTest, AnInterstitialPlaysToItsCloseAndTheCallerGoesOn) {
    policy->totalNoAdsPlayingTime = 100;
    std::vector<bool> results;
    ASSERT_TRUE(
        policy->ShowInterstitialAd("btn_next_level", [&](bool r) { results.push_back(r); }));
    EXPECT_FALSE(network->IsFullScreenUp() && results.size()) << "nothing answered inside the call";
    // The display comes with later frames, not inside the call, so two are run before the network
    // is asked.
    Frames(2);
    EXPECT_TRUE(network->IsFullScreenUp());
    EXPECT_EQ(policy->totalInterstitialAdsShowedInSession, 1);
    EXPECT_EQ(audio->calls.back(), "pause");
    // Six more seconds, enough for the ad to play and close by itself.
    Frames(60);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(network->IsFullScreenUp());
    EXPECT_EQ(audio->calls.back(), "resume");

    // Scripts the outcome of the unit's next show, which makes the request below end in a display
    // failure.
    network->Unit(FeatureAdsTest::StandInAdService::kInterstitialUnit)
        .shows.push_back(Platform::Sdk::ShowStep::DisplayFailure);
    Frames(10);
    results.clear();
    // Forced, because the clock restarted at the first hand-over and only 0.2 + 6 + 1 = 7.2 s have
    // passed since, less than the default interval of 15.
    ASSERT_TRUE(policy->ShowInterstitialAd(
        "btn_next_level", [&](bool r) { results.push_back(r); }, true));
    Frames(2);
    // The request was accepted with true, and the failure reaches the caller later through the
    // callback.
    EXPECT_EQ(results, std::vector<bool>{false});
}

// Plays one rewarded ad to its end and skips the next. The totals carry over, so after the second
// ad the single reward stands beside one failure.
TEST_F(AdNetworkRoadTest, RewardedWatchedGrantsOnceAndIsCalledOnceSkippedFails) {
    int completed = 0, failed = 0;
    policy->ShowRewardedAd(
        "unlock_level", [&] { ++completed; }, [&] { ++failed; });
    Frames(80);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    // Checked with the real chain of events because the adapter is on the bus as well: a second
    // called signal from there would show up as 2.
    EXPECT_EQ(rewardedCalled.size(), 1u) << "one called signal per rewarded request";

    network->Unit(FeatureAdsTest::StandInAdService::kRewardedUnit)
        .shows.push_back(Platform::Sdk::ShowStep::Skip);
    policy->ShowRewardedAd(
        "unlock_level", [&] { ++completed; }, [&] { ++failed; });
    Frames(80);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(rewardedCalled.size(), 2u);
    // The skipped ad counts as well, as it was handed over.
    EXPECT_EQ(Watched(true), 2);
}

}  // namespace
