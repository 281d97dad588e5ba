#pragma once
// Counts every rewarded ad handed to an ad service toward quests ("watch_ad", value 1), whether
// or not the player watches it to the end. Subscribes only where the ad signals are declared.
#include <memory>

#include "platform/di/Hooks.h"
#include "platform/di/SignalBus.h"

namespace RagdollPuzzle {

class RewardedAdQuestTracking : public Platform::IInitializable {
public:
    explicit RewardedAdQuestTracking(std::shared_ptr<Platform::SignalBus> signalBus)
        : signalBus_(std::move(signalBus)) {}

    void Initialize() override;

private:
    std::shared_ptr<Platform::SignalBus> signalBus_;
};

}  // namespace RagdollPuzzle
