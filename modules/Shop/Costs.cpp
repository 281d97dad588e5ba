/*
 * Carries out the payments behind the shop's cost kinds and tells listeners how each ended. A
 * Purchase checks or waits for its source (coins, store, counter or ad), then calls
 * PurchaseSuccess or PurchaseFail, which reach the listeners through Raise. Those two are virtual,
 * so the ad kinds can also record a failure in the transaction data. The listener list is shared
 * between threads and is replaced, not edited.
 */
#include "modules/Shop/Costs.h"

#include <string_view>

#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "features/Vesperin/Scripts/Services/Iap/FeatureIapServices.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Errors.h"
#include "platform/core/Numbers.h"

namespace Shop {

namespace {
constexpr const char* kCoin = "Coin";
}

int BaseCost::Amount(const ShopCostRecord& row) {
    int amount = 0;
    // The error names the row's id, type and text so that the faulty row can be found in the shop
    // data.
    if (!Platform::TryParseNumber(std::string_view(row.CostValue), amount))
        throw Platform::FormatError("The cost " + row.CostId + " of type " + row.CostType +
                                    " has no whole amount: '" + row.CostValue + "'");
    return amount;
}

void BaseCost::PurchaseFail(const ShopCostRecord& row) {
    Raise(false, row);
}
void BaseCost::PurchaseSuccess(const ShopCostRecord& row) {
    Raise(true, row);
}

int BaseCost::AddOnPurchaseFail(Listener listener) {
    std::lock_guard lock(mutex_);
    // Builds a new list instead of changing the current one, because a Raise may be walking the
    // old list without the lock. Both kinds of listener draw ids from one counter, so
    // RemoveListener needs only the id.
    auto next = std::make_shared<std::vector<Entry>>(*listeners_);
    next->push_back({nextId_, false, std::make_shared<Listener>(std::move(listener))});
    listeners_ = next;
    return nextId_++;
}

int BaseCost::AddOnPurchaseSuccess(Listener listener) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<std::vector<Entry>>(*listeners_);
    next->push_back({nextId_, true, std::make_shared<Listener>(std::move(listener))});
    listeners_ = next;
    return nextId_++;
}

void BaseCost::RemoveListener(int id) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<std::vector<Entry>>();
    for (const auto& entry : *listeners_)
        if (entry.id != id) next->push_back(entry);
    listeners_ = next;
}

// Listeners run outside the lock, so they may add or remove listeners without a deadlock. The walk
// uses the list as it was at the start: one removed meanwhile can still be called, and one added
// waits for the next event.
void BaseCost::Raise(bool success, const ShopCostRecord& row) {
    std::shared_ptr<const std::vector<Entry>> listeners;
    {
        std::lock_guard lock(mutex_);
        listeners = listeners_;
    }
    for (const auto& entry : *listeners)
        if (entry.success == success && entry.fn && *entry.fn) (*entry.fn)(row);
}

bool CoinCost::CanAfford(const ShopCostRecord& row) {
    return inventory_->GetCurrencyValue(kCoin) >= Amount(row);
}

Platform::Task<bool> CoinCost::Purchase(ShopCostRecord row) {
    if (!CanAfford(row)) {
        PurchaseFail(row);
        co_return false;
    }
    // The returned task is not awaited, so success is raised without waiting for it to finish. A
    // cost of "30" adds -30 here, and Refund adds 30 for the same row.
    inventory_->AddCurrency(-Amount(row), kCoin).Forget();
    PurchaseSuccess(row);
    co_return true;
}

void CoinCost::Refund(const ShopCostRecord& row) {
    inventory_->AddCurrency(Amount(row), kCoin).Forget();
}

Platform::Task<bool> IAPCost::Purchase(ShopCostRecord row) {
    // The cost is paid when the store says so, not when the purchase starts.
    Platform::TaskCompletionSource<bool> answer;
    // The callbacks may run after this call returns, so they copy the row and the answer, but they
    // hold a raw this: the cost object must outlive the store's reply. Listeners are told before
    // the waiting caller gets its result.
    iap_->BuyProduct(
        nullptr, row.CostValue,
        [this, row, answer](std::string) {
            PurchaseSuccess(row);
            answer.TrySetResult(true);
        },
        [this, row, answer](std::string) {
            PurchaseFail(row);
            answer.TrySetResult(false);
        });
    auto result = answer.GetTask();
    co_return co_await result;
}

bool LocalAdsCost::CanAfford(const ShopCostRecord& row) {
    // Read before the counter is looked up, so that a bad amount throws before the first look
    // stores anything. For "3", with the first look storing 1 and each failed purchase adding 1,
    // two attempts fail and the third succeeds.
    const int amount = Amount(row);
    return transactions_->CheckTransaction(row) >= amount;
}

Platform::Task<bool> LocalAdsCost::Purchase(ShopCostRecord row) {
    if (!CanAfford(row)) {
        PurchaseFail(row);
        co_return false;
    }
    PurchaseSuccess(row);
    co_return true;
}

void LocalAdsCost::PurchaseFail(const ShopCostRecord& row) {
    // Listeners run first and so see the counter before this failure is added; if one throws, the
    // failure is not recorded.
    BaseCost::PurchaseFail(row);
    transactions_->AddTransaction(row);
}

Platform::Task<bool> AdsCost::Purchase(ShopCostRecord row) {
    // Exactly one of the two callbacks answers, maybe inside the call.
    Platform::TaskCompletionSource<bool> answer;
    ads_->ShowRewardedAd(
        Placement, [answer] { answer.TrySetResult(true); },
        [answer] { answer.TrySetResult(false); });
    auto result = answer.GetTask();
    // The callbacks only deliver the answer; the events are raised here, after the wait, so this
    // object must still exist when the ad ends.
    const bool watched = co_await result;
    if (watched)
        PurchaseSuccess(row);
    else
        PurchaseFail(row);
    co_return watched;
}

void AdsCost::PurchaseFail(const ShopCostRecord& row) {
    BaseCost::PurchaseFail(row);
    transactions_->AddTransaction(row);
}

}  // namespace Shop
