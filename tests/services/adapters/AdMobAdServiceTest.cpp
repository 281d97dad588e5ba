/*
 * Drives the AdMob ad service against the scripted network and checks the exact signals, callbacks
 * and banner states that follow. A test usually queues the network's next answers on a unit, calls
 * the service, runs enough frames for the answer to arrive and compares the recorded events. Loads
 * answer within 8 frames here, and a full-screen showing is over within 80. Banner moves and
 * destroys are read from the network at once, with no frame between.
 */
#include <gtest/gtest.h>

#include "platform/sdk/NetworkAds.h"
#include "services/ServiceImplementation/AdsServices/AdMob/AdMobAdService.h"
#include "tests/services/adapters/AdAdapterFixture.h"

namespace {

using namespace AdAdapterTest;
using Platform::Sdk::ShowStep;
using ServiceImplementation::AdsServices::AdMob::AdMobAdService;
using V = std::vector<std::string>;

class AdMobAdServiceTest : public AdAdapterFixture {
protected:
    AdMobAdServiceTest() {
        network->Initialize();  // the network SDK's start belongs to the app-open service
        Frames(2);
    }
    // Declared before ads, which receives it in its initialiser.
    std::shared_ptr<Platform::Sdk::Network::NetworkAds> sdk =
        std::make_shared<Platform::Sdk::Network::NetworkAds>(network);
    AdMobAdService ads{settings, bus, nullptr, sdk};
};

TEST_F(AdMobAdServiceTest, RewardedEarnedSkippedAndFailedEachAnswerOnceInOrder) {
    struct Case {
        const char* name;
        ShowStep step;
        V expected;
    };
    // The callback's place in the order differs by outcome: onCompleted comes after the closed
    // signal, but onFailed comes before it. A display failure gives neither a displayed nor a
    // closed signal.
    const Case cases[] = {
        {"earned",
         ShowStep::Watch,
         {"reward-displayed:btn_next_level", "reward-eligible:btn_next_level",
          "completed:btn_next_level", "closed:btn_next_level", "onCompleted"}},
        {"skipped",
         ShowStep::Skip,
         {"reward-displayed:btn_next_level", "reward-eligible:btn_next_level",
          "skipped:btn_next_level", "onFailed", "closed:btn_next_level"}},
        {"failed to show", ShowStep::DisplayFailure, {"skipped:btn_next_level", "onFailed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads.LoadRewardAds("btn_next_level");
        Frames(8);
        ASSERT_TRUE(ads.IsRewardedAdReady("any place: the default unit serves all"));
        // Drops the events of the load, so the comparison below covers the showing alone.
        Take();
        // The outcome must be queued before the show call that uses it.
        network->Unit("net-reward").shows.push_back(c.step);
        ads.ShowRewardedAd("btn_next_level", Note("onCompleted"), Note("onFailed"));
        EXPECT_TRUE(events.empty()) << "nothing answers inside the call";
        Frames(80);
        EXPECT_EQ(Take(), c.expected);
    }
    // The last case ends in a display failure. That it is still the newest entry after 80 frames
    // shows that the service did not start another load on its own.
    EXPECT_EQ(network->History().back().type, Platform::Sdk::AdEventType::DisplayFailed);
}

TEST_F(AdMobAdServiceTest, FullScreenAdsKeepTheLatestLoadAndAShowWithNothingLoadedIsSilent) {
    std::vector<std::string> calls;
    ads.ShowRewardedAd("unlock_level", Note("onCompleted"), Note("onFailed"));
    ads.ShowInterstitialAd("btn_replay");
    Frames(5);
    EXPECT_TRUE(Take().empty()) << "no signal, no callback";

    // Neither ad is showable until frames run, so the second request is not turned away as the
    // third one is below.
    ads.LoadInterstitialAd("first");
    ads.LoadInterstitialAd("second");
    Frames(8);
    EXPECT_EQ(Take(), (V{"inter-loaded:first", "inter-loaded:second"}))
        << "both loads ran; the later one is kept";
    ASSERT_TRUE(ads.IsInterstitialAdReady("x"));
    ads.LoadInterstitialAd("third");
    Frames(8);
    EXPECT_TRUE(Take().empty()) << "a showable ad is not loaded again";
    // The signals carry the placement given to the show call, not the one the ad was loaded with.
    ads.ShowInterstitialAd("btn_replay");
    Frames(80);
    EXPECT_EQ(Take(), (V{"inter-displayed:btn_replay", "inter-closed:btn_replay"}));
    // Showing uses up the ad, and nothing has been loaded in its place 80 frames later.
    EXPECT_FALSE(ads.IsInterstitialAdReady("x"));
    ASSERT_FALSE(infos.size());
}

TEST_F(AdMobAdServiceTest, TheBannerKeepsItsFirstSizeUntilDestroyedAndIgnoresRemoveAds) {
    ads.RemoveAds();
    EXPECT_TRUE(ads.IsRemoveAds());
    // The choice is also written to the current key/value store, where 1 means removed.
    EXPECT_EQ(memory->GetInt("ADMOB_REMOVE_ADS"), 1);
    ads.ShowBannerAd(BannerAdsPosition::Bottom, 320, 50);
    Frames(8);
    EXPECT_EQ(Take(), V{"banner-loaded:Banner"}) << "remove-ads is the policy's to check";
    // Returns a copy, so it is called again after each change. If no banner matches, it records a
    // failure and returns a default state, which lets the test run on to its end.
    auto banner = [&] {
        for (const auto& [id, state] : network->Banners())
            if (state.unitId == "net-banner") return state;
        ADD_FAILURE() << "no banner";
        return Platform::Sdk::BannerState{};
    };
    EXPECT_TRUE(banner().visible);
    ads.ShowBannerAd(BannerAdsPosition::Top, 728, 90);
    EXPECT_EQ(banner().width, 320);
    EXPECT_EQ(banner().position, Platform::Sdk::BannerPosition::Top) << "moved, not resized";
    ads.DestroyBannerAd();
    EXPECT_TRUE(network->Banners().empty());
    // Destroying the view ends the hold of the first size, so this call creates a new one 728
    // wide.
    ads.ShowBannerAd(BannerAdsPosition::Top, 728, 90);
    EXPECT_EQ(banner().width, 728);
}

TEST_F(AdMobAdServiceTest, TheCollapsibleBannerLoadsHiddenWithItsExtrasOncePerPosition) {
    ads.LoadCollapsibleBannerAd(false, BannerAdsPosition::Bottom);
    ASSERT_EQ(network->Banners().size(), 1u);
    // A reference into the network's own map, so it shows later changes but must not be used after
    // the banner is destroyed.
    const auto& view = network->Banners().begin()->second;
    EXPECT_FALSE(view.visible) << "hidden at once after its load request";
    EXPECT_EQ(view.requestExtras.at("collapsible"), "bottom");
    EXPECT_EQ(view.requestExtras.at("collapsible_request_id"), ads.CollapsibleBannerGuid());
    // A GUID in text form has 32 hex digits and 4 hyphens.
    EXPECT_EQ(ads.CollapsibleBannerGuid().size(), 36u);
    EXPECT_TRUE(ads.IsCollapsibleLoading[BannerAdsPosition::Bottom]);
    Frames(8);
    EXPECT_EQ(Take(), V{"collapsible-loaded:CollapsibleBanner"});
    EXPECT_FALSE(ads.IsCollapsibleLoading[BannerAdsPosition::Bottom]);

    // Kept as a copy, because the next call replaces the id.
    const std::string oldGuid = ads.CollapsibleBannerGuid();
    ads.LoadCollapsibleBannerAd(true, BannerAdsPosition::Bottom);
    EXPECT_NE(ads.CollapsibleBannerGuid(), oldGuid) << "the id is renewed";
    EXPECT_EQ(network->Banners().size(), 1u) << "but nothing is loaded while a view exists";
    // Still the single load from the first call: the existing view keeps the request it was made
    // with.
    EXPECT_EQ(network->Banners().begin()->second.loads, 1);
    ads.ShowCollapsibleBannerAd(false, BannerAdsPosition::Bottom);
    EXPECT_TRUE(network->Banners().begin()->second.visible);

    ads.DestroyCollapsibleBannerAd();
    EXPECT_FALSE(ads.IsHasCollapsibleBannerAd(BannerAdsPosition::Bottom));
    ads.LoadCollapsibleBannerAd(false, BannerAdsPosition::Top);
    // The extra follows the position of the new view, so Top gives "top" where Bottom gave
    // "bottom".
    EXPECT_EQ(network->Banners().begin()->second.requestExtras.at("collapsible"), "top");
    EXPECT_EQ(network->Banners().begin()->second.requestExtras.at("collapsible_request_id"),
              ads.CollapsibleBannerGuid())
        << "the renewed id is sent with the next load";
}

TEST_F(AdMobAdServiceTest, AFailedCollapsibleLoadStaysUntilDestroyedAndADestroyWaitsForTheLoad) {
    // Scripts one answer only. The loads after it fall back to the unit's normal behaviour and
    // succeed.
    network->Unit("net-collapsible").loads = {Platform::Sdk::LoadStep::NoFill};
    ads.LoadCollapsibleBannerAd(false, BannerAdsPosition::Bottom);
    Frames(8);
    EXPECT_EQ(Take(), V{"collapsible-failed:CollapsibleBanner"});
    EXPECT_TRUE(ads.IsHasCollapsibleBannerAd(BannerAdsPosition::Bottom)) << "failed, still held";
    // A failed view blocks its position until it is destroyed; the load that follows can then
    // start.
    ads.DestroyCollapsibleBannerAd();
    EXPECT_FALSE(ads.IsHasCollapsibleBannerAd(BannerAdsPosition::Bottom));

    ads.LoadCollapsibleBannerAd(false, BannerAdsPosition::Bottom);
    // Destroying in mid-load drops the view at once, but the loading flag stays set until the
    // network answers. Until then the position takes no new load.
    ads.DestroyCollapsibleBannerAd();
    EXPECT_TRUE(ads.IsCollapsibleLoading[BannerAdsPosition::Bottom]);
    ads.LoadCollapsibleBannerAd(false, BannerAdsPosition::Bottom);
    EXPECT_FALSE(ads.IsHasCollapsibleBannerAd(BannerAdsPosition::Bottom))
        << "a load for a loading position is ignored";
    Frames(8);
    EXPECT_EQ(Take(), V{"collapsible-loaded:CollapsibleBanner"}) << "the destroyed view's load";
    EXPECT_FALSE(ads.IsCollapsibleLoading[BannerAdsPosition::Bottom]);
    // With the flag cleared by the late answer, the position accepts a load again.
    ads.LoadCollapsibleBannerAd(false, BannerAdsPosition::Bottom);
    EXPECT_TRUE(ads.IsHasCollapsibleBannerAd(BannerAdsPosition::Bottom));
}

TEST_F(AdMobAdServiceTest, PaidCallbacksReportNoRevenueAndTheCalledSignalIsThePolicys) {
    // The units report a revenue that is not zero, so a Value of 0 below shows that the adapter
    // leaves it out.
    network->Unit("net-reward").revenue = 0.5;
    network->Unit("net-inter").revenue = 0.5;
    ads.LoadRewardAds("p");
    ads.LoadInterstitialAd("p");
    Frames(8);
    ads.ShowInterstitialAd("p");
    Frames(80);
    // Null callbacks are passed on purpose: the showing must run to its end without them.
    ads.ShowRewardedAd("p", nullptr, nullptr);
    Frames(80);
    // Take is not called in this test, so infos holds the records of both loads and both showings,
    // and the loop cannot pass by being empty.
    ASSERT_FALSE(infos.empty());
    for (const auto& info : infos) {
        if (info.AdUnitId.empty()) continue;  // a signal without a record
        EXPECT_EQ(info.Value, 0) << "no revenue from this adapter";
        EXPECT_EQ(info.AdPlatform, "admob_sdk");
        EXPECT_EQ(info.Currency, "USD");
    }
    // Searching only at position 0 gives 0 exactly when the event starts with "reward-called", and
    // npos otherwise.
    for (const auto& e : events) EXPECT_NE(e.rfind("reward-called", 0), 0u) << e;
}

}  // namespace
