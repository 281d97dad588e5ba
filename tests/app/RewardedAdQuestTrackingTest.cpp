/*
 * Turns rewarded ad calls into quest progress in a bare container that holds a signal bus and the
 * tracker, without starting the program. One test declares both signals and listens for what comes
 * out; the other declares neither and needs the start to pass without throwing.
 */
#include <gtest/gtest.h>

#include "app/RewardedAdQuestTracking.h"
#include "modules/QuestModule/Signals/QuestSignals.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"
#include "services/Core/AdsServices/AdsSignals.h"

namespace {

using Core::AdsServices::RewardedAdCalledSignal;
using QuestModule::Signals::TrackingQuestSignal;

TEST(RewardedAdQuestTrackingTest, EveryRewardedAdCallCountsOneWatchAd) {
    Platform::DiContainer c;
    Platform::SignalBusInstaller::Install(c);
    Platform::DeclareSignal<RewardedAdCalledSignal>(c);
    Platform::DeclareSignal<TrackingQuestSignal>(c);
    c.BindInterfacesTo<RagdollPuzzle::RewardedAdQuestTracking>().AsCached();
    // Starts the tracker before any ad signal is fired.
    c.Start();
    auto bus = c.Resolve<Platform::SignalBus>();
    std::vector<std::string> tracked;
    bus->Subscribe<TrackingQuestSignal>([&](const TrackingQuestSignal& s) {
        tracked.push_back(s.RequirementType + "/" + s.RequirementId + "/" +
                          std::to_string(s.RequirementValue));
    });
    bus->Fire(RewardedAdCalledSignal{});
    bus->Fire(RewardedAdCalledSignal{});
    // The requirement id is empty, hence the double slash. Two calls give two entries of 1, not
    // one entry of 2.
    EXPECT_EQ(tracked, (std::vector<std::string>{"watch_ad//1", "watch_ad//1"}));
}

TEST(RewardedAdQuestTrackingTest, WithoutAdSignalsItSubscribesToNothing) {
    Platform::DiContainer c;
    Platform::SignalBusInstaller::Install(c);
    c.BindInterfacesTo<RagdollPuzzle::RewardedAdQuestTracking>().AsCached();
    EXPECT_NO_THROW(c.Start());
}

}  // namespace
