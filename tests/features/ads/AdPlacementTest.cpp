/*
 * Drives the ad placement policy with signals and simulated frames, and checks which ad service it
 * calls and in what order. The fixture binds recording services into the container by instance; a
 * test sets readiness or config, fires signals or runs frames, then reads the recorded calls,
 * events and log lines. Time has two sources: Run moves the device clock and the frames together,
 * while advancing the clock alone stands for time spent in the background. Recorded lists keep
 * growing, so an expected list covers what happened since the last clear or Take.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "features/Vesperin/Scripts/Services/FeatureToastController.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "platform/device/DeviceClock.h"
#include "platform/engine/Application.h"
#include "platform/sdk/NetworkAds.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/ServiceImplementation/AdsServices/AdMob/AdMobWrapper.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/RemoteConfigSetting.h"
#include "services/ServiceImplementation/IAPServices/IIapServices.h"
#include "tests/features/ads/AdPlacementFakes.h"
#include "tests/features/ads/AdTestServices.h"
#include "tests/features/data/FeatureDataFixture.h"
#include "tests/features/flow/RecordingLog.h"

namespace {

using namespace Core::AdsServices;
using namespace FeatureAdsTest;
using namespace ServiceImplementation::Configs::Ads;
using namespace ServiceImplementation::FireBaseRemoteConfig;
using Tovarin::Scripts::UIModule::ScreenFlow::Signals::ScreenCloseSignal;
using Tovarin::Scripts::UIModule::ScreenFlow::Signals::ScreenShowSignal;
using Tovarin::Scripts::Utilities::ApplicationServices::ApplicationPauseSignal;
using Vesperin::Scripts::Services::FeatureAdsServices;
using V = std::vector<std::string>;

// The network's app-open service, ready when told.
class ReadyAdMob : public ServiceImplementation::AdsServices::AdMob::AdMobWrapper {
public:
    // The base class gets null for the dependencies these tests do not use, and a network whose
    // time stands still at 0. Both app-open methods are overridden below, so readiness comes from
    // the flag and not from that network.
    ReadyAdMob()
        : AdMobWrapper(nullptr, nullptr, {}, nullptr, std::make_shared<ThirdPartiesConfig>(),
                       nullptr,
                       std::make_shared<Platform::Sdk::Network::NetworkAds>(
                           std::make_shared<Platform::Sdk::AdNetwork>(
                               Platform::Sdk::AdNetworkOptions{}, [] { return 0.0; }))) {}
    bool IsAOAReady() override { return ready; }
    void ShowAOAAds() override {
        ++shows;
        // As with the mediation fake, one show uses up the ad, so repeated shows need the flag set
        // again.
        ready = false;
    }
    bool ready = false;
    int shows = 0;
};

// Raises the longest frame delta to 20 s, well above the 0.1 s steps that Run takes by default, so
// the limit does not shorten a simulated step.
Platform::ApplicationOptions LongFrames() {
    Platform::ApplicationOptions options;
    options.maximumDeltaTime = 20;
    return options;
}

class AdPlacementTest : public FeatureDataTest::FeatureDataFixture {
protected:
    // The device clock is global and is replaced before SetUp launches anything, so services built
    // there already read the fake time. The clock member is ready by then, as members are
    // initialized before the constructor's body runs.
    AdPlacementTest() : app(LongFrames()) { Platform::DeviceClock::Set(clock); }
    // Takes this fixture's clock out of the global slot so that the next test does not inherit its
    // time.
    ~AdPlacementTest() override { Platform::DeviceClock::Set(nullptr); }

    void SetUp() override {
        // Launch has to come first: the container, the bus and the services fetched below come
        // from it.
        Launch();
        // Ties the container's tickables to the frames. Without this, Run would move time but the
        // policy's per-frame work would never run.
        app.AddStageHandler(Platform::FrameStage::Tick, [this] { Container().Tick(); });
        policy = Get<FeatureAdsServices>();
        config = Get<AdServicesConfig>();
        settings = Get<ThirdPartiesConfig>();
        // App-open and banner signals share one events list, so their order relative to each other
        // can be checked too.
        Record<AppOpenEligibleSignal>("eligible");
        Record<AppOpenCalledSignal>("called");
        Bus().Subscribe<Vesperin::Scripts::Signals::FeatureOnUpdateBannerStateSignal>(
            [this](const Vesperin::Scripts::Signals::FeatureOnUpdateBannerStateSignal& s) {
                events.push_back(s.IsActive ? "banner on" : "banner off");
            });
    }
    void AfterDataInstall(Platform::DiContainer& c) override {
        // The default log binding goes first, so that the recording log replaces it instead of
        // standing beside it as a second one.
        c.Unbind<Tovarin::Scripts::Utilities::LogService::ILogService>();
        c.Bind<Tovarin::Scripts::Utilities::LogService::ILogService, FeatureTest::RecordingLog>()
            .FromInstance(log);
        AdSignalInstaller::Install(c);
        DeclarePolicySignals(c);
        ServiceImplementation::IAPServices::IapInstaller::Install(c);
        Platform::DeclareSignal<RemoteConfigFetchedSucceededSignal>(c);
        remoteSetting->OnEnable();
        c.Bind<RemoteConfigSetting>().FromInstance(remoteSetting);
        c.Bind<IRemoteConfig, DummyRemoteConfig>().AsCached();
        c.BindInterfacesAndSelfTo<AdServicesConfig>().AsCached();
        c.Bind<ThirdPartiesConfig>().AsCached();
        // Bound by instance, so the fixture's pointers and the container refer to the same
        // objects. That is what lets a test flip a flag or read a call list in the middle of a
        // run.
        c.Bind<IAdServices, ScriptedAdService>().FromInstance(first);
        // Two services are bound to the same app-open interface on purpose: the policy must pick
        // between mediation and the network, and the tests check which one was used.
        c.Bind<IAOAAdService, RecordingAppOpen>().FromInstance(mediationAppOpen);
        c.Bind<IAOAAdService, ReadyAdMob>().FromInstance(networkAppOpen);
        c.Bind<IMRECAdService, RecordingMrec>().FromInstance(mrec);
        c.Bind<ICollapsibleBannerAd, RecordingCollapsible>().FromInstance(collapsible);
        c.Bind<Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager,
               CurrentScreenOnly>()
            .FromInstance(screens);
        c.BindInterfacesAndSelfTo<FeatureAdsServices>().AsCached();
    }

    template <class S>
    void Record(const char* name) {
        // The lambda keeps the bare pointer, so name must outlive the subscription; string
        // literals do.
        Bus().Subscribe<S>([this, name](const S&) { events.push_back(name); });
    }
    // Frames of `dt` seconds; the device clock moves with them.
    void Run(double seconds, double dt = 0.1) {
        // The small margin absorbs rounding in the sum of steps. Ten steps of 0.1 add up to
        // slightly less than 1, so without it Run(1) would run an eleventh frame. A length that is
        // no multiple of dt rounds up: Run(2.05) runs 21 frames, or 2.1 s.
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            // The clock moves before the frame, so code ticking in that frame sees the new time.
            // It moves in whole milliseconds; a finer part of dt is cut off.
            clock->Advance(std::chrono::milliseconds(static_cast<long>(dt * 1000)));
            app.RunFrame(dt);
        }
    }
    // This is the run's first launch: the first open is tried from the session set.
    void StartSession(int session) { config->AOAStartSession = session; }
    template <class T>
    void Show(std::shared_ptr<T> screen) {
        // The current screen changes before the signal goes out, because a handler that asks the
        // screen manager must find the new screen there.
        screens->current.SetValue(screen);
        Bus().Fire(ScreenShowSignal{screen});
    }
    // Returns the full text of the lines that begin with prefix; rfind from position 0 can only
    // match at the start.
    std::vector<std::string> Logs(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& line : log->lines)
            if (line.text.rfind(prefix, 0) == 0) out.push_back(line.text);
        return out;
    }
    // Returns the list and leaves it empty, so the next check sees new entries only. The clear is
    // needed because a moved-from vector has no guaranteed content.
    V Take(V& list) {
        V out = std::move(list);
        list.clear();
        return out;
    }

    // Starts 20,000 days after the default UtcTime, so the current time can't be confused with a
    // time that was never set.
    std::shared_ptr<Platform::FakeDeviceClock> clock = std::make_shared<Platform::FakeDeviceClock>(
        Platform::UtcTime{} + std::chrono::hours(24 * 20000));
    Platform::Application app;
    std::shared_ptr<FeatureTest::RecordingLog> log = std::make_shared<FeatureTest::RecordingLog>();
    std::shared_ptr<ScriptedAdService> first = std::make_shared<ScriptedAdService>();
    std::shared_ptr<RecordingAppOpen> mediationAppOpen = std::make_shared<RecordingAppOpen>();
    std::shared_ptr<ReadyAdMob> networkAppOpen = std::make_shared<ReadyAdMob>();
    std::shared_ptr<RecordingMrec> mrec = std::make_shared<RecordingMrec>();
    std::shared_ptr<RecordingCollapsible> collapsible = std::make_shared<RecordingCollapsible>();
    std::shared_ptr<CurrentScreenOnly> screens = std::make_shared<CurrentScreenOnly>();
    std::shared_ptr<FeatureAdsServices> policy;
    std::shared_ptr<AdServicesConfig> config;
    std::shared_ptr<ThirdPartiesConfig> settings;
    std::vector<std::string> events;
    std::shared_ptr<RemoteConfigSetting> remoteSetting = std::make_shared<RemoteConfigSetting>();
};

// Only the mediation ad is ready during the second second, and it must be passed over. The
// network's ad turns ready after 2 s, inside the 5 s threshold, and is shown once.
TEST_F(AdPlacementTest, FirstOpenShowsTheNetworksAdThatIsReadyWithinTheThreshold) {
    StartSession(1);  // the launch count reaches it; the threshold is 5 s
    Run(1);
    mediationAppOpen->ready = true;
    Run(1);
    EXPECT_EQ(mediationAppOpen->shows, 0) << "UseAoaAdmob takes only the network's service";
    networkAppOpen->ready = true;
    Run(1.5);
    EXPECT_EQ(networkAppOpen->shows, 1);
    EXPECT_EQ(Take(events), (V{"eligible", "called"})) << "one eligible signal for the first open";
    EXPECT_TRUE(policy->IsOpenedAOAFirstOpen());
    EXPECT_TRUE(collapsible->calls.empty()) << "the first open keeps the banner as it is";
    // The show cleared the flag, so it is set again; otherwise the unchanged count would prove
    // only that no ad was ready.
    networkAppOpen->ready = true;
    Run(1);
    EXPECT_EQ(networkAppOpen->shows, 1) << "decided for the run";
}

TEST_F(AdPlacementTest, FirstOpenWithoutAnAdWithinTheThresholdGivesUpOnce) {
    StartSession(1);
    // 6 s without a ready ad passes the 5 s threshold, so the ad that turns ready afterwards comes
    // too late.
    Run(6);
    networkAppOpen->ready = true;
    Run(1);
    EXPECT_EQ(networkAppOpen->shows, 0);
    // The attempt is announced but no ad is called, so "called" is missing.
    EXPECT_EQ(Take(events), V{"eligible"});
    const auto over = Logs("AOA loading time for first open over the threshold ");
    // Exactly one line, although frames go on after the threshold: giving up happens once and is
    // not repeated each frame.
    ASSERT_EQ(over.size(), 1u);
    EXPECT_NE(over[0].find(" > 5!"), std::string::npos) << over[0];
    EXPECT_FALSE(policy->IsOpenedAOAFirstOpen());
}

TEST_F(AdPlacementTest, TheFirstLaunchNeverTriesTheFirstOpen) {
    // The launch count is 1 and stays below 2, so even the eligible signal is not sent.
    StartSession(2);  // the default: the first launch never shows one
    networkAppOpen->ready = true;
    Run(2);
    EXPECT_EQ(networkAppOpen->shows, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(AdPlacementTest, AResumeRightAfterARewardedAdShowsNothingAndOneASecondLaterDoes) {
    networkAppOpen->ready = true;
    Bus().Fire(RewardedAdDisplayedSignal("unlock_level", {}));
    Bus().Fire(RewardedAdClosedSignal("unlock_level", {}));
    // Uses up half of the flag's 1 s of game time, so the resume below falls inside it.
    Run(0.5);
    Bus().Fire(ApplicationPauseSignal(true));
    // Only the device clock moves, with no frames, as when the app is in the background. The trip
    // lasts 10 s but the flag's game-time countdown does not advance.
    clock->Advance(std::chrono::seconds(10));
    Bus().Fire(ApplicationPauseSignal(false));
    EXPECT_EQ(networkAppOpen->shows, 0) << "the foreground flag still holds";

    // The flag clears after 1 s of game time: at time scale 0 it holds.
    app.SetTimeScale(0);
    // 2 s of frames at time scale 0 add no game time, so the countdown still stands at 0.5 s.
    Run(2);
    EXPECT_TRUE(policy->IsResumedFromAnotherServices);
    app.SetTimeScale(1);
    // 0.5 s from before plus 0.6 s now makes 1.1 s, just over the 1 s the flag lasts.
    Run(0.6);
    EXPECT_FALSE(policy->IsResumedFromAnotherServices);
    Bus().Fire(ApplicationPauseSignal(true));
    clock->Advance(std::chrono::seconds(10));
    Bus().Fire(ApplicationPauseSignal(false));
    // The ad set ready at the start is still there, because the blocked resume did not use it.
    EXPECT_EQ(networkAppOpen->shows, 1);
    EXPECT_EQ(Take(events), (V{"eligible", "called"}));
    EXPECT_TRUE(collapsible->calls.empty()) << "the first ad of the run keeps the banner";

    // Once an app-open ad has shown, the next one brings the bottom banner back.
    networkAppOpen->ready = true;
    Bus().Fire(ApplicationPauseSignal(true));
    clock->Advance(std::chrono::seconds(10));
    Bus().Fire(ApplicationPauseSignal(false));
    EXPECT_EQ(networkAppOpen->shows, 2);
    EXPECT_EQ(collapsible->calls, V{"destroy"});
    EXPECT_EQ(first->banner, V{"show Bottom 320x50"});

    // A short trip to the background only logs.
    config->MinPauseSecondToShowAoaAd = 30;
    // An ad is ready and the 10 s trip is below the new minimum of 30 s, so the length of the
    // pause is the only thing that blocks the show.
    networkAppOpen->ready = true;
    Bus().Fire(ApplicationPauseSignal(true));
    clock->Advance(std::chrono::seconds(10));
    Bus().Fire(ApplicationPauseSignal(false));
    EXPECT_EQ(networkAppOpen->shows, 2);
    // A single line in the whole test: the earlier resumes, whether they showed an ad or were held
    // by the flag, did not log a background time.
    EXPECT_EQ(Logs("AOA background time: "), V{"AOA background time: 10"});
}

TEST_F(AdPlacementTest, WithTheCollapsibleBannerOffScreensKeepTheMediationBanner) {
    config->EnableCollapsibleBanner = false;
    Show(std::make_shared<HomeScreen>());
    // Gives the work that a screen change starts a couple of frames to finish before the next
    // screen comes up.
    Run(0.2);
    Show(std::make_shared<LevelListScreen>());
    Run(0.2);
    EXPECT_TRUE(collapsible->calls.empty());
    EXPECT_TRUE(first->banner.empty()) << "the mediation banner stays as it is";
    EXPECT_EQ(Take(events), (V{"banner on", "banner on"}));
    EXPECT_TRUE(policy->IsShowBannerAd);

    // Switched on: a screen hides the mediation banner and shows the collapsible one, with a
    // new request at most once per interval.
    config->EnableCollapsibleBanner = true;
    config->CollapsibleBannerADInterval = 60;
    Show(std::make_shared<HomeScreen>());
    Run(0.2);
    Show(std::make_shared<LevelListScreen>());
    Run(0.2);
    // The first screen makes a new request. The second comes about 0.2 s later, well within the 60
    // s interval, so it shows the banner with the same guid.
    EXPECT_EQ(collapsible->calls, (V{"show new", "show same"}));
    EXPECT_EQ(first->banner, (V{"hide", "hide"}));
    // Looks at the latest line, which belongs to the second screen, hence useNewGuid False.
    EXPECT_EQ(Logs("ShowCollapsibleBannerAd ").back(),
              "ShowCollapsibleBannerAd refreshing: False, expandOnRefresh: False, useNewGuid: "
              "False");
}

TEST_F(AdPlacementTest, AnMrecBelongsToItsScreenUntilAnotherScreenComesUp) {
    auto home = std::make_shared<HomeScreen>();
    auto levels = std::make_shared<LevelListScreen>();
    mrec->ready[AdViewPosition::BottomCenter] = true;
    // Spends the first signal, which is treated differently, so that the later screen changes show
    // the usual behaviour.
    Show(home);  // the run's first screen-shown signal only marks itself
    Run(0.2);
    // Drops the banner events of the setup; the check below then sees only what the MREC request
    // causes.
    Take(events);
    first->banner.clear();
    // The type argument names the screen that owns the MREC. It matches the current screen here,
    // so the ready MREC wins over the banner.
    policy->CheckToShowCollapseOrMRect<HomeScreen>(AdViewPosition::BottomCenter);
    EXPECT_EQ(first->banner, (V{"hide", "hide"}))
        << "the banner hidden before the MREC (and by the banner state's reset)";
    EXPECT_EQ(mrec->calls, V{"show BottomCenter"});
    EXPECT_TRUE(policy->IsShowMRECAd);
    EXPECT_FALSE(policy->IsShowBannerAd);
    EXPECT_EQ(Take(events), V{"banner off"});
    EXPECT_TRUE(policy->IsCurrentScreenCanShowMrec());

    first->banner.clear();
    mrec->calls.clear();
    Bus().Fire(MRecAdLoadedSignal("", {}));
    EXPECT_TRUE(mrec->calls.empty()) << "a refresh on its own screen keeps it";
    // No frames run before the checks, so the hiding and the banner's return must happen while the
    // signal is being handled.
    Show(levels);
    EXPECT_EQ(mrec->calls, V{"hide all"});
    EXPECT_EQ(first->banner, V{"show Bottom 320x50"}) << "the bottom banner comes back";
    EXPECT_FALSE(policy->IsShowMRECAd);

    mrec->calls.clear();
    Show(home);
    Run(0.2);
    EXPECT_TRUE(mrec->calls.empty()) << "the MREC returns only when the home screen asks";
    policy->CheckToShowCollapseOrMRect<HomeScreen>(AdViewPosition::BottomCenter);
    EXPECT_EQ(mrec->calls, V{"show BottomCenter"});
    // The home screen has asked twice by now, yet only its first registration logs a line.
    EXPECT_EQ(Logs("Screen: ").size(), 1u) << "the set only grows; a second add is refused";
    mrec->calls.clear();
    // Closing the owning screen hides the MREC as well, without another screen having to come up.
    Bus().Fire(ScreenCloseSignal{home});
    EXPECT_EQ(mrec->calls, V{"hide all"});

    // Nothing ready: the bottom banner.
    mrec->ready.clear();
    // With the readiness map empty the fake reports no MREC for any position, so the same request
    // falls back to the banner.
    first->banner.clear();
    policy->CheckToShowCollapseOrMRect<HomeScreen>(AdViewPosition::BottomCenter);
    EXPECT_EQ(first->banner, V{"show Bottom 320x50"});
}

TEST_F(AdPlacementTest, RemovingAdsWhileAnMrecIsUpHidesItThenDestroysTheBanners) {
    mrec->ready[AdViewPosition::BottomCenter] = true;
    Show(std::make_shared<HomeScreen>());
    // Asks for the MREC directly, without the check that chooses between it and a banner.
    policy->ShowMREC<HomeScreen>(AdViewPosition::BottomCenter);
    ASSERT_TRUE(policy->IsShowMRECAd);
    first->banner.clear();
    mrec->calls.clear();
    collapsible->calls.clear();
    policy->RemoveAds();
    // The order matters: hiding the MREC brings the bottom banner back, so the destroy has to
    // follow it or a banner would stay up after ads were removed.
    EXPECT_EQ(first->banner, (V{"remove ads", "show Bottom 320x50", "destroy"}));
    EXPECT_EQ(mrec->calls, V{"hide all"});
    EXPECT_EQ(collapsible->calls, V{"destroy"});
    mrec->calls.clear();
    // The fake still reports the MREC as ready, so the missing call shows that the removal blocks
    // it.
    policy->ShowMREC<HomeScreen>(AdViewPosition::BottomCenter);
    EXPECT_TRUE(mrec->calls.empty());
    first->banner.clear();
    // Stands for a banner request that was already under way when ads were removed and is
    // presented late.
    Bus().Fire(BannerAdPresentedSignal(""));
    EXPECT_EQ(first->banner, V{"destroy"}) << "a banner that still turns up is destroyed";
}

TEST_F(AdPlacementTest, EachSuccessfulFetchStartsOneMoreCollapsibleReloadLoop) {
    // The fetched values turn the collapsible banner on.
    for (auto& entry : remoteSetting->mAdsRemoteConfigs)
        if (entry.key == "enable_collapsible_banner") entry.defaultValue = AdId("true", "true");
    // Both signals go out before any frame runs, so the two loops start together and their reloads
    // fall at the same times.
    Bus().Fire(RemoteConfigFetchedSucceededSignal());
    Bus().Fire(RemoteConfigFetchedSucceededSignal());
    ASSERT_TRUE(config->EnableCollapsibleBanner);
    // Runs 21 frames, about 2.1 s: past the reloads at 2 s and well before those at 3 s. Two loops
    // with three reloads each give 6 calls.
    Run(2.05);
    EXPECT_EQ(collapsible->calls.size(), 6u) << "two loops, each at 0, 1 and 2 s";
    config->EnableCollapsibleBanner = false;
    collapsible->calls.clear();
    // Long enough for several more reloads of both loops, so an empty list shows that the config
    // switch is respected while they run, not just when they start.
    Run(3);
    EXPECT_TRUE(collapsible->calls.empty());
}

}  // namespace
