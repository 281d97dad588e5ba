/*
 * Turns each ad-called signal into one quest-tracking signal on the same bus.
 */
#include "app/RewardedAdQuestTracking.h"

#include "modules/QuestModule/Signals/QuestSignals.h"
#include "services/Core/AdsServices/AdsSignals.h"

namespace RagdollPuzzle {

void RewardedAdQuestTracking::Initialize() {
    using Core::AdsServices::RewardedAdCalledSignal;
    if (!signalBus_->IsDeclared<RewardedAdCalledSignal>()) return;
    // A raw pointer, because a shared one held by the bus's own handler would keep the bus alive.
    Platform::SignalBus* bus = signalBus_.get();
    signalBus_->Subscribe<RewardedAdCalledSignal>(
        [bus] { bus->Fire(QuestModule::Signals::TrackingQuestSignal("watch_ad", "", 1)); });
}

}  // namespace RagdollPuzzle
