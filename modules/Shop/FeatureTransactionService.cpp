/*
 * Works through one list of cost-and-row pairs: first every pair is asked, then every pair pays,
 * then the rewards are granted or the payments undone. The flags in paid are pushed in the order
 * of the pairs, which lets the refund loop use one index for both. No reward is handed over until
 * the last payment has answered.
 */
#include "modules/Shop/FeatureTransactionService.h"

#include <utility>

#include "features/Vesperin/Scripts/Rewards/FeatureRewardHandler.h"

namespace Shop {

FeatureTransactionService::FeatureTransactionService(
    std::vector<std::shared_ptr<ICost>> costs, std::vector<std::shared_ptr<ICondition>> conditions,
    std::shared_ptr<Vesperin::Scripts::Rewards::FeatureRewardHandler> rewardHandler)
    : costs(std::move(costs)),
      conditions(std::move(conditions)),
      rewardHandler_(std::move(rewardHandler)) {}

Platform::Task<bool> FeatureTransactionService::DoPurchase(std::shared_ptr<ShopRecord> record) {
    std::vector<std::pair<std::shared_ptr<ICost>, ShopCostRecord>> paired;
    const auto rows = record->GetCosts();
    for (const auto& cost : costs) {
        for (const auto& row : rows) {
            if (row && row->CostType == cost->Id()) {
                // The row is copied into the pair, so the references passed on below point into
                // this coroutine's own list, which no longer changes once purchases start.
                paired.emplace_back(cost, *row);
                break;
            }
        }
    }
    bool affordable = true;
    // CanAfford stands left of the &&, so each kind is asked even after another has refused.
    for (const auto& [cost, row] : paired) affordable = cost->CanAfford(row) && affordable;
    if (!affordable) co_return false;

    std::vector<Platform::Task<bool>> purchases;
    purchases.reserve(paired.size());
    for (const auto& [cost, row] : paired) purchases.push_back(cost->Purchase(row));
    std::vector<bool> paid;
    bool all = true;
    for (auto& purchase : purchases) {
        const bool ok = co_await purchase;
        paid.push_back(ok);
        // A failure does not end the loop. With answers true, false, true, all three are awaited
        // and only pairs 0 and 2 are refunded.
        all = all && ok;
    }
    if (!all) {
        // Nothing is delivered, so nothing stays taken.
        for (size_t i = 0; i < paired.size(); ++i)
            if (paid[i]) paired[i].first->Refund(paired[i].second);
        co_return false;
    }
    rewardHandler_->AddRewards(record->GetDeliverables(), nullptr);
    co_return true;
}

bool FeatureTransactionService::CheckCondition(const ShopRecord& record) const {
    for (const auto& row : record.GetConditions()) {
        bool met = false;
        for (const auto& condition : conditions) {
            if (condition->ConditionId() == row->ConditionType) {
                met = condition->IsMet(row->ConditionParam);
                break;
            }
        }
        if (!met) return false;
    }
    return true;
}

}  // namespace Shop
