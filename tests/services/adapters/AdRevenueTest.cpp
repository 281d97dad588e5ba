/*
 * Plays paid ad impressions through a simulated ad network and checks what reaches analytics. One
 * mediation SDK object is shared by the revenue tracker and the ads wrapper, so impressions from
 * shows made through the wrapper reach the tracker. The tracker reports on the signal bus first
 * and to the recording analytics second. The network-side ad service is then run against the same
 * bus and analytics, where its paid impression must leave both records unchanged.
 */
#include <gtest/gtest.h>

#include "platform/di/SignalBusInstaller.h"
#include "platform/sdk/MediationAds.h"
#include "platform/sdk/NetworkAds.h"
#include "services/Core/Analytics/AnalyticEvents.h"
#include "services/Core/Analytics/IAnalyticServices.h"
#include "services/ServiceImplementation/AdsServices/AdMob/AdMobAdService.h"
#include "services/ServiceImplementation/AdsServices/AppLovin/AppLovinAdsWrapper.h"
#include "services/ServiceImplementation/AdsServices/AppLovin/ApplovinAdRevenueTracker.h"
#include "tests/features/flow/RecordingLog.h"
#include "tests/services/adapters/AdAdapterFixture.h"

namespace {

using namespace AdAdapterTest;
using Core::Analytics::AdRevenueSignal;
using Core::Analytics::AdsRevenueEvent;

// Keeps the events in arrival order, so the size of the list at a given moment tells how many
// reports were finished by then.
class RecordingAnalytics : public Core::Analytics::NoAnalyticServices {
public:
    void Track(std::shared_ptr<Core::Analytics::IEvent> e) override { tracked.push_back(e); }
    std::vector<std::shared_ptr<Core::Analytics::IEvent>> tracked;
};

class AdRevenueTest : public AdAdapterFixture {
protected:
    std::shared_ptr<FeatureTest::RecordingLog> log = std::make_shared<FeatureTest::RecordingLog>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

TEST_F(AdRevenueTest, EveryPaidMediationImpressionIsOneSignalThenOneTrackedEvent) {
    Platform::DeclareSignal<AdRevenueSignal>(container);
    auto sdk = std::make_shared<Platform::Sdk::Mediation::MediationAds>(network);
    // The tracker is made before the wrapper loads or shows anything, so it is already listening
    // when the first impression is paid.
    ServiceImplementation::AdsServices::AppLovin::ApplovinAdRevenueTracker tracker(analytics, bus,
                                                                                   sdk);
    std::vector<std::string> order;
    // Each entry stores the tracked count at the moment the signal arrives. A 0 for the first
    // shows that its event had not been tracked yet, and a 1 for the second shows that exactly one
    // event followed the first signal.
    bus->Subscribe<AdRevenueSignal>([&](const AdRevenueSignal& s) {
        order.push_back("signal " + s.AdsRevenueEvent->AdUnit + " tracked " +
                        std::to_string(analytics->tracked.size()));
    });
    // The two amounts differ, so a report built from the wrong impression would show up in the
    // revenue check.
    network->Unit("max-inter").revenue = 0.02;
    network->Unit("max-reward-unlock").revenue = 0.05;
    ServiceImplementation::AdsServices::AppLovin::AppLovinAdsWrapper ads(log, bus, settings, sdk);
    ads.Initialize();
    loop.StepUntil([&] { return ads.IsAdsInitialized(); }, 100);
    Frames(8);
    // The named placement is loaded by hand here, while the interstitial below is shown without a
    // load call from the test.
    ads.LoadRewardAds("unlock_level");
    Frames(8);
    ads.ShowInterstitialAd("");
    Frames(80);
    ads.ShowRewardedAd("unlock_level", nullptr, nullptr);
    Frames(80);
    EXPECT_EQ(order, (std::vector<std::string>{"signal max-inter tracked 0",
                                               "signal max-reward-unlock tracked 1"}))
        << "the signal first, then the tracked event, once per impression";
    // Stops the test before the indexing below if an event is missing.
    ASSERT_EQ(analytics->tracked.size(), 2u);
    auto first = std::dynamic_pointer_cast<AdsRevenueEvent>(analytics->tracked[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->AdsRevenueSourceId, "applovin_max_sdk");
    EXPECT_EQ(first->AdUnit, "max-inter");
    EXPECT_DOUBLE_EQ(first->Revenue, 0.02);
    EXPECT_EQ(first->Currency, "USD");
    EXPECT_EQ(first->Placement, "");
    auto second = std::dynamic_pointer_cast<AdsRevenueEvent>(analytics->tracked[1]);
    ASSERT_TRUE(second);
    // The rewarded report carries the placement given to the show call, not the unit id.
    EXPECT_EQ(second->Placement, "unlock_level");
    EXPECT_EQ(second->AdFormat, "REWARDED");
    EXPECT_EQ(first->AdNetwork, "StandInNetwork");
    EXPECT_EQ(first->NetworkPlacement, "standin-placement");
    EXPECT_EQ(first->AdFormat, "INTER");

    // The network adapter's paid callbacks report nothing.
    auto networkSdk = std::make_shared<Platform::Sdk::Network::NetworkAds>(network);
    ServiceImplementation::AdsServices::AdMob::AdMobAdService admob(settings, bus, analytics,
                                                                    networkSdk);
    // A nonzero amount gives the network adapter something it could report, so the unchanged
    // counts below mean something.
    network->Unit("net-inter").revenue = 0.5;
    admob.LoadInterstitialAd("p");
    Frames(8);
    admob.ShowInterstitialAd("p");
    Frames(80);
    // Both counts stay at the two mediation impressions: nothing was tracked and no signal was
    // fired for the third show.
    EXPECT_EQ(analytics->tracked.size(), 2u);
    EXPECT_EQ(order.size(), 2u);
}

}  // namespace
