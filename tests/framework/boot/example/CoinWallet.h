#pragma once
// CoinWallet: the player's coins as an observable value, raised by every CoinsEarnedSignal.
// A service: bound in an installer, its dependencies read from its constructor.
#include <memory>

#include "CoinRewardBlueprint.h"
#include "platform/di/Hooks.h"
#include "platform/di/SignalBus.h"
#include "platform/reactive/ReactiveProperty.h"

namespace WorkedExample {

class CoinWallet : public Platform::IInitializable, public Platform::IDisposableHook {
public:
    CoinWallet(std::shared_ptr<Platform::SignalBus> bus,
               std::shared_ptr<CoinRewardBlueprint> rewards);

    void Initialize() override;
    void Dispose() override;
    // Fires the reward's coins; an unknown id throws the table's KeyNotFoundError.
    void Reward(const std::string& rewardId);

    Platform::ReactiveProperty<int> Coins{0};

private:
    std::shared_ptr<Platform::SignalBus> bus_;
    std::shared_ptr<CoinRewardBlueprint> rewards_;
    Platform::SignalToken earned_;
};

}  // namespace WorkedExample
