/*
 * Checks the AdMob wrapper's duplicate-id check, its app-open ads with their retry pauses and
 * expiry, and the loop that keeps one MREC loaded per configured position. Make builds a wrapper
 * without starting it, and Start also initialises it, waits for the first app-open ad and drops
 * the events so far. Time is the shared state: each frame moves the loop, the device clock and the
 * network together, while a test can push the device clock ahead alone to age an ad. The tests
 * then compare signals, log lines and the network's own history.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/device/DeviceClock.h"
#include "platform/sdk/NetworkAds.h"
#include "services/ServiceImplementation/AdsServices/AdMob/AdMobWrapper.h"
#include "tests/features/flow/RecordingLog.h"
#include "tests/services/adapters/AdAdapterFixture.h"

namespace {

using namespace AdAdapterTest;
using Platform::Sdk::LoadStep;
using ServiceImplementation::AdsServices::AdMob::AdMobWrapper;
using ServiceImplementation::Configs::Ads::ThirdPartiesConfig;
using V = std::vector<std::string>;

// Only three of the MREC positions have a unit, which lets a test check that the others never
// become ready.
constexpr const char* kWrapperSettings = R"({"mAdvertisingSettings": {"mAdMob": {
    "mDefaultInterstitialAdId": "net-inter", "mDefaultRewardedAdId": "net-reward",
    "mAoaAdId": "net-aoa",
    "mMRECAdIds": {"TopCenter": "net-mrec-top", "Centered": "net-mrec-centre",
                   "BottomCenter": "net-mrec-bottom"}}}})";

// Answers remove-ads as told; the wrapper asks every ad service.
class RemoveAdsFlag : public IAdServices {
public:
    std::string AdPlatform() const override { return "flag"; }
    bool IsAdsInitialized() override { return true; }
    void ShowBannerAd(BannerAdsPosition, int, int) override {}
    void HideBannedAd() override {}
    void DestroyBannerAd() override {}
    bool IsInterstitialAdReady(const std::string&) override { return false; }
    void ShowInterstitialAd(const std::string&) override {}
    bool IsRewardedAdReady(const std::string&) override { return false; }
    void ShowRewardedAd(const std::string&, std::function<void()>, std::function<void()>) override {
    }
    void RemoveAds() override { removed = true; }
    bool IsRemoveAds() override { return removed; }
    // Public so that a test can flip it in the middle of a run.
    bool removed = false;
};

class AdMobWrapperTest : public AdAdapterFixture {
protected:
    AdMobWrapperTest() {
        // The device clock is global, so it is replaced before any wrapper exists and put back in
        // the destructor.
        Platform::DeviceClock::Set(clock);
        // Four frames make a second, which keeps the long retry pauses cheap to step through. It
        // also means the frame counts here stand for other times than in the base fixture:
        // Frames(4) is 1 s.
        loop.SetDelta(0.25);
        // The device clock follows the loop, as it does in the engine.
        loop.onUpdate = [this] {
            // Must match the loop's delta, or ad ages and retry pauses would drift apart. The
            // clock moves before the network, so callbacks already see the new time.
            clock->Advance(std::chrono::milliseconds(250));
            network->Update();
        };
        Record<AppOpenLoadedSignal>("aoa-loaded");
        Record<AppOpenLoadFailedSignal>("aoa-load-failed");
        Record<MRecAdDisplayedSignal>("mrec-displayed");
        // A second listener next to the recorder, which notes when each failure came instead of
        // its name.
        bus->Subscribe<AppOpenLoadFailedSignal>(
            [this](const AppOpenLoadFailedSignal&) { failures.push_back(Now()); });
    }
    // Without this the fake clock would stay in place for the tests that run after this one.
    ~AdMobWrapperTest() override { Platform::DeviceClock::Set(nullptr); }

    // The flag is the only ad service the wrapper can ask, so it alone decides whether ads count
    // as removed.
    std::shared_ptr<AdMobWrapper> Make(const char* json = kWrapperSettings) {
        return std::make_shared<AdMobWrapper>(
            log, bus, std::vector<std::shared_ptr<IAdServices>>{flag}, nullptr,
            ThirdPartiesConfig::FromJsonText(json), nullptr, sdk);
    }
    // Waits at most 200 frames, which is 50 s. A negative result from StepUntil means the
    // condition was never met. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    std::shared_ptr<AdMobWrapper> Start() {
        auto ads = Make();
        ads->Initialize();
        EXPECT_GE(loop.StepUntil([&] { return ads->IsAOAReady(); }, 200), 0);
        Frames(4);
        Take();
        return ads;
    }
    double Now() { return loop.GetClocks().UnscaledTime(); }
    // Leaves the events in place, unlike Take, so counts grow until the next Take.
    int Count(const std::string& event) {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }

    std::shared_ptr<Platform::FakeDeviceClock> clock = std::make_shared<Platform::FakeDeviceClock>(
        Platform::UtcTime{} + std::chrono::hours(24 * 365 * 50));
    std::shared_ptr<FeatureTest::RecordingLog> log = std::make_shared<FeatureTest::RecordingLog>();
    std::shared_ptr<RemoveAdsFlag> flag = std::make_shared<RemoveAdsFlag>();
    std::shared_ptr<Platform::Sdk::Network::NetworkAds> sdk =
        std::make_shared<Platform::Sdk::Network::NetworkAds>(network);
    std::vector<double> failures;
};

TEST_F(AdMobWrapperTest, VerifySettingComparesOnlySetIds) {
    struct Case {
        const char* name;
        const char* admob;
        const char* message;  // nullptr: passes
    };
    // Ids are compared after trimming, so " i0 " equals "i0", and a blank id such as "  " counts
    // as unset. Unset ids never clash, however many there are.
    const Case cases[] = {
        {"nothing set", R"({})", nullptr},
        {"unset default and unset custom ids",
         R"({"mCustomInterstitialAdIds": {"a": "", "b": "  "}, "mCustomRewardedAdIds": {"c": ""}})",
         nullptr},
        {"distinct ids",
         R"({"mDefaultInterstitialAdId": "i0", "mCustomInterstitialAdIds": {"a": "i1", "b": "i2"},
             "mDefaultRewardedAdId": "r0", "mCustomRewardedAdIds": {"c": "r1"}})",
         nullptr},
        {"default interstitial among the custom ones",
         R"({"mDefaultInterstitialAdId": "i0", "mCustomInterstitialAdIds": {"a": " i0 "}})",
         "The default interstitial id is duplicated with custom interstitial Id"},
        {"two custom interstitials alike",
         R"({"mCustomInterstitialAdIds": {"a": "i1", "b": "", "c": "i1"}})",
         "There is duplicated interstitial admob ads service"},
        {"default rewarded among the custom ones",
         R"({"mDefaultRewardedAdId": "r0", "mCustomRewardedAdIds": {"a": "r0"}})",
         "The default interstitial id is duplicated with custom interstitial Id"},
        {"two custom rewarded alike", R"({"mCustomRewardedAdIds": {"a": "r1", "b": "r1"}})",
         "There is duplicated Rewarded video admob ads service"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own network, because the check below is whether this start
        // initialised it.
        auto fresh = std::make_shared<Platform::Sdk::AdNetwork>(Platform::Sdk::AdNetworkOptions{},
                                                                [this] { return Now(); });
        auto freshSdk = std::make_shared<Platform::Sdk::Network::NetworkAds>(fresh);
        AdMobWrapper ads(
            log, bus, {}, nullptr,
            ThirdPartiesConfig::FromJsonText(
                std::string(R"({"mAdvertisingSettings": {"mAdMob": )") + c.admob + "}}"),
            nullptr, freshSdk);
        // Drops anything logged during construction, so only lines from Initialize count.
        log->lines.clear();
        if (c.message) {
            // Caught by hand because the text of the error matters, not only that there is one.
            try {
                ads.Initialize();
                ADD_FAILURE() << "no error";
            } catch (const std::exception& e) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
        } else {
            EXPECT_NO_THROW(ads.Initialize());
        }
        // The loop's handler updates the fixture's network and not this one, so it is updated by
        // hand after each step.
        for (int i = 0; i < 4; ++i) {
            loop.Step(1);
            fresh->Update();
        }
        EXPECT_EQ(fresh->IsInitialized(), c.message == nullptr)
            << "a duplicate stops the start before the SDK is asked";
        // A start that passes writes to the log, while one stopped by a duplicate writes nothing.
        EXPECT_EQ(log->Texts().empty(), c.message != nullptr);
    }
}

TEST_F(AdMobWrapperTest, AppOpenRetriesBackOffOnUnscaledTimeAndResetAfterASuccess) {
    auto& unit = network->Unit("net-aoa");
    // Six failures give five measurable pauses; the seventh load then succeeds and ends the run of
    // retries.
    for (int i = 0; i < 6; ++i) unit.loads.push_back(LoadStep::NoFill);
    unit.loads.push_back(LoadStep::Fill);
    loop.SetTimeScale(0);  // the shop's pause holds no retry
    auto ads = Make();
    ads->Initialize();
    // The five pauses add up to 184 s, or 736 frames, plus the loads themselves, so 4000 frames is
    // ample.
    ASSERT_GE(loop.StepUntil([&] { return failures.size() == 6; }, 4000), 0);
    // Failures 8.5 s apart, for example, mean a pause of 8 s, since the load itself takes 0.5 s to
    // fail.
    std::vector<double> pauses;
    for (std::size_t i = 1; i < failures.size(); ++i)
        pauses.push_back(failures[i] - failures[i - 1] - 0.5);  // minus the load's own latency
    // The pause starts at 8 s, doubles after each failure and stops growing at 64.
    const std::vector<double> expected{8, 16, 32, 64, 64};
    ASSERT_EQ(pauses.size(), expected.size());
    // The tolerance of 0.3 s allows for one frame of 0.25 s, as a pause can only end on a frame.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(pauses[i], expected[i], 0.3) << "retry " << i;

    // The sixth pause is again 64 s, which is 256 frames and fits in the limit of 400.
    ASSERT_GE(loop.StepUntil([&] { return ads->IsAOAReady(); }, 400), 0);
    EXPECT_EQ(ads->currentAOASleepLoadingTime, 8) << "a success resets the pause";

    // After a success a failure waits 8 s again.
    unit.loads.push_back(LoadStep::NoFill);
    unit.loads.push_back(LoadStep::NoFill);
    unit.watchSeconds = 1;
    // Emptied before the show, so the two failures measured below both belong to the new run.
    failures.clear();
    // Showing uses up the loaded ad and asks for the next one, which meets the two queued
    // failures.
    ads->ShowAOAAds();
    ASSERT_GE(loop.StepUntil([&] { return failures.size() == 2; }, 400), 0);
    EXPECT_NEAR(failures[1] - failures[0] - 0.5, 8, 0.3);
}

TEST_F(AdMobWrapperTest, AnAppOpenAdIsStaleAfterFourHours) {
    auto ads = Start();
    // Only the device clock jumps. With the second or so spent in Start, the ad is now just under
    // four hours old.
    clock->Advance(std::chrono::hours(3) + std::chrono::minutes(59));
    EXPECT_TRUE(ads->IsAOAReady());
    log->lines.clear();
    // With a fresh ad in hand the call only logs and returns, so no load signal follows.
    ads->LoadAppOpenAd();
    EXPECT_EQ(log->Texts(), V{"AOA ads was already loaded"});
    Frames(4);
    EXPECT_EQ(Count("aoa-loaded:"), 0);

    // The ad's age now passes four hours, and readiness changes without any frame being run.
    clock->Advance(std::chrono::minutes(1));
    EXPECT_FALSE(ads->IsAOAReady());
    log->lines.clear();
    ads->LoadAppOpenAd();
    EXPECT_TRUE(log->Texts().empty());
    Frames(4);
    EXPECT_EQ(Take(), V{"aoa-loaded:"}) << "a new ad replaces the stale one";
    EXPECT_TRUE(ads->IsAOAReady());
}

TEST_F(AdMobWrapperTest, AShownAdIsForgottenAndTheNextIsAskedFor) {
    // A short showing keeps the test quick, yet it is longer than the 0.5 s load that runs behind
    // it.
    network->Unit("net-aoa").watchSeconds = 1;
    auto ads = Start();
    ads->ShowAOAAds();
    EXPECT_FALSE(ads->IsAOAReady()) << "forgotten at once";
    Frames(2);
    EXPECT_TRUE(ads->IsShowingAOAAd);
    ASSERT_GE(loop.StepUntil([&] { return !ads->IsShowingAOAAd; }, 40), 0);
    Frames(2);
    // The next load starts with the showing and takes 0.5 s of its 1 s, so the loaded signal falls
    // between opened and closed.
    EXPECT_EQ(Take(), (V{"aoa-opened:", "aoa-loaded:", "aoa-closed:"}));
    EXPECT_TRUE(ads->IsAOAReady());
}

TEST_F(AdMobWrapperTest, OneHiddenMrecPerPositionAndEveryReportOncePerPosition) {
    auto ads = Make();
    ads->Initialize();
    // The positions are waited for together, because each loads on its own and may be ready at a
    // different time.
    ASSERT_GE(loop.StepUntil(
                  [&] {
                      return ads->IsMRECReady(AdViewPosition::Centered) &&
                             ads->IsMRECReady(AdViewPosition::TopCenter) &&
                             ads->IsMRECReady(AdViewPosition::BottomCenter);
                  },
                  40),
              0);
    Frames(2);
    EXPECT_FALSE(ads->IsMRECReady(AdViewPosition::TopLeft)) << "not configured";
    for (const auto& [view, banner] : network->Banners()) {
        EXPECT_EQ(banner.format, Platform::Sdk::AdFormat::MRec);
        EXPECT_FALSE(banner.visible) << "kept hidden until asked";
        EXPECT_EQ(banner.width, 300);
        EXPECT_EQ(banner.height, 250);
    }
    EXPECT_EQ(network->Banners().size(), 3u);
    EXPECT_EQ(Count("mrec-loaded:"), 9) << "three loads, each reported for all three positions";
    Take();

    ads->ShowMREC(AdViewPosition::Centered);
    // The signals fire inside the show call, with no frame between. There are three because each
    // configured position is reported, not just the one shown.
    ASSERT_EQ(infos.size(), 3u);
    // The order is that of the positions, top, centre, bottom, whichever one was asked for.
    const V units{"net-mrec-top", "net-mrec-centre", "net-mrec-bottom"};
    for (std::size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(infos[i].AdUnitId, units[i]);
        EXPECT_EQ(infos[i].AdFormat, "MREC");
        EXPECT_EQ(infos[i].AdPlatform, "admob_sdk");
        EXPECT_EQ(infos[i].Currency, "USD");
    }
    // The records had to be read first, since Take clears infos as well.
    EXPECT_EQ(Take(), (V{"mrec-displayed:", "mrec-displayed:", "mrec-displayed:"}));
    int visible = 0;
    for (const auto& [view, banner] : network->Banners()) visible += banner.visible;
    EXPECT_EQ(visible, 1);

    // A held position is never loaded again by the loop.
    Frames(60);
    int loads = 0;
    for (const auto& [view, banner] : network->Banners()) loads += banner.loads;
    EXPECT_EQ(loads, 3);
    // Each position is reported as dismissed, including the two that were never visible.
    ads->HideAllMREC();
    EXPECT_EQ(Take(), (V{"mrec-dismissed:", "mrec-dismissed:", "mrec-dismissed:"}));
}

TEST_F(AdMobWrapperTest, AFailedMrecIsAskedAgainOnTheNextPass) {
    network->Unit("net-mrec-top").loads.push_back(LoadStep::NoFill);
    // Must exist before Start, because the failure is written while Start runs.
    Platform::ConsoleCapture console;
    auto ads = Start();
    Frames(4);
    // The position stays empty until the loop's next pass, which the wait below reaches within 40
    // frames, or 10 s.
    EXPECT_FALSE(ads->IsMRECReady(AdViewPosition::TopCenter));
    EXPECT_TRUE(console.Contains("ploLog: AdmobWrapper Failed to load ad: no fill"));
    ASSERT_GE(loop.StepUntil([&] { return ads->IsMRECReady(AdViewPosition::TopCenter); }, 40), 0);
}

TEST_F(AdMobWrapperTest, RemoveAdsStopsAppOpenLoadsAndTheMrecLoop) {
    network->Unit("net-mrec-top").fillRate = 0;  // asked again on every pass while the loop runs
    auto ads = Start();
    // Counts failed loads of the top unit from the network's full history, so it is not affected
    // by Take.
    auto topLoads = [&] {
        int n = 0;
        for (const auto& e : network->History())
            n += e.unitId == "net-mrec-top" && e.type == Platform::Sdk::AdEventType::LoadFailed;
        return n;
    };
    Frames(44);  // two more passes
    const int before = topLoads();
    EXPECT_GE(before, 2);
    // Set directly on the service; the wrapper has to notice it by asking, as nothing announces
    // the change.
    flag->removed = true;
    Frames(60);
    // One more failure is allowed, for a load that was already under way when the flag changed.
    EXPECT_LE(topLoads(), before + 1) << "the loop ends at its next pass";

    // Uses up the ad loaded in Start. Normally this would ask for the next one, so 40 frames
    // without a load show that the flag is respected.
    ads->ShowAOAAds();
    Frames(40);
    EXPECT_EQ(Count("aoa-loaded:"), 0) << "no app-open load starts once ads are removed";
    EXPECT_FALSE(ads->IsAOAReady());
}

}  // namespace
