/*
 * Keeps a running coin total fed by signals: Reward looks up an amount and fires it, and the
 * handler that Initialize subscribes adds it to Coins, so Initialize has to run before rewards
 * count.
 */
#include "CoinWallet.h"

#include "CoinsEarnedSignal.h"

namespace WorkedExample {

CoinWallet::CoinWallet(std::shared_ptr<Platform::SignalBus> bus,
                       std::shared_ptr<CoinRewardBlueprint> rewards)
    : bus_(std::move(bus)), rewards_(std::move(rewards)) {}

void CoinWallet::Initialize() {
    earned_ = bus_->Subscribe<CoinsEarnedSignal>(
        [this](const CoinsEarnedSignal& s) { Coins.SetValue(Coins.Value() + s.Coins); });
}

void CoinWallet::Dispose() {
    // The handler captures this, so it must not outlive the wallet.
    bus_->TryUnsubscribe(earned_);
}

void CoinWallet::Reward(const std::string& rewardId) {
    bus_->Fire(CoinsEarnedSignal{rewards_->GetDataById(rewardId)->Coins});
}

}  // namespace WorkedExample
