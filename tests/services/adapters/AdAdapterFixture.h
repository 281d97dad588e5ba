/*
 * Turns the work of an ad adapter into a list of strings that a test can compare. A test calls the
 * adapter, steps the loop with Frames and reads the result with Take. Each step updates the
 * network, the adapter answers by firing signals on the bus, and the subscriptions made in the
 * constructor append to events and infos. Derived fixtures add the adapter itself, and can rely on
 * the bus and the settings because this base is built first.
 */
#pragma once
// The two ad adapters over one stand-in network on a manual loop of 0.1 s frames (the network's
// real-time clock follows the loop): the ad signals declared on a bus, every signal recorded as
// "name:placement" in firing order, a memory key/value store made current, and the settings with
// a unit per format.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/ManualLoop.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"

namespace AdAdapterTest {

using namespace Core::AdsServices;

// Each format has its own unit id, so a test can tell from the id which setting an adapter used.
inline const char* kSettings = R"({"mAdvertisingSettings": {
    "mAdMob": {"mDefaultBannerAdId": "net-banner", "mCollapsibleBannerAdId": "net-collapsible",
               "mDefaultInterstitialAdId": "net-inter", "mDefaultRewardedAdId": "net-reward"},
    "mAppLovin": {"mSDKKey": "Zq7-recognisable-sdk-key-4411", "isAdaptiveBanner": false,
                  "mDefaultBannerAdId": "max-banner", "mDefaultInterstitialAdId": "max-inter",
                  "mDefaultRewardedAdId": "max-reward", "mAOAAdId": "max-aoa",
                  "mMRECAdIds": {"TopCenter": "max-mrec-top", "BottomCenter": "max-mrec-bottom"},
                  "mCustomRewardedAdIds": {"unlock_level": "max-reward-unlock"}}}})";

class AdAdapterFixture : public ::testing::Test {
protected:
    AdAdapterFixture() {
        Platform::SignalBusInstaller::Install(container);
        AdSignalInstaller::Install(container);
        bus = container.Resolve<Platform::SignalBus>();
        // A derived fixture that replaces this handler must call the network's Update itself, or
        // no load or show will ever be answered.
        loop.onUpdate = [this] { network->Update(); };
        Record<InterstitialAdLoadedSignal>("inter-loaded");
        Record<InterstitialAdLoadFailedSignal>("inter-load-failed");
        Record<InterstitialAdDisplayedSignal>("inter-displayed");
        Record<InterstitialAdDisplayedFailedSignal>("inter-failed");
        Record<InterstitialAdClosedSignal>("inter-closed");
        Record<RewardedAdLoadedSignal>("reward-loaded");
        Record<RewardedAdDisplayedSignal>("reward-displayed");
        Record<RewardedAdEligibleSignal>("reward-eligible");
        Record<RewardedAdCalledSignal>("reward-called");
        Record<RewardedAdCompletedSignal>("completed");
        Record<RewardedSkippedSignal>("skipped");
        Record<RewardedAdClosedSignal>("closed");
        Record<RewardedAdShowFailedSignal>("show-failed");
        Record<BannerAdLoadedSignal>("banner-loaded");
        Record<CollapsibleBannerAdLoadedSignal>("collapsible-loaded");
        Record<CollapsibleBannerAdLoadFailedSignal>("collapsible-failed");
        Record<MRecAdLoadedSignal>("mrec-loaded");
        Record<MRecAdLoadFailedSignal>("mrec-load-failed");
        Record<MRecAdDismissedSignal>("mrec-dismissed");
        Record<AppOpenFullScreenContentOpenedSignal>("aoa-opened");
        Record<AppOpenFullScreenContentClosedSignal>("aoa-closed");
    }

    // S must have Placement and AdInfo members. An empty placement leaves a bare colon, as in
    // "aoa-opened:". Only the pointer to name is captured, so pass a literal or another string
    // that outlives the bus.
    template <class S>
    void Record(const char* name) {
        bus->Subscribe<S>([this, name](const S& s) {
            events.push_back(std::string(name) + ":" + s.Placement);
            infos.push_back(s.AdInfo);
        });
    }
    void Frames(int n) { loop.Step(n); }
    // The callback's note, kept in the event order.
    std::function<void()> Note(const char* what) {
        // A note goes into events but not infos, so the two lists stop matching index by index
        // once a callback has run.
        return [this, what] { events.push_back(what); };
    }
    // Also empties infos, so a test that needs the ad records has to read them before calling
    // this.
    std::vector<std::string> Take() {
        auto out = std::move(events);
        events.clear();
        infos.clear();
        return out;
    }
    std::shared_ptr<ServiceImplementation::Configs::Ads::ThirdPartiesConfig> settings =
        ServiceImplementation::Configs::Ads::ThirdPartiesConfig::FromJsonText(kSettings);

    // Members are built in the order they are declared: the loop comes before the network, whose
    // clock reads it, and memory before the scoped store that takes it.
    Platform::ManualLoop loop{0.1};
    std::shared_ptr<Platform::MemoryKeyValueStore> memory =
        std::make_shared<Platform::MemoryKeyValueStore>();
    Platform::ScopedKeyValueStore scoped{memory};
    std::shared_ptr<Platform::Sdk::AdNetwork> network = std::make_shared<Platform::Sdk::AdNetwork>(
        Platform::Sdk::AdNetworkOptions{}, [this] { return loop.GetClocks().UnscaledTime(); });
    Platform::DiContainer container;
    // Null until the constructor body resolves it from the container.
    std::shared_ptr<Platform::SignalBus> bus;
    std::vector<std::string> events;
    std::vector<AdInfo> infos;
};

}  // namespace AdAdapterTest
