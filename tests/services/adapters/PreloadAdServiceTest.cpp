/*
 * Tests the preload loop that keeps ads loaded and measures how long each takes to become ready.
 * Fake ad services whose readiness the tests control stand in for the adapters, and a recording
 * analytics service keeps the measurements. Each loop step moves the device clock by the same 250
 * ms as the loop and then ticks the service, so load times and pass intervals can be worked out by
 * hand. Passes come at once and then after each configured interval. Tests change the fakes or the
 * config before calling Start, then step the loop and compare the recorded requests and times.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/ManualLoop.h"
#include "platform/device/DeviceClock.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/Core/Analytics/AnalyticEvents.h"
#include "services/Core/Analytics/UnScaleInGameStopWatch.h"
#include "services/ServiceImplementation/AdsServices/Preload/PreloadAdService.h"
#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"

namespace {

using namespace Core::AdsServices;
using ServiceImplementation::AdsServices::PreloadAdService;
using ServiceImplementation::AdsServices::PreLoadAOA;
using ServiceImplementation::AdsServices::PreLoadInter;
using ServiceImplementation::AdsServices::PreLoadReward;
using ServiceImplementation::Configs::Ads::AdId;
using ServiceImplementation::Configs::Ads::StoredAdNetworkSettings;

// A loading service whose interstitial becomes ready at a set time; rewarded is always ready.
class TimedLoader : public IAdLoadService {
public:
    explicit TimedLoader(std::function<double()> now) : now_(std::move(now)) {}
    std::string AdPlatform() const override { return "timed"; }
    const ServiceImplementation::Configs::Ads::AdNetworkSettings& AdNetworkSettings()
        const override {
        return settings;
    }
    bool IsRewardedAdReady(const std::string&) override { return rewardedReady; }
    // Stays ready from the set time on, whether or not a load was asked for, so the tests can tell
    // readiness apart from requests.
    bool IsInterstitialAdReady(const std::string&) override { return now_() >= readyAt; }
    bool IsRemoveAds() override { return false; }
    void LoadRewardAds(const std::string& place) override { rewardedLoads.push_back(place); }
    // Gives the same id for any placement, which is why requests for a custom placement show this
    // id and not the configured one.
    bool TryGetRewardPlacementId(const std::string&, std::string& id) override {
        id = "timed-reward";
        return true;
    }
    void LoadInterstitialAd(const std::string& place) override { loads.push_back(place); }
    // Only the empty placement has a unit. A named one returns false with an empty id, so its
    // request entry ends in a bare colon.
    bool TryGetInterstitialPlacementId(const std::string& placement, std::string& id) override {
        id = placement.empty() ? "timed-inter" : "";
        return placement.empty();
    }

    StoredAdNetworkSettings settings;
    double readyAt = 7;
    bool rewardedReady = true;
    std::vector<std::string> loads, rewardedLoads;

private:
    std::function<double()> now_;
};

class TimedAppOpen : public IAOAAdService {
public:
    bool IsAOAReady() override { return ready; }
    // Showing uses the ad up, so a test has to set ready again to imitate the next load.
    void ShowAOAAds() override { ready = false; }
    bool ready = false;
};

class Recording : public Core::Analytics::NoAnalyticServices {
public:
    void Track(std::shared_ptr<Core::Analytics::IEvent> e) override { tracked.push_back(e); }
    std::vector<std::shared_ptr<Core::Analytics::IEvent>> tracked;
};

class PreloadAdServiceTest : public ::testing::Test {
protected:
    PreloadAdServiceTest() {
        // The clock is set globally and before the service is made; the destructor takes it away
        // again so that it does not reach other tests.
        Platform::DeviceClock::Set(clock);
        // The bus is installed before the ad signals are added to it, and both come before the
        // subscription below.
        Platform::SignalBusInstaller::Install(container);
        AdSignalInstaller::Install(container);
        bus = container.Resolve<Platform::SignalBus>();
        config->IntervalLoadAds = 5;
        // Written as format, placement and unit id with colons between, so an empty placement
        // leaves two colons side by side.
        bus->Subscribe<AdRequestSignal>([this](const AdRequestSignal& s) {
            requests.push_back(s.AdInfo.AdFormat + ":" + s.Placement + ":" + s.AdInfo.AdUnitId);
        });
        // The clock moves before the tick, so the service sees the new time in the same step. The
        // tick uses the preload service, so Start has to come before the first step.
        loop.onUpdate = [this] {
            clock->Advance(std::chrono::milliseconds(250));
            preload->Tick();
        };
    }
    ~PreloadAdServiceTest() override { Platform::DeviceClock::Set(nullptr); }

    // Kept out of the constructor because the first pass runs from here, and tests need to set
    // readiness and placements before it.
    void Start() {
        preload = std::make_shared<PreloadAdService>(
            std::vector<std::shared_ptr<IAdLoadService>>{loader}, nullptr, config, bus, analytics,
            std::vector<std::shared_ptr<IAOAAdService>>{appOpen}, watches);
        preload->Initialize();
    }
    double Now() { return loop.GetClocks().UnscaledTime(); }
    // Picks the events of one type and keeps their order, so measurements of other formats do not
    // disturb the counts.
    template <class E>
    std::vector<std::shared_ptr<E>> Tracked() {
        std::vector<std::shared_ptr<E>> out;
        for (auto& e : analytics->tracked)
            if (auto typed = std::dynamic_pointer_cast<E>(e)) out.push_back(typed);
        return out;
    }

    Platform::ManualLoop loop{0.25};
    std::shared_ptr<Platform::FakeDeviceClock> clock =
        std::make_shared<Platform::FakeDeviceClock>();
    Platform::DiContainer container;
    std::shared_ptr<Platform::SignalBus> bus;
    std::shared_ptr<ServiceImplementation::Configs::Ads::AdServicesConfig> config =
        std::make_shared<ServiceImplementation::Configs::Ads::AdServicesConfig>(nullptr, nullptr,
                                                                                nullptr);
    // The loader gets the loop's time through a callback, so its ready time is on the same scale
    // as the steps.
    std::shared_ptr<TimedLoader> loader = std::make_shared<TimedLoader>([this] { return Now(); });
    std::shared_ptr<TimedAppOpen> appOpen = std::make_shared<TimedAppOpen>();
    std::shared_ptr<Recording> analytics = std::make_shared<Recording>();
    std::shared_ptr<Core::Analytics::UnScaleInGameStopWatchManager> watches =
        std::make_shared<Core::Analytics::UnScaleInGameStopWatchManager>();
    std::shared_ptr<PreloadAdService> preload;
    std::vector<std::string> requests;
};

TEST_F(PreloadAdServiceTest, AnInterstitialReadyAtSevenSecondsIsAskedTwiceAndTimedFromTheFirst) {
    Start();
    // Forty steps of 0.25 s. The passes at 0 s and 5 s find no ad and ask, the ad is ready at 7 s,
    // and the pass at 10 s has nothing to ask for.
    loop.Step(40);  // 10 s
    EXPECT_EQ(requests,
              (std::vector<std::string>{"Interstitial::timed-inter", "Interstitial::timed-inter"}))
        << "the empty placement at 0 s and 5 s; ready by the pass at 10 s";
    EXPECT_EQ(loader->loads, (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(loader->rewardedLoads.empty()) << "a ready ad is not asked for";
    auto inter = Tracked<PreLoadInter>();
    ASSERT_EQ(inter.size(), 1u);
    // Counted from the first request at 0 s: counting from the second would give about 2000. The
    // margin of 300 leaves room for one step of 250 ms.
    EXPECT_NEAR(static_cast<double>(inter[0]->TimeMilis), 7000, 300);
    EXPECT_EQ(inter[0]->Placement, "");
    // The mediation name is the loader's class name, not the "timed" text its AdPlatform returns.
    EXPECT_EQ(inter[0]->Mediation, "TimedLoader");
    EXPECT_TRUE(Tracked<PreLoadReward>().empty());
}

TEST_F(PreloadAdServiceTest, PausedTimeIsNotCountedAndCustomPlacementsAreAskedByName) {
    ServiceImplementation::Configs::Ads::Dictionary_AdPlacement_AdId custom;
    custom["btn_next_level"] = AdId("", "timed-next");
    // The placements are set before Start, so the very first pass already asks for the named one.
    loader->settings.SetCustomRewardedAdIds(custom);
    loader->rewardedReady = false;
    Start();
    loop.Step(8);  // 2 s
    // Only the stopwatches are told of the pause; the loop and the device clock go on.
    watches->OnPause(true);
    loop.Step(12);  // 3 s in the background
    watches->OnPause(false);
    loop.Step(18);
    // The steps so far make 38, or 9.5 s. The next one reaches 9.75 s, and taking off the 3 s
    // pause leaves the expected 6.75 s.
    loader->rewardedReady = true;
    loop.Step(1);
    auto reward = Tracked<PreLoadReward>();
    ASSERT_EQ(reward.size(), 1u);
    EXPECT_EQ(reward[0]->Placement, "btn_next_level");
    EXPECT_NEAR(static_cast<double>(reward[0]->TimeMilis), 6750, 300)
        << "9.75 s on the device clock, three of them paused";
    std::vector<std::string> rewarded;
    for (const auto& r : requests)
        if (r.rfind("Rewarded", 0) == 0) rewarded.push_back(r);
    // Asked at 0 s and 5 s; the test stops before a pass at 10 s could add a third.
    EXPECT_EQ(rewarded, (std::vector<std::string>{"Rewarded:btn_next_level:timed-reward",
                                                  "Rewarded:btn_next_level:timed-reward"}));
}

TEST_F(PreloadAdServiceTest, AShowIsFollowedByARequestAndTheIntervalIsReadBeforeEachWait) {
    // Puts readiness far beyond the test, so each pass adds exactly one interstitial request and
    // the requests count the passes.
    loader->readyAt = 1e9;
    Start();
    loop.Step(2);
    // Drops the request of the first pass, leaving only what the two signals cause.
    requests.clear();
    bus->Fire(InterstitialAdClosedSignal("btn_replay", {}));
    bus->Fire(RewardedAdCompletedSignal("unlock_level", {}));
    // No step runs between firing and checking, so the request is made within the signal handler
    // and does not wait for the next pass.
    EXPECT_EQ(requests, (std::vector<std::string>{"Interstitial:btn_replay:"}))
        << "the rewarded ad is still ready, so only the interstitial is asked for";

    config->IntervalLoadAds = 1;  // the pending 5 s wait runs out first
    requests.clear();
    loop.Step(20);  // to 5.5 s: the pass at 5 s, then waits of 1 s
    EXPECT_EQ(requests.size(), 1u);
    // Eight steps lead from 5.5 s to 7.5 s. The passes at 6 s and 7 s raise the count from one to
    // three.
    loop.Step(8);
    EXPECT_EQ(requests.size(), 3u);
}

TEST_F(PreloadAdServiceTest, AppOpenTimeRunsFromStartToTheFirstReadyAd) {
    Start();
    loop.Step(12);  // 3 s
    appOpen->ready = true;
    // Readiness is noticed on a tick, so the measured time can run up to one step past 3 s, within
    // the margin.
    loop.Step(1);
    auto aoa = Tracked<PreLoadAOA>();
    ASSERT_EQ(aoa.size(), 1u);
    EXPECT_NEAR(static_cast<double>(aoa[0]->TimeMilis), 3000, 300);
    EXPECT_EQ(aoa[0]->Placement, "");
    // The show makes the ad unready and begins a second measure. Four steps then make about 1 s,
    // where a measure still running from the start would give more than 4 s.
    appOpen->ShowAOAAds();
    loop.Step(4);
    appOpen->ready = true;
    loop.Step(1);
    ASSERT_EQ(Tracked<PreLoadAOA>().size(), 2u) << "a new measure after each show";
    EXPECT_NEAR(static_cast<double>(Tracked<PreLoadAOA>()[1]->TimeMilis), 1000, 300);
}

}  // namespace
